// The list of changes against what Apply All really writes: each edit of a
// table is listed, applied, and the bytes that changed on disk are compared
// with the list field by field. Then the files changed by another program,
// the originals, and rows no field explains.
#include "editor/change_review.h"
#include "editor/page_commands.h"

#include "game/exe_tables.h"
#include "game/originals.h"
#include "support/demo_fixture.h"
#include "wad/tyre_positions.h"
#include "wad/wad_directory.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <set>

using namespace pitwright;
using namespace pitwright::test;

namespace {

// Each test starts from the demo game with every field imported and the import's messages cleared,
// so dialogs only holds what the test itself causes.
class ChangeReview : public DemoGame {
protected:
    void SetUp() override {
        makeGame();
        ASSERT_EQ(form.importAll(), ImportResult::Done);
        dialogs.messages.clear();
    }
    // Ends in a separator, so file names can be appended directly, as in folder + "team.car".
    std::string folder() const { return (tmp.path() / "").string(); }
    fs::path images() const { return dir / "MenuData/PC/GP2001/images"; }

    // Built after the DemoGame base and therefore after the editor it is bound to.
    Form form{editor};
};

// Keeps the rows for one file name, in the list's order, so they can be compared with that file's
// diff.
std::vector<ChangeRow> rowsOf(const std::vector<ChangeRow>& rows, const std::string& file) {
    std::vector<ChangeRow> out;
    std::copy_if(rows.begin(), rows.end(), std::back_inserter(out),
                 [&](const ChangeRow& r) { return r.file == file; });
    return out;
}

// The game's files without the originals Apply All keeps, their record, and
// a picture exchange's middle step.
std::map<std::string, Bytes> gameFiles(const fs::path& dir) {
    // Leaving these out gives before and after the same keys, because Apply All adds the originals
    // and their record.
    std::map<std::string, Bytes> files = snapshotFiles(dir);
    std::erase_if(files, [](const auto& f) {
        return f.first.ends_with(kOriginalSuffix) || f.first == kOriginalsManifestName ||
               fs::path(f.first).filename() == "0.gpi";
    });
    return files;
}

// Copies the collision mesh entry's bytes, located by offset and size in the parsed directory, so
// the mesh can be diffed apart from the rest of the archive.
Bytes meshOf(const Bytes& wad) {
    const WadDirectory d = parseWadDirectory(wad, wad.size(), "cars.wad");
    const auto mesh = findCollisionMesh(d);
    EXPECT_TRUE(mesh);
    const WadEntry e = d.entries[*mesh];
    return Bytes(wad.begin() + e.offset, wad.begin() + e.offset + e.size);
}

// A set, so two archives compare by entry names regardless of directory order.
std::set<std::string> entryNames(const Bytes& wad) {
    const WadDirectory d = parseWadDirectory(wad, wad.size(), "cars.wad");
    std::set<std::string> names;
    for (const WadName& raw : d.rawNames)
        names.insert(wadFullName(raw));
    return names;
}

// Applies, then holds the list against the bytes that changed on disk.
void applyAndCompare(Form& form, const fs::path& dir, const std::vector<std::string>& fields) {
    // The list is taken before applyAll, while the edits are still waiting to be written.
    const ChangeList list = reviewChanges(form);
    const auto before = gameFiles(dir);
    ASSERT_TRUE(form.applyAll());
    const auto after = gameFiles(dir);
    // Apart from the excluded files, applying creates and removes no file.
    ASSERT_EQ(before.size(), after.size());

    // Each field a case expects has to show up as a plain value row.
    for (const std::string& field : fields) {
        SCOPED_TRACE(field);
        EXPECT_TRUE(std::any_of(list.rows.begin(), list.rows.end(), [&](const ChangeRow& r) {
            return r.field == field && r.kind == ChangeKind::Value;
        }));
    }
    for (const ChangeRow& row : list.rows) {
        SCOPED_TRACE(describeRow(row));
        EXPECT_NE(row.kind, ChangeKind::ChangedOutside);
        // What the list said would be written is what the field shows now.
        const FieldInfo* info = findField(row.field);
        // Checkbox fields are left out of this text comparison.
        if (row.kind == ChangeKind::Value && info && info->kind != FieldKind::Check) {
            EXPECT_EQ(row.after, form.text(row.field));
        }
    }

    const ExeLayout layout = form.editor().layout;
    for (const auto& [name, bytes] : before) {
        SCOPED_TRACE(name);
        const Bytes& now = after.at(name);
        const std::string file = fs::path(name).filename().string();
        const std::vector<ChangeRow> listed = rowsOf(list.rows, file);
        // For the executable and the state file, the listed rows must equal the byte diff exactly,
        // in order.
        if (file == "GP4.exe" || file == "f1gstate.sav") {
            const auto kind =
                file == "GP4.exe" ? GameFileKind::Executable : GameFileKind::StateFile;
            EXPECT_EQ(listed, diffGameFile(kind, file, bytes, now, layout));
        } else if (file == "cars.wad") {
            // In cars.wad only the collision mesh is compared field by field; entries are compared
            // by name.
            std::vector<ChangeRow> onDisk = diffCollisionMesh(file, meshOf(bytes), meshOf(now));
            std::set<std::string> added;
            const auto was = entryNames(bytes);
            for (const std::string& n : entryNames(now))
                if (!was.count(n))
                    added.insert(n);
            std::vector<ChangeRow> values, entries;
            for (const ChangeRow& r : listed)
                (r.kind == ChangeKind::EntryAdded ? entries : values).push_back(r);
            EXPECT_EQ(values, onDisk);
            EXPECT_EQ(entries.size(), added.size());
            for (const ChangeRow& r : entries)
                EXPECT_TRUE(added.count(r.after.substr(0, r.after.find(' '))));
            EXPECT_EQ(entryNames(bytes) == entryNames(now), entries.empty());
        } else {
            // A picture: listed exactly when it changed, and then it holds
            // the bytes the list named.
            ASSERT_LE(listed.size(), 1u);
            EXPECT_EQ(listed.size() == 1, bytes != now);
            if (!listed.empty()) {
                const std::string from = listed[0].after.substr(listed[0].after.rfind(' ') + 1);
                const fs::path source = fs::path(name).parent_path() / from;
                EXPECT_EQ(now, before.at(source.string()));
            }
        }
    }
}

// name becomes the test name; fields lists the fields that must appear as value rows.
struct EditCase {
    const char* name;
    std::function<void(Form&, FakeDialogs&, const std::string& folder)> edit;
    std::vector<std::string> fields;
};

const EditCase kEditCases[] = {
    {"TypedFields",
     [](Form& f, FakeDialogs&, const std::string&) {
         f.setText("LMDHP24", "40");
         f.setText("LMDEdit2", "33");
         f.setText("LMDSW0", "1.5");
         f.setText("LMDTC0", "9");
         f.setText("LMDTP1", "5");
         f.setText("LMDNB4", "30");
         // A position control, not a typed text, so positions are covered as well.
         f.setPosition("SWlod", 1);
     },
     {"LMDHP24", "LMDEdit2", "LMDSW0", "LMDTC0", "LMDTP1", "LMDNB4", "SWlod"}},
    {"DefaultButton",
     [](Form& f, FakeDialogs&, const std::string&) {
         f.setText("LMDHP3", "77");
         // Applies 77 first, so the default button then has something to change back for LMDHP3.
         ASSERT_TRUE(f.applyAll());
         f.defaultButton("LMDButton5");
     },
     {"LMDHP3"}},
    {"TeamFile",
     [](Form& f, FakeDialogs& dialogs, const std::string& folder) {
         f.setText("LMDHP23", "-7");
         f.setText("LMDEW6", "12.5");
         // Saves the edits to a team file; importAll reads the disk back and drops them; loading
         // the file brings them back as edits.
         saveTeamFileMenu(f);
         dialogs.fileAnswers.push_back(FileChoice{folder + "team.car", 1});
         ASSERT_TRUE(saveTeamFileClick(f, folder));
         ASSERT_EQ(f.importAll(), ImportResult::Done);
         dialogs.fileAnswers.push_back(FileChoice{folder + "team.car", 1});
         ASSERT_TRUE(loadTeamFileClick(f, folder).loaded);
     },
     {"LMDHP23", "LMDEW6"}},
    {"PerformanceFile",
     [](Form& f, FakeDialogs& dialogs, const std::string& folder) {
         f.setText("LMDPQ3", "700");
         f.setText("LMDRV9", "12");
         // The same round trip through a performance file, so its loading path produces the rows.
         dialogs.fileAnswers.push_back(FileChoice{folder + "season.g4p", 2});
         ASSERT_TRUE(savePerformanceFileClick(f, folder));
         ASSERT_EQ(f.importAll(), ImportResult::Done);
         dialogs.fileAnswers.push_back(FileChoice{folder + "season.g4p", 1});
         ASSERT_TRUE(loadPerformanceFileClick(f, folder));
     },
     {"LMDPQ3", "LMDRV9"}},
    {"DriverBulkChange",
     [](Form& f, FakeDialogs&, const std::string&) {
         f.choose("LMDChangeItem", 0);  // Ability
         f.choose("LMDChangeEvent", 2); // Both
         f.setText("LMDChangeAmount", "100");
         ASSERT_TRUE(changeDriversClick(f));
     },
     {"LMDQA7", "LMDRA7", "LMDQA21"}},
    {"TeamSwap",
     [](Form& f, FakeDialogs&, const std::string&) {
         // Swapping teams 2 and 5 moves names, helmet, slot and driver fields, as the list of
         // fields shows.
         f.choose("LMDTeamOp", 1); // Swap
         f.choose("LMDTeam1", 2);
         f.choose("LMDTeam2", 5);
         ASSERT_TRUE(teamApplyClick(f));
     },
     {"LMDTN2", "LMDTN5", "LMDHP2", "LMDSlot5", "LMDDN4", "LMDPQ5"}},
    {"CarshapeDeletion",
     [](Form& f, FakeDialogs& dialogs, const std::string&) {
         // Deleting team 0's carshape reselects its slot, so the archive change and LMDSlot0 both
         // have to be listed.
         f.choose("LMDDelTeam", 0); // Ferrari, team 0's carshape
         dialogs.yesAnswers = {true};
         ASSERT_TRUE(deleteCarshapeClick(f).deleted);
     },
     {"LMDSlot0"}},
    {"PictureSwap",
     [](Form& f, FakeDialogs&, const std::string&) {
         f.choose("LMDImgDriver1", 0);
         f.choose("LMDImgDriver2", 3);
         ASSERT_TRUE(driverImageSwapClick(f));
         f.choose("LMDImgTeam1", 4);
         f.choose("LMDImgTeam2", 4);
         ASSERT_TRUE(teamImageSwapClick(f));
     },
     {}},
    {"Windows1252Name",
     [](Form& f, FakeDialogs&, const std::string&) {
         // Names with bytes above 0x7F, as the case name gives, to check that such text is listed
         // as written.
         f.setText("LMDDN5", "Zo\xEB M\xFCller");
         f.setText("LMDTN6", "\xC9quipe");
     },
     {"LMDDN5", "LMDTN6"}},
};

// Runs each entry of kEditCases through the ChangeReview fixture.
class EditTable : public ChangeReview, public ::testing::WithParamInterface<EditCase> {};

} // namespace

TEST_P(EditTable, TheListIsWhatApplyAllWrites) {
    GetParam().edit(form, dialogs, folder());
    applyAndCompare(form, dir, GetParam().fields);
}

// Each instance is named after its case, so a failure names the edit.
INSTANTIATE_TEST_SUITE_P(Edits, EditTable, ::testing::ValuesIn(kEditCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChangeReview, NothingToApplyWritesNothing) {
    const auto before = snapshotFiles(dir);
    EXPECT_TRUE(reviewChanges(form).empty());
    ASSERT_TRUE(form.applyAll());
    EXPECT_EQ(form.status(), kStatusNothingToApply);
    // applyAll with nothing to apply writes no file at all.
    EXPECT_EQ(snapshotFiles(dir), before); // not even an original kept
    EXPECT_FALSE(form.hasUnappliedEdits());

    // An edit taken back is nothing to apply either.
    form.setText("LMDHP4", "99");
    EXPECT_TRUE(form.hasUnappliedEdits());
    // The list compares against the disk and not against an edit flag, so an edit undone leaves
    // nothing to list.
    form.undo();
    EXPECT_TRUE(reviewChanges(form).empty());
}

TEST_F(ChangeReview, AFloatInItsNormalFormIsANormalisation) {
    const auto& o = editor.layout.offsets();
    Bytes odd;
    // 3 * 8 + 4 = 28 bytes past helmetPositions is where the test expects LMDHP3's value.
    putF32(odd, -0.26123f); // shows as -26, written back as -0.26
    patchFile(exe(), {{o.helmetPositions + 3 * 8 + 4, odd}});
    ASSERT_EQ(form.importAll(), ImportResult::Done);
    const ChangeList list = reviewChanges(form);
    ASSERT_EQ(list.rows.size(), 1u);
    EXPECT_EQ(list.rows[0].field, "LMDHP3");
    // Both sides read "-26 ", so the row is a normalisation and not a value change.
    EXPECT_EQ(list.rows[0].kind, ChangeKind::Normalisation);
    EXPECT_EQ(list.rows[0].before.substr(0, 4), "-26 ");
    EXPECT_EQ(list.rows[0].after.substr(0, 4), "-26 ");
}

TEST_F(ChangeReview, BytesNoFieldShowsAreListedToo) {
    const Bytes before = readWholeFile(exe());
    Bytes after = before;
    // Flipping two adjacent bytes gives one row for the range 100..101.
    after[100] ^= 0xFF;
    after[101] ^= 0xFF;
    const auto rows =
        diffGameFile(GameFileKind::Executable, "GP4.exe", before, after, editor.layout);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].label, "Bytes 100..101, shown in no field");
    EXPECT_EQ(rows[0].kind, ChangeKind::Normalisation);
    // A short version is refused with the file's name.
    Bytes shortExe(before.begin(), before.begin() + 1000);
    EXPECT_THROW(diffGameFile(GameFileKind::Executable, "GP4.exe", before, shortExe, editor.layout),
                 FileError);
}

TEST_F(ChangeReview, AFileChangedByAnotherProgramIsNamedAndAskedAbout) {
    form.setText("LMDTN3", "Changed");
    // Moving the state file's write time 5 s later makes it look changed by another program.
    const auto later = fs::last_write_time(state()) + std::chrono::seconds(5);
    fs::last_write_time(state(), later);
    const ChangeList list = reviewChanges(form);
    EXPECT_EQ(list.changedOutside(), std::vector<std::string>{"f1gstate.sav"});

    const auto before = snapshotFiles(dir);
    // Declining the question aborts applyAll with every file left as it was.
    dialogs.yesAnswers = {false};
    EXPECT_FALSE(form.applyAll());
    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_NE(dialogs.questions[0].find("f1gstate.sav"), std::string::npos);
    EXPECT_EQ(snapshotFiles(dir), before);

    dialogs.yesAnswers = {true};
    ASSERT_TRUE(form.applyAll());
    // Our own write is no outside change.
    form.setText("LMDTN3", "Again");
    EXPECT_TRUE(reviewChanges(form).changedOutside().empty());
}

TEST_F(ChangeReview, ChangesSinceTheOriginals) {
    // Before any apply there are no originals, so there is nothing to compare against.
    EXPECT_TRUE(changesSinceOriginals(settings, editor.installation).empty());
    form.choose("LMDDelTeam", 0);
    dialogs.yesAnswers = {true};
    ASSERT_TRUE(deleteCarshapeClick(form).deleted);
    form.setText("LMDDN5", "Zo\xEB");
    form.choose("LMDImgDriver1", 0);
    form.choose("LMDImgDriver2", 1);
    ASSERT_TRUE(driverImageSwapClick(form));
    ASSERT_TRUE(form.applyAll());

    const ChangeList list = changesSinceOriginals(settings, editor.installation);
    auto has = [&](const std::string& file, ChangeKind kind, const std::string& field = "") {
        return std::any_of(list.rows.begin(), list.rows.end(), [&](const ChangeRow& r) {
            return r.file == file && r.kind == kind && (field.empty() || r.field == field);
        });
    };
    EXPECT_TRUE(has("GP4.exe", ChangeKind::Value, "LMDSlot0"));
    EXPECT_TRUE(has("f1gstate.sav", ChangeKind::Value, "LMDDN5"));
    EXPECT_TRUE(has("f1gstate.sav", ChangeKind::Normalisation));
    EXPECT_TRUE(has("cars.wad", ChangeKind::EntryRemoved));
    EXPECT_TRUE(has("33.gpi", ChangeKind::Picture));
    EXPECT_TRUE(has("61.gpi", ChangeKind::Picture));
    // Each removed entry is expected to carry "ferrari_" in its label.
    for (const ChangeRow& r : list.rows)
        if (r.kind == ChangeKind::EntryRemoved) {
            EXPECT_NE(r.label.find("ferrari_"), std::string::npos) << r.label;
        }
}

// The command line through a POSIX shell (popen, quoting, exit statuses), as
// test_cli drives it; the Windows lane runs the program in windows/check_cli.sh.
#ifndef _WIN32
namespace {

// Runs pitwright-cli; stdout only, stderr dropped.
std::pair<int, std::string> cli(const std::string& args) {
    // stderr goes to /dev/null, so only stdout is captured, and the arguments are passed to the
    // shell as they are.
    FILE* pipe = popen((std::string(PITWRIGHT_CLI) + " " + args + " 2>/dev/null").c_str(), "r");
    std::string out;
    std::array<char, 4096> buf;
    // Reads until fread returns 0, at end of output or on error.
    for (std::size_t n; (n = fread(buf.data(), 1, buf.size(), pipe)) > 0;)
        out.append(buf.data(), n);
    const int raw = pclose(pipe);
    // An exit by signal has no exit status, so it is returned as -1.
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, out};
}

} // namespace

TEST_F(ChangeReview, CommandLineDryRunListsWhatApplyWritesAndChangesListsItAfterwards) {
    const std::string edits =
        "--game " + dir.string() +
        " --field LMDHP24=40 --field 'LMDDN5=Zo\xC3\xAB' --swap-portraits 0,3";
    const auto before = snapshotFiles(dir);
    auto [status, out] = cli("apply --dry-run --json " + edits);
    ASSERT_EQ(status, 0) << out;
    // A dry run leaves every file untouched, originals included.
    EXPECT_EQ(snapshotFiles(dir), before);
    const auto planned = nlohmann::json::parse(out);
    EXPECT_TRUE(std::any_of(planned.begin(), planned.end(), [](const auto& row) {
        return row["field"] == "LMDDN5" && row["after"] == "Zo\xC3\xAB" && row["kind"] == "value";
    }));
    // Swapping portraits 0 and 3 lists picture 63.gpi.
    EXPECT_TRUE(std::any_of(planned.begin(), planned.end(),
                            [](const auto& row) { return row["file"] == "63.gpi"; }));

    // Text by default: a line per file, then its rows.
    auto [textStatus, text] = cli("apply --dry-run " + edits);
    EXPECT_EQ(textStatus, 0);
    // Text output puts the file on one line, then each row indented under it with its label and
    // field.
    EXPECT_NE(text.find("GP4.exe\n  Team 4 helmet Z [LMDHP24]: "), std::string::npos) << text;

    // No originals yet: nothing to list. Once applied, the files against
    // their originals are what the dry run said.
    EXPECT_EQ(cli("changes --game " + dir.string()), std::make_pair(0, std::string()));
    ASSERT_EQ(cli("apply " + edits).first, 0);
    auto [changesStatus, changes] = cli("changes --json --game " + dir.string());
    ASSERT_EQ(changesStatus, 0);
    // After the real apply, the files against their originals give the same JSON as the dry run
    // did.
    EXPECT_EQ(nlohmann::json::parse(changes), planned);
}
#endif
