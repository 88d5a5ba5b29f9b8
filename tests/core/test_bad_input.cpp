// A damaged installation and damaged exchange files, as a new user might
// have them: every case runs through import and apply on a copy of the demo
// game. Nothing may crash, a message must name the file, and a refused run
// must change no byte and create no file.
#include "game/import_apply.h"
#include "game/originals.h"
#include "game/state_file.h"
#include "perf/perf_files.h"
#include "support/demo_fixture.h"
#include "teamfiles/team_file.h"
#include "wad/wad_directory.h"

#include <gtest/gtest.h>

#include <cctype>

using namespace pitwright;
using namespace pitwright::test;

namespace {

enum class Damage { Empty, CutShort, Grown, Flipped, Folder };

const char* damageName(Damage d) {
    switch (d) {
    case Damage::Empty:
        return "emptied";
    case Damage::CutShort:
        return "cut short";
    case Damage::Grown:
        return "grown";
    case Damage::Flipped:
        return "bytes flipped";
    case Damage::Folder:
        return "a folder in its place";
    }
    return "";
}

struct Case {
    const char* file; // relative to the game folder
    Damage damage;
    std::uint64_t flipAt; // Flipped: the first of eight bytes turned over
    bool applyRefused;
};

void damage(const fs::path& path, const Case& c) {
    switch (c.damage) {
    case Damage::Empty:
        fs::resize_file(path, 0);
        break;
    case Damage::CutShort:
        fs::resize_file(path, fs::file_size(path) / 2);
        break;
    case Damage::Grown:
        fs::resize_file(path, fs::file_size(path) * 2);
        break;
    case Damage::Flipped: {
        Bytes bytes = readWholeFile(path);
        for (std::uint64_t i = c.flipAt; i < c.flipAt + 8 && i < bytes.size(); ++i)
            bytes[i] = static_cast<std::uint8_t>(~bytes[i]);
        saveFileAtomically(path, bytes);
        break;
    }
    case Damage::Folder:
        fs::remove(path);
        fs::create_directory(path);
        break;
    }
}

bool anyNames(const std::vector<std::string>& messages, const std::string& name) {
    for (const auto& m : messages)
        if (m.find(name) != std::string::npos)
            return true;
    return false;
}

class BadInput : public DemoGame, public ::testing::WithParamInterface<Case> {};

} // namespace

TEST_P(BadInput, GameFileIsReportedAndARefusedApplyChangesNothing) {
    const Case& c = GetParam();
    makeGame(102);
    damage(dir / c.file, c);
    // The picture case goes with a recorded swap of that picture.
    const bool picture = fs::path(c.file).extension() == ".gpi";
    const auto before = snapshotFiles(dir);

    Import(editor);
    if (picture)
        swapTeamImages(editor.images, 0, 1);
    const bool applied = ExportClick(editor);
    const std::string name = fs::path(c.file).filename().string();
    EXPECT_TRUE(anyNames(dialogs.messages, name)) << "no message names " << name;
    EXPECT_EQ(!applied, c.applyRefused);
    if (!applied) {
        EXPECT_EQ(snapshotFiles(dir), before);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    DamagedGame, BadInput,
    ::testing::Values(
        Case{"GP4.exe", Damage::Empty, 0, true},
        Case{"GP4.exe", Damage::CutShort, 0, true},
        Case{"GP4.exe", Damage::Flipped, 312, true}, // the build byte
        Case{"GP4.exe", Damage::Folder, 0, true},
        Case{"f1gstate.sav", Damage::Empty, 0, true},
        Case{"f1gstate.sav", Damage::CutShort, 0, true},
        Case{"f1gstate.sav", Damage::Flipped, state_offsets::DriverNames, false}, // checksum
        Case{"f1gstate.sav", Damage::Folder, 0, true},
        Case{"cars.wad", Damage::Empty, 0, true},
        Case{"cars.wad", Damage::CutShort, 0, true},
        Case{"cars.wad", Damage::Flipped, 4 + 128, true}, // first entry's offset
        Case{"MenuData/PC/GP2001/images/33.gpi", Damage::CutShort, 0, false},
        Case{"MenuData/PC/GP2001/images/33.gpi", Damage::Grown, 0, true},
        Case{"MenuData/PC/GP2001/images/33.gpi", Damage::Folder, 0, true}),
    [](const auto& info) {
        std::string name = fs::path(info.param.file).stem().string() + "_" +
                           damageName(info.param.damage);
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });
// clang-format on

namespace {

struct ExchangeCase {
    const char* file;
    Damage damage;
    // Flipped: where the eight bytes turned over begin; -1 for the middle.
    std::int64_t flipAt = -1;
};

class BadExchangeFile : public DemoGame, public ::testing::WithParamInterface<ExchangeCase> {};

// Loads an exchange file as the File menu would; false when it was refused.
bool loadExchangeFile(const fs::path& path, Editor& editor, UserDialogs& dialogs) {
    const PerfFormat perf = perfFileFormat(path.filename().string());
    if (perf == PerfFormat::Unknown)
        return loadTeamFileAt(path, editor.set, dialogs).loaded;
    Bytes bytes;
    try {
        bytes = readWholeFile(path);
    } catch (const FileError& e) {
        dialogs.showMessage(e.what());
        return false;
    }
    return loadPerformanceFile(std::string(bytes.begin(), bytes.end()), displayName(path), perf,
                               editor.set, editor.drivers, editor.perfList, dialogs);
}

} // namespace

TEST_P(BadExchangeFile, IsRefusedNamingItAndTheGameKeepsEveryByte) {
    const ExchangeCase& c = GetParam();
    makeGame(102);
    ASSERT_EQ(Import(editor), ImportResult::Done);
    const fs::path file = tmp / c.file;
    TeamSet changed = editor.set;
    changed.teams[3].TN = "Changed";
    changed.teams[3].HP = {1, 2};
    changed.cameras.chase = {12, 14};
    const std::string ext = file.extension().string();
    if (ext == ".car")
        ASSERT_TRUE(saveTeamFile(file, changed, SaveMasks::all(), dialogs));
    else if (ext == ".cam")
        ASSERT_TRUE(saveCameraSetFile(file, changed, dialogs));
    else if (ext == ".tyr")
        saveFileAtomically(file, Bytes(22, 0));
    else
        ASSERT_TRUE(savePerformanceFile(file, ext == ".txt" ? PerfFormat::Text : PerfFormat::G4p,
                                        changed, dialogs));
    const std::uint64_t flipAt =
        c.flipAt < 0 ? fs::file_size(file) / 2 : static_cast<std::uint64_t>(c.flipAt);
    damage(file, {c.file, c.damage, flipAt, true});

    const auto before = snapshotFiles(dir);
    const TeamSet imported = editor.set;
    dialogs.messages.clear();
    const bool loaded = loadExchangeFile(file, editor, dialogs);
    // A text file with no sections keeps the fixed "not a performance file".
    EXPECT_TRUE(anyNames(dialogs.messages, file.filename().string()) ||
                anyNames(dialogs.messages, kMsgNotPerfFile));
    if (ext == ".car" || ext == ".cam" || ext == ".tyr") {
        EXPECT_FALSE(loaded);
        EXPECT_EQ(editor.set.cameras.chase, imported.cameras.chase);
        EXPECT_EQ(editor.set.teams[3].HP, imported.teams[3].HP);
    }
    // A refused file is not applied: the game keeps every byte.
    if (!loaded) {
        EXPECT_EQ(snapshotFiles(dir), before);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    DamagedExchangeFiles, BadExchangeFile,
    ::testing::Values(
        ExchangeCase{"set.car", Damage::Empty}, ExchangeCase{"set.car", Damage::CutShort},
        // A team file's masks: turned over they name items that do not exist.
        // (The middle holds colours, whose fourth byte is read whatever it is.)
        ExchangeCase{"set.car", Damage::Flipped, 2}, ExchangeCase{"set.car", Damage::Folder},
        ExchangeCase{"set.cam", Damage::Empty}, ExchangeCase{"set.cam", Damage::CutShort},
        ExchangeCase{"set.cam", Damage::Folder},
        ExchangeCase{"set.tyr", Damage::CutShort}, ExchangeCase{"set.tyr", Damage::Flipped},
        ExchangeCase{"set.txt", Damage::Empty}, ExchangeCase{"set.txt", Damage::CutShort},
        ExchangeCase{"set.g4p", Damage::CutShort}, ExchangeCase{"set.g4p", Damage::Folder}),
    [](const auto& info) {
        std::string name = std::string(info.param.file) + "_" + damageName(info.param.damage);
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });
// clang-format on
