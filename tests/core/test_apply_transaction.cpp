// Apply All and Restore Original Files happen entirely or not at all: a run
// killed, or failing, at any step that changes a file leaves every game file
// old or new, and after the next import the whole game is its old or its new
// version, with no temporary file or journal left.
#include "game/import_apply.h"
#include "game/originals.h"
#include "io/platform.h"
#include "io/sha256.h"
#include "support/demo_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#ifndef _WIN32
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace pitwright;
using namespace pitwright::test;

namespace {

using Files = std::map<std::string, Bytes>;

bool ours(const std::string& name) {
    const std::string file = fs::path(name).filename().string();
    return fs::path(name).extension() == ".orig" || file == kOriginalsManifestName;
}

// The game's own files, without the kept originals and their record.
Files gameFiles(const fs::path& dir) {
    Files out;
    for (auto& [name, bytes] : snapshotFiles(dir))
        if (!ours(name))
            out[name] = std::move(bytes);
    return out;
}

class ApplyTransaction : public DemoGame {
protected:
    // An Apply All that changes the executable, the state file (a name with
    // a Windows-1252 letter), the archive (a wheel and the cockpit texture
    // the demo game lacks) and exchanges two pairs of pictures.
    void edit() {
        ASSERT_EQ(Import(editor), ImportResult::Done);
        editor.set.cameras.chase[0] = -40;
        editor.set.teams[3].HP.z += 2;
        editor.set.drivers[0].DN = "J\xe9r\xf4me";
        editor.set.TP[0] += 1;
        swapTeamImages(editor.images, 0, 1);
        swapDriverImages(editor.images, 4, 9);
    }

    // Runs edit() and Apply All in a child process that is killed just
    // before step `killAt` that changes a file. Returns whether it died so.
    bool applyKilledAt(int killAt) {
#ifdef _WIN32
        (void)killAt;
        return false;
#else
        const pid_t child = fork();
        if (child == 0) {
            int step = 0;
            edit();
            editor.applySeam = [&](const std::string&, const fs::path&) {
                if (++step == killAt)
                    std::raise(SIGKILL);
            };
            ExportClick(editor);
            std::_Exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
#endif
    }

    void putBack(const Files& files) {
        fs::remove_all(dir);
        for (const auto& [name, bytes] : files) {
            fs::create_directories((dir / name).parent_path());
            saveFileAtomically(dir / name, bytes);
        }
    }

    static void expectEachFileOldOrNew(const Files& now, const Files& old, const Files& next) {
        for (const auto& [name, bytes] : now) {
            if (name.find(".tmp") != std::string::npos || name == kJournalName)
                continue; // ours, removed by the next run
            EXPECT_TRUE((old.count(name) && old.at(name) == bytes) ||
                        (next.count(name) && next.at(name) == bytes))
                << name << " is neither old nor new";
        }
    }
};

} // namespace

TEST_F(ApplyTransaction, AKillBeforeAnyFileChangeLeavesTheGameOldOrNewAfterTheNextImport) {
#ifdef _WIN32
    GTEST_SKIP() << "kills a forked child; the same steps fail by exception elsewhere";
#endif
    makeGame(102);
    const Files old = gameFiles(dir);
    // One uninterrupted run gives the new game and the number of steps.
    int steps = 0;
    edit();
    editor.applySeam = [&](const std::string&, const fs::path&) { ++steps; };
    ASSERT_TRUE(ExportClick(editor));
    const Files next = gameFiles(dir);
    // Executable, state file, archive and eight pictures: each prepared,
    // the journal, each replaced, the journal removed.
    const int files = 11;
    ASSERT_EQ(steps, 2 * files + 2);

    int wholeOld = 0, wholeNew = 0;
    for (int killAt = 1; killAt <= steps; ++killAt) {
        SCOPED_TRACE("killed before step " + std::to_string(killAt));
        putBack(old);
        ASSERT_TRUE(applyKilledAt(killAt));
        expectEachFileOldOrNew(gameFiles(dir), old, next);

        dialogs.messages.clear();
        ASSERT_EQ(Import(editor), ImportResult::Done);
        const Files after = gameFiles(dir);
        EXPECT_TRUE(after == old || after == next);
        wholeOld += after == old;
        wholeNew += after == next;
        // Once the journal is complete, the import finishes the change.
        EXPECT_EQ(after == next, killAt > files + 1);
        for (const auto& [name, bytes] : snapshotFiles(dir))
            EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
        EXPECT_FALSE(fs::exists(dir / kJournalName));
    }
    EXPECT_EQ(wholeOld + wholeNew, steps);
}

TEST_F(ApplyTransaction, AFailureAtAnyStepWritesNothingOrIsFinishedByTheNextImport) {
    makeGame(102);
    const Files old = gameFiles(dir);
    edit();
    ASSERT_TRUE(ExportClick(editor));
    const Files next = gameFiles(dir);
    for (int failAt = 1; failAt <= 20; ++failAt) {
        SCOPED_TRACE(failAt);
        putBack(old);
        edit();
        int step = 0;
        std::string failed;
        editor.applySeam = [&](const std::string& name, const fs::path& target) {
            if (++step == failAt) {
                failed = name;
                throw FileError(displayName(target), "the disk is full");
            }
        };
        EXPECT_FALSE(ExportClick(editor));
        editor.applySeam = {};
        EXPECT_NE(dialogs.messages.back().find("the disk is full"), std::string::npos);
        const bool committed = failed == "replace" || failed == "finish";
        if (!committed) {
            EXPECT_TRUE(gameFiles(dir) == old); // a failed run changes no game file
        }
        ASSERT_EQ(Import(editor), ImportResult::Done);
        EXPECT_TRUE(gameFiles(dir) == (committed ? next : old));
        EXPECT_FALSE(fs::exists(dir / kJournalName));
    }
}

TEST_F(ApplyTransaction, RefusedRunsChangeNoByteAndKeepNoOriginal) {
    struct Case {
        const char* label;
        std::function<bool()> spoil; // false: cannot be set up here
        const char* named;
        bool beforeImport = false;
    };
    const std::vector<Case> cases = {
        {"an unknown build",
         [&] {
             Bytes bytes = readWholeFile(exe());
             bytes[312] = 77;
             saveFileAtomically(exe(), bytes);
             return true;
         },
         "GP4.exe", true},
        {"a folder in the way of an original",
         [&] { return fs::create_directory(originalOf(exe())); }, "GP4.exe.orig"},
        {"a picture of a pending swap gone",
         [&] { return fs::remove(dir / "MenuData/PC/GP2001/images/72.gpi"); }, "72.gpi"},
        {"a state file cut short",
         [&] {
             fs::resize_file(state(), 90000);
             return true;
         },
         "f1gstate.sav"},
        {"an archive that cannot be written",
         [&] {
             const std::string cmd = "chattr +i '" + (dir / "cars.wad").string() + "' 2>/dev/null";
             return std::system(cmd.c_str()) == 0;
         },
         "cars.wad"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        makeGame(102);
        bool spoiled = c.beforeImport && c.spoil();
        edit();
        if (!c.beforeImport)
            spoiled = c.spoil();
        if (spoiled) {
            dialogs.messages.clear();
            const Files before = snapshotFiles(dir);
            EXPECT_FALSE(ExportClick(editor));
            ASSERT_FALSE(dialogs.messages.empty());
            EXPECT_NE(dialogs.messages.back().find(c.named), std::string::npos)
                << dialogs.messages.back();
            EXPECT_TRUE(snapshotFiles(dir) == before);
        }
        std::system(("chattr -i '" + (dir / "cars.wad").string() + "' 2>/dev/null").c_str());
        fs::remove_all(dir);
    }
}

TEST_F(ApplyTransaction, RestorePutsBackEveryOriginalOrNoneAndNeverADamagedOne) {
    makeGame(102);
    const Files old = gameFiles(dir);
    edit();
    ASSERT_TRUE(ExportClick(editor));
    const Files next = gameFiles(dir);
    const Files kept = snapshotFiles(dir);

    // Damaged originals, or a file that cannot be replaced: nothing changes.
    const std::vector<std::pair<const char*, std::function<void()>>> faults = {
        {"GP4.exe.orig", [&] { fs::resize_file(originalOf(exe()), 1000); }},
        {"f1gstate.sav.orig", [&] { fs::resize_file(originalOf(state()), 0); }},
        {"cars.wad.orig",
         [&] {
             Bytes b = readWholeFile(originalOf(dir / "cars.wad"));
             b[b.size() / 2] ^= 1;
             saveFileAtomically(originalOf(dir / "cars.wad"), b);
         }},
        {"f1gstate.sav", [&] {
             fs::remove(state());
             fs::create_directory(state());
         }}};
    for (const auto& [named, spoil] : faults) {
        SCOPED_TRACE(named);
        putBack(kept);
        spoil();
        const Files before = snapshotFiles(dir);
        dialogs.yesAnswers = {true};
        try {
            restoreOriginals(settings, editor.installation, dialogs);
            ADD_FAILURE() << "restored";
        } catch (const FileError& e) {
            EXPECT_NE(std::string(e.what()).find(named), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("nothing was changed"), std::string::npos);
        }
        EXPECT_TRUE(snapshotFiles(dir) == before);
    }

    // Interrupted at each step: the next import finds the whole game old or new.
    for (int failAt = 1;; ++failAt) {
        SCOPED_TRACE(failAt);
        putBack(kept);
        int step = 0;
        std::string failed;
        dialogs.yesAnswers = {true};
        try {
            restoreOriginals(settings, editor.installation, dialogs,
                             [&](const std::string& name, const fs::path& target) {
                                 if (++step == failAt) {
                                     failed = name;
                                     throw FileError(displayName(target), "cut off");
                                 }
                             });
        } catch (const FileError&) {
        }
        if (failed.empty())
            break; // a run with no failure left: restored whole
        ASSERT_EQ(Import(editor), ImportResult::Done);
        const bool committed = failed == "replace" || failed == "finish";
        EXPECT_TRUE(gameFiles(dir) == (committed ? old : next));
    }
    EXPECT_TRUE(gameFiles(dir) == old);

    // Nothing kept: said so.
    fs::remove_all(dir);
    makeGame(102);
    dialogs.messages.clear();
    EXPECT_EQ(restoreOriginals(settings, editor.installation, dialogs), 0);
    EXPECT_EQ(dialogs.messages.back(), kMsgNoOriginals);
}

namespace {

// A journal as a run that died (a process id beyond any the system hands
// out) left it, replacing each target by its prepared file in this order.
void writeJournal(const fs::path& folder,
                  const std::vector<std::pair<fs::path, fs::path>>& tempAndTarget,
                  const std::vector<Bytes>& contents) {
    std::string text = "Pitwright journal 1\npid 999999999\n";
    for (std::size_t i = 0; i < tempAndTarget.size(); ++i)
        text += "temp " + pathToUtf8(tempAndTarget[i].first) + "\ntarget " +
                pathToUtf8(tempAndTarget[i].second) + "\nsize " +
                std::to_string(contents[i].size()) + "\nsha256 " + sha256Hex(contents[i]) + "\n";
    text += "end " + std::to_string(tempAndTarget.size()) + "\n";
    saveFileAtomically(folder / kJournalName, Bytes(text.begin(), text.end()));
}

} // namespace

// A complete journal that names a file elsewhere may already have replaced
// some: nothing it names is renamed or removed, and the journal stays.
TEST(FileTransactionJournal, ACompleteJournalNamingOtherFilesIsLeftForAPerson) {
    TempDir dir;
    const fs::path game = dir / "game";
    fs::create_directories(game / "other");
    const fs::path target = game / "GP4.exe";
    const fs::path elsewhere = game / "other" / ".GP4.exe.pw1-1.tmp";
    saveFileAtomically(target, Bytes{1, 2, 3});
    saveFileAtomically(elsewhere, Bytes{4, 5, 6});
    writeJournal(game, {{elsewhere, target}}, {Bytes{4, 5, 6}});
    EXPECT_THROW(finishInterruptedReplacements(game), FileError);
    EXPECT_TRUE(fs::exists(game / kJournalName));
    EXPECT_TRUE(fs::exists(elsewhere));
    EXPECT_EQ(readWholeFile(target), (Bytes{1, 2, 3}));
}

// A kill between two replacements, then the game saving its state before the
// editor runs again: the newer state file is kept, the rest of the change is
// made. A replaced file that is older than the journal, or a prepared file
// gone out of turn, stops the recovery with nothing changed and names the
// journal to remove.
TEST(FileTransactionJournal, AFileWrittenAgainAfterItsReplacementIsKept) {
    const Bytes oldExe{1, 1}, newExe{2, 2}, oldState{3, 3}, newState{4, 4}, savedByGame{5, 5, 5};
    struct Case {
        const char* label;
        bool stateTempLeft, exeTempLeft; // prepared files still there
        Bytes stateNow;                  // what the state file holds
        bool stateWrittenAfterJournal;
        bool finishes;
        const char* reportOrError;
        const char* wayOut = ""; // what the refusal tells the person to do
    };
    const Case cases[] = {
        {"game saved after the kill", false, true, savedByGame, true, true,
         "f1gstate.sav was written again since"},
        {"replaced, untouched", false, true, newState, false, true, "now hold their new contents"},
        {"prepared file lost, target old", false, true, oldState, false, false,
         "does not hold what an interrupted change of the game put there",
         "Some of the game's files are new and some old"},
        {"prepared file gone out of turn", true, false, oldState, false, false,
         "was removed before it replaced", "To keep the game as it was"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TempDir dir;
        const fs::path game = dir / "game";
        fs::create_directories(game);
        const fs::path state = game / "f1gstate.sav", exe = game / "GP4.exe";
        const fs::path stateTemp = game / ".f1gstate.sav.pw999999999-1.tmp";
        const fs::path exeTemp = game / ".GP4.exe.pw999999999-2.tmp";
        saveFileAtomically(exe, oldExe);
        if (c.exeTempLeft)
            saveFileAtomically(exeTemp, newExe);
        if (c.stateTempLeft)
            saveFileAtomically(stateTemp, newState);
        saveFileAtomically(state, c.stateNow);
        writeJournal(game, {{stateTemp, state}, {exeTemp, exe}}, {newState, newExe});
        const auto journalTime = fs::last_write_time(game / kJournalName);
        fs::last_write_time(state, c.stateWrittenAfterJournal
                                       ? journalTime + std::chrono::seconds(5)
                                       : journalTime - std::chrono::hours(1));
        const Files before = snapshotFiles(game);
        if (c.finishes) {
            const auto report = finishInterruptedReplacements(game);
            ASSERT_TRUE(report);
            EXPECT_NE(report->find(c.reportOrError), std::string::npos) << *report;
            EXPECT_EQ(readWholeFile(state), c.stateNow);
            EXPECT_EQ(readWholeFile(exe), newExe);
            EXPECT_FALSE(fs::exists(game / kJournalName));
            EXPECT_FALSE(fs::exists(exeTemp));
        } else {
            try {
                finishInterruptedReplacements(game);
                ADD_FAILURE() << "the recovery went on";
            } catch (const FileError& e) {
                const std::string what = e.what();
                EXPECT_NE(what.find(c.reportOrError), std::string::npos) << what;
                EXPECT_NE(what.find("remove " + displayName(game / kJournalName)),
                          std::string::npos)
                    << what;
                EXPECT_NE(what.find(c.wayOut), std::string::npos) << what;
            }
            EXPECT_EQ(snapshotFiles(game), before);
        }
    }
}

// Leftovers of ended runs are removed from every folder Apply All writes
// into, except while an interrupted change waits: its prepared files are
// its journal's to finish.
TEST_F(ApplyTransaction, LeftoversAreRemovedUnlessAnInterruptedChangeWaits) {
    makeGame();
    ASSERT_EQ(Import(editor), ImportResult::Done);
    const fs::path wadFolder = editor.wadPath().parent_path();
    auto put = [](const fs::path& file, std::size_t size) {
        saveFileAtomically(file, Bytes(size, 7));
    };
    const fs::path wadTemp = wadFolder / (".cars.wad.pw999999999-12.tmp");
    const fs::path exeTemp = dir / ".GP4.exe.pw999999998-5.tmp";
    const fs::path live =
        wadFolder / (".cars.wad.pw" + std::to_string(platform::currentProcessId()) + "-7.tmp");
    const fs::path others[] = {wadFolder / ".cars.wad.pwx-1.tmp", wadFolder / "notes.tmp"};
    put(wadTemp, 3000);
    put(exeTemp, 48);
    put(live, 10);
    for (const fs::path& f : others)
        put(f, 10);

    writeJournal(dir, {{wadTemp, editor.wadPath()}}, {Bytes(3000, 7)});
    dialogs.messages.clear();
    removeGameLeftovers(editor, dialogs);
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(fs::exists(wadTemp));
    EXPECT_TRUE(fs::exists(exeTemp));

    fs::remove(dir / kJournalName);
    removeGameLeftovers(editor, dialogs);
    ASSERT_EQ(dialogs.messages.size(), 1u); // the archive lies in the game's folder
    EXPECT_NE(dialogs.messages[0].find("Removed 2 temporary file(s)"), std::string::npos);
    EXPECT_NE(dialogs.messages[0].find("3048 bytes"), std::string::npos) << dialogs.messages[0];
    EXPECT_FALSE(fs::exists(wadTemp));
    EXPECT_FALSE(fs::exists(exeTemp));
    EXPECT_TRUE(fs::exists(live)); // a running process's
    for (const fs::path& f : others)
        EXPECT_TRUE(fs::exists(f)) << f; // not named as ours
}

TEST(Sha256, KnownDigests) {
    const std::string abc = "abc";
    EXPECT_EQ(sha256Hex({}), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(sha256Hex(Bytes(abc.begin(), abc.end())),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // Fed in uneven pieces across block boundaries, through the processor's
    // SHA instructions where it has them and the portable rounds alike.
    for (bool portable : {false, true}) {
        Sha256 sha(portable);
        const Bytes a(1001, 'a');
        for (int i = 0; i < 1000; ++i)
            sha.add(std::span<const std::uint8_t>(a.data(), i % 2 ? 999 : 1001));
        EXPECT_EQ(sha.hex(), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
    }
}
