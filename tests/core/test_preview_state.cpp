// The form's values in the picture: a whole set-up and pictures of the demo
// car through the recording Gl, with edits made as a user makes them.
#include "demo/demo_game.h"
#include "editor/form_preview.h"
#include "preview/recording_gl.h"

#include "support/demo_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace pitwright;
using namespace pitwright::test;

namespace {

class PreviewOfTheDemo : public DemoGame {
protected:
    void SetUp() override {
        makeGame();
        ASSERT_EQ(form.importAll(), ImportResult::Done);
        demo::writeDemoCamTextures(cam);
        setupPreview(scene, form);
    }

    std::vector<std::string> picture() {
        const std::size_t from = gl.calls.size();
        beginPicture(gl);
        drawPreview(scene, form);
        return {gl.calls.begin() + static_cast<std::ptrdiff_t>(from), gl.calls.end()};
    }

    static bool has(const std::vector<std::string>& calls, const std::string& line) {
        return std::find(calls.begin(), calls.end(), line) != calls.end();
    }

    Form form{editor};
    fs::path cam = tmp / "CamTextures";
    RecordingGl gl;
    PreviewScene scene{gl, dialogs, cam, archiveModelReader(editor)};
};

} // namespace

TEST_F(PreviewOfTheDemo, TheDemoCarIsDrawnFromItsArchiveAndPictures) {
    picture();
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messages.front();
    EXPECT_TRUE(gl.errors.empty()) << gl.errors.front();
    // Every model place holds a compiled model: its list has triangles.
    for (int p :
         {place::kHelmet, place::kBody, place::kRearWheel, place::kFrontWheel, place::kDashboard}) {
        const std::string start = "glNewList(" + std::to_string(1 + p) + ", GL_COMPILE)";
        auto it = std::find(gl.calls.rbegin(), gl.calls.rend(), start);
        ASSERT_NE(it, gl.calls.rend()) << p;
        auto next = std::find(it.base(), gl.calls.end(), "glBegin(GL_TRIANGLES)");
        auto end = std::find(it.base(), gl.calls.end(), "glEndList()");
        EXPECT_LT(next, end) << p;
    }
    // The cockpit's textures came from the folder (beyond the nine of the set).
    EXPECT_TRUE(has(gl.calls, "glGenTextures(1) = 10"));
    EXPECT_EQ(form.preview().cameraCode, 105);
    EXPECT_EQ(form.settledCount(), 1);
}

TEST_F(PreviewOfTheDemo, FieldEditsShowInTheNextPicture) {
    picture();           // the rules act once a picture has been drawn
    form.quickCamera(2); // "Camera 1"
    form.setText("LMDTP1", "70");
    form.setText("LMDTP2", "115");
    form.setText("LMDTP3", "-23");
    form.setText("LMDHP3", "12"); // selects team 3
    form.setText("LMDHP23", "-4");
    dialogs.colourAnswers.push_back(0xFFFFFF);
    form.doubleClick("PanelRC3");
    ASSERT_EQ(form.previewedTeam(), 3);
    const auto calls = picture();

    // Wheel 1, unrotated, with the front model.
    const auto wheel = std::find(calls.begin(), calls.end(), "glTranslatef(-140, -46, 230)");
    ASSERT_NE(wheel, calls.end());
    EXPECT_EQ(*(wheel + 1), "glCallList(16)");
    EXPECT_TRUE(has(calls, "glTranslatef(0, -8, 24)")); // the helmet at (0, 2 HP Z, 2 HP Y)
    // The wheels were compiled again with the new rim colour.
    EXPECT_TRUE(has(calls, "glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, 0.99609375, 0.99609375, "
                           "0.99609375, 1)"));
    EXPECT_TRUE(gl.errors.empty()) << gl.errors.front();
}

TEST_F(PreviewOfTheDemo, ACameraFieldThatIsNoWholeNumberKeepsItsLastGoodValue) {
    picture();
    form.setText("LMDEdit125", "40");
    form.setText("LMDEdit105", "30");
    auto translate = [](const std::vector<std::string>& calls) {
        auto it = std::find_if(calls.begin(), calls.end(), [](const std::string& c) {
            return c.rfind("glTranslatef", 0) == 0;
        });
        return it == calls.end() ? std::string() : *it;
    };
    const std::string good = translate(picture());
    EXPECT_EQ(good.rfind("glTranslatef(60, -80, ", 0), 0u) << good;
    form.setText("LMDEdit105", "3.5");
    form.setText("LMDEdit125", "");
    EXPECT_EQ(translate(picture()), good);
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messages.front();
}
