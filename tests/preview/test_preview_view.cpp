// The preview's real view under Xvfb and Mesa: pictures of the demo car
// compared with our stored ones within a tolerance, pictures that must
// differ, and a drag in the window's view that gives one picture per turn.
#include "demo/demo_game.h"
#include "editor/form.h"
#include "main_window.h"
#include "preview_view.h"

#include "support/demo_fixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace pitwright;
using namespace pitwright::test;

namespace {

const fs::path kStored = fs::path(PITWRIGHT_SOURCE_DIR) / "tests/preview/pictures";

// The share of pixels where some channel differs by more than `threshold`.
double differingShare(const QImage& a, const QImage& b, int threshold = 40) {
    if (a.size() != b.size())
        return 1;
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    long differing = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            const int d = std::max({std::abs(qRed(p[col]) - qRed(q[col])),
                                    std::abs(qGreen(p[col]) - qGreen(q[col])),
                                    std::abs(qBlue(p[col]) - qBlue(q[col]))});
            differing += d > threshold;
        }
    }
    return double(differing) / (double(x.width()) * x.height());
}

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
        ASSERT_EQ(form.importAll(), ImportResult::Done);
        // The pictures lie beside "the program", wherever the test runs.
        const fs::path program = tmp / "program";
        demo::writeDemoCamTextures(program / "CamTextures");
        editor.installation.programFolder = program.string() + "/";
    }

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
        EXPECT_LT(differingShare(image, stored), 0.01);
    }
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
    auto waitForPicture = [&](long after) {
        QElapsedTimer timer;
        timer.start();
        while (form.preview().pictures <= after && timer.elapsed() < 5000)
            QTest::qWait(10);
        return form.preview().pictures > after;
    };
    ASSERT_TRUE(waitForPicture(0));
    QTest::qWait(100);

    const std::string before = form.text("LMDEdit105");
    const long pictures = form.preview().pictures;
    const QPoint at(100, 100);
    auto send = [&](QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent e(type, p, view->mapToGlobal(p), button, held, Qt::NoModifier);
        QApplication::sendEvent(view, &e);
    };
    send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    // Many moves inside one turn of the event loop.
    for (int dx = 1; dx <= 20; ++dx)
        send(QEvent::MouseMove, at + QPoint(dx, 0), Qt::NoButton, Qt::LeftButton);
    ASSERT_TRUE(waitForPicture(pictures));
    QTest::qWait(200);
    EXPECT_EQ(form.preview().pictures, pictures + 1);
    EXPECT_NE(form.text("LMDEdit105"), before);

    send(QEvent::MouseMove, at + QPoint(30, 0), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, at + QPoint(30, 0), Qt::LeftButton, Qt::NoButton);
    form.undo();
    EXPECT_EQ(form.text("LMDEdit105"), before);
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messages.front();
}

int main(int argc, char** argv) {
    setPreviewSurfaceFormat();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
