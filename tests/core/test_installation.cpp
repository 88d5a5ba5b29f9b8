/*
 * Tests game discovery, the GP4 path chooser and closing-time settings against an in-memory
 * settings store, a temporary folder and FakeDialogs. FindGameInstallation combines the recorded
 * install folder with the file name from GP4Path and sets gameFound and gameFolder from what
 * exists. ChooseGP4Path asks for an executable, stores its path and folder, then hands control to
 * an import callback. The tests check the state left in GameInstallation and the settings, plus
 * the dialog requests and messages produced.
 */
#include "app/installation.h"
#include "support/fake_dialogs.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace pitwright;
using namespace pitwright::test;

namespace {
// Creates any missing parent folders and writes one byte, which is enough for existence checks.
void touch(const fs::path& p) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << "x";
}
} // namespace

TEST(Installation, DiscoveryUsesTheRecordAndTheFileNameOfGP4Path) {
    TempDir tmp;
    MemorySettingsStore settings;
    GameInstallation inst;

    // With no install folder recorded, discovery leaves gameFound false.
    FindGameInstallation(settings, inst); // no record: nothing changes
    EXPECT_FALSE(inst.gameFound);

    touch(tmp / "game/Gp4.EXE");
    settings.writeInstallDir((tmp / "game").string() + "/"); // trailing separator is fine
    FindGameInstallation(settings, inst);
    EXPECT_TRUE(inst.gameFound);
    // gameFolder comes back without the trailing separator that was stored.
    EXPECT_EQ(inst.gameFolder, (tmp / "game").string());
    EXPECT_EQ(gp4ExePath(settings, inst), tmp / "game/Gp4.EXE");

    // GP4Path in another folder: only its file name is looked for in the record's folder.
    settings.writeString(SettingsPlace::Key, "GP4Path", (tmp / "elsewhere/gp4.exe").string());
    // Only Gp4.EXE exists in the record's folder, yet gp4.exe is accepted. gp4ExePath still
    // returns GP4Path unchanged, folder included.
    FindGameInstallation(settings, inst);
    EXPECT_TRUE(inst.gameFound);
    EXPECT_EQ(gp4ExePath(settings, inst), tmp / "elsewhere/gp4.exe");

    settings.writeString(SettingsPlace::Key, "GP4Path", (tmp / "game/other.exe").string());
    // other.exe is not in the record's folder, so gameFound turns false, while gameFolder keeps
    // its earlier value.
    FindGameInstallation(settings, inst);
    EXPECT_FALSE(inst.gameFound);
    EXPECT_EQ(inst.gameFolder, (tmp / "game").string()); // kept from before
}

// A single cancelled answer with no game found: the chooser returns false, never calls the import
// callback, and shows one termination message. The request's title, filter and proposed name are
// checked as well.
TEST(Installation, ChooserCancelledWithoutAGameEndsTheProgram) {
    MemorySettingsStore settings;
    FakeDialogs dialogs;
    GameInstallation inst;
    dialogs.fileAnswers.push_back(std::nullopt);
    bool imported = false;
    EXPECT_FALSE(ChooseGP4Path(settings, dialogs, inst, [&] { imported = true; }));
    EXPECT_FALSE(imported);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0], "Sorry but Viewsmith will now terminate.");
    ASSERT_EQ(dialogs.fileRequests.size(), 1u);
    EXPECT_EQ(dialogs.fileRequests[0].title, "Choose GP4 Path");
    EXPECT_EQ(dialogs.fileRequests[0].filter, "GP4.exe|*.exe");
    EXPECT_EQ(dialogs.fileRequests[0].proposedName, "GP4.exe");
}

// The import callback runs FindGameInstallation. gameFound turning true therefore shows that
// GP4Path and the install folder were stored before the callback ran.
TEST(Installation, ChosenExecutableIsStoredAndImported) {
    TempDir tmp;
    touch(tmp / "gp4/GP4.exe");
    MemorySettingsStore settings;
    FakeDialogs dialogs;
    GameInstallation inst;
    dialogs.fileAnswers.push_back(FileChoice{(tmp / "gp4/GP4.exe").string(), 1});
    bool imported = false;
    auto import = [&] {
        imported = true;
        FindGameInstallation(settings, inst);
    };
    EXPECT_TRUE(ChooseGP4Path(settings, dialogs, inst, import));
    EXPECT_TRUE(imported);
    EXPECT_EQ(settings.readString(SettingsPlace::Key, "GP4Path"), (tmp / "gp4/GP4.exe").string());
    EXPECT_EQ(settings.readInstallDir(), (tmp / "gp4").string());
    EXPECT_TRUE(inst.gameFound);
    EXPECT_TRUE(dialogs.messages.empty());

    // Opened again from the menu, a cancel changes nothing.
    EXPECT_TRUE(ChooseGP4Path(settings, dialogs, inst, import));
    // No answer is queued for this second request, so it is taken as a cancel. Because a game is
    // found it still returns true. The dialog opens in the stored folder with the stored path
    // proposed.
    EXPECT_EQ(dialogs.fileRequests.back().startFolder, (tmp / "gp4").string());
    EXPECT_EQ(dialogs.fileRequests.back().proposedName, (tmp / "gp4/GP4.exe").string());
    EXPECT_TRUE(dialogs.messages.empty());
}

// A chosen path that does not exist makes the chooser return false and leaves GP4Path unwritten.
// The callback is null here.
TEST(Installation, ANonexistentChoiceIsIgnored) {
    TempDir tmp;
    MemorySettingsStore settings;
    FakeDialogs dialogs;
    GameInstallation inst;
    dialogs.fileAnswers.push_back(FileChoice{(tmp / "missing.exe").string(), 1});
    EXPECT_FALSE(ChooseGP4Path(settings, dialogs, inst, nullptr));
    EXPECT_FALSE(settings.readString(SettingsPlace::Key, "GP4Path"));
}

// Reads fall back to the supplied defaults when nothing is stored. saveOnClose writes the six
// virtual-camera texts, PerfRatio and F1Year under the Program place, keeping "" and "-0" exactly
// as typed.
TEST(Settings, DefaultsAndWhatClosingSaves) {
    MemorySettingsStore settings;
    EXPECT_EQ(settings.string(SettingsPlace::Program, "PerfRatio", settings_defaults::PerfRatio),
              "10.3391");
    EXPECT_EQ(settings.integer(SettingsPlace::Program, "F1Year", settings_defaults::F1Year), 0);
    saveOnClose(settings, {"1", "", "3", "4", "5", "-0"}, "9.5", 2);
    EXPECT_EQ(settings.readString(SettingsPlace::Program, "VirtualCamY"),
              ""); // empty text kept as typed
    EXPECT_EQ(settings.readString(SettingsPlace::Program, "VirtualCamRoll"), "-0");
    EXPECT_EQ(settings.readString(SettingsPlace::Program, "PerfRatio"), "9.5");
    EXPECT_EQ(settings.readInt(SettingsPlace::Program, "F1Year"), 2);
    EXPECT_FALSE(settings.readString(SettingsPlace::Key, "VirtualCamY")); // the subkey, not the key
}
