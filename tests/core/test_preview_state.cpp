// The preview state taken from an imported game, and a whole set-up and
// picture of the demo car through the recording Gl.
#include "game/import_apply.h"
#include "preview/camtextures.h"
#include "preview/editor_preview.h"
#include "preview/recording_gl.h"
#include "preview/scene.h"

#include "support/demo_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace pitwright;
using namespace pitwright::test;

TEST_F(DemoGame, PreviewStateTakesTheTeamsValuesConverted) {
    makeGame();
    ASSERT_EQ(Import(editor), ImportResult::Done);
    TeamSet& set = editor.set;
    set.teams[3].HP = {12, -4};
    set.teams[3].EW = {30.5, -11};
    set.teams[3].TC = {7, -9};
    set.teams[3].RC = {255, 128, 0};
    set.teams[3].TT = 1;
    set.TP[0] = 70; // wheel 1: X 70, Y 115, Z -23
    set.TP[1] = 115;
    set.TP[2] = -23;
    set.cameras.chase = {-150, 40};
    set.cameras.virtualCam[3] = "12.5"; // not a whole number: stays 0

    const PreviewState s = previewStateFor(editor, 3, 2);
    EXPECT_EQ(s.previewedTeam, 3);
    EXPECT_EQ(s.cameraCode, 2);
    EXPECT_FLOAT_EQ(s.wheels[0][0], 0.70f);
    EXPECT_FLOAT_EQ(s.wheels[0][1], -0.23f);
    EXPECT_FLOAT_EQ(s.wheels[0][2], 1.15f);
    EXPECT_FLOAT_EQ(s.hy, 0.12f);
    EXPECT_FLOAT_EQ(s.hz, -0.04f);
    EXPECT_FLOAT_EQ(s.ey, 30.5f / 200 + set.wheelReference[0]);
    EXPECT_FLOAT_EQ(s.ez, -11.0f / 200 + set.wheelReference[1]);
    EXPECT_EQ(s.ty, 7);
    EXPECT_EQ(s.tz, -9);
    EXPECT_EQ(s.rimColour, (std::array<float, 4>{255 / 256.0f, 0.5f, 0, 1}));
    EXPECT_EQ(s.tyreBrand, 1);
    EXPECT_EQ(s.carshape, editor.slots.text[3]);
    EXPECT_EQ(editor.archive.CarshapeList()[static_cast<std::size_t>(s.lastCarshape)], s.carshape);
    EXPECT_EQ(s.camera[2], set.cameras.records[2].v[CamX]);
    EXPECT_EQ(s.camera[12], set.cameras.records[2].v[CamY]);
    EXPECT_EQ(s.camera[101], -150);
    EXPECT_EQ(s.camera[102], 40);
    EXPECT_EQ(s.camera[134], 0);
    EXPECT_EQ(s.camera[104], std::stoi(set.cameras.virtualCam[0]));
    EXPECT_TRUE(s.reloadWheels && s.reloadBody && s.reloadDashboard);
}

TEST_F(DemoGame, TheDemoCarIsDrawnFromItsArchiveAndPictures) {
    makeGame();
    ASSERT_EQ(Import(editor), ImportResult::Done);
    const fs::path cam = tmp / "CamTextures";
    writeCamTextures(cam);
    RecordingGl gl;
    PreviewScene scene(gl, dialogs, cam, archiveModelReader(editor));
    PreviewState state = previewStateFor(editor, 0, 2);
    scene.GLControlSetup(state, editor.settledCount);
    beginPicture(gl);
    scene.GLControlRender(state, editor.settledCount);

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
    // The body's textures came from the folder (beyond the nine of the set).
    EXPECT_TRUE(std::find(gl.calls.begin(), gl.calls.end(), "glGenTextures(1) = 10") !=
                gl.calls.end());
}
