// The preview's real view under Xvfb and Mesa: pictures of the demo car
// compared with our stored ones within a tolerance, pictures that must
// differ, and a drag in the window's view that gives one picture per turn.
#include "demo/demo_game.h"
#include "editor/form.h"
#include "main_window.h"
#include "open_gl.h"
#include "preview_view.h"

#include "support/demo_fixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdlib>
#include <vector>

using namespace pitwright;
using namespace pitwright::test;

namespace {

// The reference pictures live in the source tree, so writing mode replaces the checked-in files.
const fs::path kStored = fs::path(PITWRIGHT_SOURCE_DIR) / "tests/preview/pictures";

// The share of pixels where some channel differs by more than `threshold`.
double differingShare(const QImage& a, const QImage& b, int threshold = 40) {
    // Pictures of different sizes count as differing everywhere, a share of 1.
    if (a.size() != b.size())
        return 1;
    // Both are converted to RGB32 so each row can be read as a QRgb array whatever the source
    // format.
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    long differing = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            // A pixel counts when its largest channel difference exceeds the threshold. For
            // example, (10,200,30) against (60,190,30) differs by 50 in red, above the default 40.
            const int d = std::max({std::abs(qRed(p[col]) - qRed(q[col])),
                                    std::abs(qGreen(p[col]) - qGreen(q[col])),
                                    std::abs(qBlue(p[col]) - qBlue(q[col]))});
            differing += d > threshold;
        }
    }
    // For 426 x 319 there are 135894 pixels, so a share of 0.01 is about 1359 differing pixels.
    return double(differing) / (double(x.width()) * x.height());
}

// Samples every second row and column, a quarter of the pixels, and counts distinct colours; a
// cleared view gives very few.
int colourCount(const QImage& image) {
    QSet<QRgb> colours;
    for (int row = 0; row < image.height(); row += 2)
        for (int col = 0; col < image.width(); col += 2)
            colours.insert(image.pixel(col, row));
    return static_cast<int>(colours.size());
}

class PreviewView_ : public DemoGame {
protected:
    void SetUp() override {
        makeGame();
        // Every picture needs an imported set; if the import does not finish, ASSERT_EQ stops
        // SetUp and the test body is skipped.
        ASSERT_EQ(form.importAll(), ImportResult::Done);
        // The pictures lie beside "the program", wherever the test runs.
        const fs::path program = tmp / "program";
        demo::writeDemoCamTextures(program / "CamTextures");
        // The camera textures were just written under this folder; the path is stored with a
        // trailing separator.
        editor.installation.programFolder = program.string() + "/";
    }

    // Draws off-screen at a fixed 426 x 319 for a team index and camera number, through the
    // fixture's form and dialogs.
    QImage picture(int team, int camera) {
        return drawPreviewPicture(form, dialogs, QSize(426, 319), team, camera);
    }

    Form form{editor};
};

} // namespace

TEST_F(PreviewView_, PicturesOfTheDemoCarMatchOurStoredOnes) {
    struct Case {
        const char* name;
        int team, camera;
    };
    // With PITWRIGHT_WRITE_PICTURES set, each picture is saved as the new reference and the
    // comparison is skipped. Size and colour count are still checked.
    const bool write = std::getenv("PITWRIGHT_WRITE_PICTURES") != nullptr;
    for (const Case& c : {Case{"cockpit_team0", 0, 105}, Case{"camera1_team1", 1, 2},
                          Case{"chase_rear_team0", 0, 101}, Case{"tcam_team3", 3, 136}}) {
        SCOPED_TRACE(c.name);
        const QImage image = picture(c.team, c.camera);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(426, 319));
        EXPECT_GT(colourCount(image), 40); // a drawn car, not a cleared view
        const QString file = QString::fromStdString((kStored / c.name).string() + ".png");
        if (write) {
            fs::create_directories(kStored);
            ASSERT_TRUE(image.save(file, "PNG"));
            continue;
        }
        const QImage stored(file);
        ASSERT_FALSE(stored.isNull()) << "missing " << file.toStdString();
        // Fewer than 1% of pixels may differ by more than 40 in any channel.
        EXPECT_LT(differingShare(image, stored), 0.01);
    }
    // The streamed front() is evaluated only when the expectation fails, that is when messages is
    // not empty.
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messages.front();
}

TEST_F(PreviewView_, PicturesThatMustDifferDiffer) {
    const QImage team0 = picture(0, 2);
    const QImage team1 = picture(1, 2);
    const QImage cockpit = picture(0, 105);
    const QImage camera4 = picture(0, 5); // no car
    ASSERT_FALSE(team0.isNull());
    // Another team's colours and car textures.
    EXPECT_GT(differingShare(team0, team1), 0.01);
    // The cockpit against an outside camera, and a camera without the car.
    EXPECT_GT(differingShare(team0, cockpit), 0.2);
    EXPECT_GT(differingShare(team0, camera4), 0.01);
    // The same request twice gives the same picture.
    EXPECT_LT(differingShare(team0, picture(0, 2)), 0.001);
}

TEST_F(PreviewView_, ADragInTheWindowsViewDrawsOncePerTurnAndUndoesAsOneStep) {
    MemorySettingsStore store;
    MainWindow window(form, dialogs);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* view = window.glView();
    // Polls every 10 ms for up to 5 s until the preview's picture counter passes `after`, and
    // reports whether it did.
    auto waitForPicture = [&](long after) {
        QElapsedTimer timer;
        timer.start();
        while (form.preview().pictures <= after && timer.elapsed() < 5000)
            QTest::qWait(10);
        return form.preview().pictures > after;
    };
    ASSERT_TRUE(waitForPicture(0));
    // Lets any drawing still due after the first picture finish, so the count taken next is
    // stable.
    QTest::qWait(100);

    // The field's text shows both that the drag changed the camera and that one undo restores it.
    const std::string before = form.text("LMDEdit105");
    const long pictures = form.preview().pictures;
    const QPoint at(100, 100);
    auto send = [&](QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons held) {
        // sendEvent delivers synchronously, so all twenty moves arrive before the event loop turns
        // again.
        QMouseEvent e(type, p, view->mapToGlobal(p), button, held, Qt::NoModifier);
        QApplication::sendEvent(view, &e);
    };
    send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    // Many moves inside one turn of the event loop.
    for (int dx = 1; dx <= 20; ++dx)
        send(QEvent::MouseMove, at + QPoint(dx, 0), Qt::NoButton, Qt::LeftButton);
    ASSERT_TRUE(waitForPicture(pictures));
    QTest::qWait(200);
    // After a further 200 ms, twenty moves must have produced exactly one new picture.
    EXPECT_EQ(form.preview().pictures, pictures + 1);
    EXPECT_NE(form.text("LMDEdit105"), before);

    send(QEvent::MouseMove, at + QPoint(30, 0), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, at + QPoint(30, 0), Qt::LeftButton, Qt::NoButton);
    // A single undo after the release must bring back the text from before the press.
    form.undo();
    EXPECT_EQ(form.text("LMDEdit105"), before);
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messages.front();
}

// Our mipmapped upload must leave the texture as GLU's own would: the same
// levels, byte for byte, and the same filter and unpacking state after it.
TEST(MipmappedUpload, GivesTheLevelsGluBuilds) {
    // An offscreen surface gives a current GL context without a window.
    QOffscreenSurface surface;
    surface.create();
    QOpenGLContext context;
    ASSERT_TRUE(context.create() && context.makeCurrent(&surface));
    struct Case {
        int width, height;
        GLenum format;
        int alignment;
    };
    // Squares, oblongs both ways, one row, rows of 3-byte pixels, a side that
    // GLU scales (6) and rows that the alignment pads (GLU reads those).
    for (const Case& c : {Case{16, 16, GL_RGBA, 4}, Case{8, 2, GL_RGB, 1}, Case{2, 8, GL_RGBA, 4},
                          Case{16, 1, GL_RGB, 1}, Case{6, 4, GL_RGB, 1}, Case{2, 2, GL_RGB, 4}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const int channels = c.format == GL_RGBA ? 4 : 3;
        // Pads each row to the alignment. For example, 2 x 2 RGB at alignment 4 has 6 bytes
        // rounded up to 8 per row, and GLU reads the padding.
        const int rowBytes = (c.width * channels + c.alignment - 1) / c.alignment * c.alignment;
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(rowBytes * c.height));
        // A fixed linear congruential sequence gives both uploads the same pixels on every run;
        // bits 16 to 23 of each state are used.
        std::uint32_t seed = 12345;
        for (auto& b : pixels)
            b = static_cast<std::uint8_t>((seed = seed * 1103515245 + 12345) >> 16);
        glPixelStorei(GL_UNPACK_ALIGNMENT, c.alignment);

        auto levels = [&](bool ours) {
            GLuint texture = 0;
            glGenTextures(1, &texture);
            glBindTexture(GL_TEXTURE_2D, texture);
            // Setting GL_LINEAR beforehand lets the check below show that the upload left the
            // filter unchanged.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            if (ours)
                OpenGl().build2DMipmaps(GL_TEXTURE_2D, channels, c.width, c.height, c.format,
                                        GL_UNSIGNED_BYTE, pixels.data());
            else
                gluBuild2DMipmaps(GL_TEXTURE_2D, channels, c.width, c.height, c.format,
                                  GL_UNSIGNED_BYTE, pixels.data());
            GLint filter = 0;
            glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
            EXPECT_EQ(filter, GL_LINEAR);
            GLint alignment = 0;
            glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
            EXPECT_EQ(alignment, c.alignment);
            std::vector<std::vector<std::uint8_t>> out;
            // A pack alignment of 1 makes glGetTexImage write tightly packed rows into the
            // w*h*channels buffer.
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            // Levels are read until one reports zero width or height.
            for (int level = 0;; ++level) {
                GLint w = 0, h = 0;
                glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &w);
                glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &h);
                if (w == 0 || h == 0)
                    break;
                // The first two bytes hold the level's width and height, so comparing the vectors
                // also compares level sizes; every size here fits in a byte.
                out.emplace_back(static_cast<std::size_t>(w * h * channels + 2));
                out.back()[0] = static_cast<std::uint8_t>(w);
                out.back()[1] = static_cast<std::uint8_t>(h);
                glGetTexImage(GL_TEXTURE_2D, level, c.format, GL_UNSIGNED_BYTE,
                              out.back().data() + 2);
            }
            glDeleteTextures(1, &texture);
            return out;
        };
        const auto glu = levels(false);
        // Every case has a side above 1, so GLU must build more than the base level.
        EXPECT_GT(glu.size(), 1u);
        EXPECT_EQ(levels(true), glu);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    // Back to GL's default unpack alignment of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    context.doneCurrent();
}

int main(int argc, char** argv) {
    // Runs before QApplication and before any window or context is created.
    setPreviewSurfaceFormat();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
