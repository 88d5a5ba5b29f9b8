/*
 * Exercises CarArchive over WAD files made by writeArchive, buildArchive and rawArchive, the last
 * setting counts, name fields, offsets and sizes by hand so broken directories can be built.
 * BuildIndex reads the directory, and from it come the raw names, short names and carshape list
 * that FindEntry and readEntry work on. DeleteCarshapeFiles and AddMissingCockpitTextures rewrite
 * the file at the path they are given; a RewriteSeam set beforehand fixes the chunk size, the copy
 * method and a hook run before each chunk, used here to fail a rewrite halfway. Counting the files
 * in the folder afterwards shows no temporary file was left.
 */
#include "wad/car_archive.h"
#include "wad/missing_textures.h"

#include "core/wad_fixtures.h"
#include "preview/gp4_model_writer.h"
#include "support/fake_dialogs.h"
#include "support/temp_dir.h"

#include <algorithm>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace pitwright;
using namespace pitwright::test;

namespace {

// Builds a zero-filled name field holding the name, one zero byte, then tail, so bytes follow the
// terminator; for "cars\\ab" the tail starts at index 8.
WadName nameWithTail(const std::string& name, const std::string& tail) {
    WadName field{};
    std::copy(name.begin(), name.end(), field.begin());
    std::copy(tail.begin(), tail.end(), field.begin() + name.size() + 1);
    return field;
}

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Counts the entries in a folder; tests compare it with the files they made to show that a rewrite
// left nothing behind.
std::size_t filesIn(const fs::path& dir) {
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

} // namespace

TEST(CarArchive, IndexKeepsRawNamesAndDerivesShortNamesAndCarshapes) {
    TempDir dir;
    fs::path wad = dir / "cars.wad";
    WadName junk = nameWithTail("cars\\ab", "cd.tex");
    std::vector<ArchiveEntryData> plain = {
        {"cars\\car_ferrari_car1_lod_0.gp4", pattern(3, 0)},
        {"cars\\CAR_McLaren_car1_lod_0.gp4", pattern(3, 0)},
        {"carsXred bull_car1_lod_0.gp4", pattern(3, 0)}, // prefix taken by position
        {"cars\\ab_car1_lod_0.gp4", pattern(3, 0)},      // 17 characters: empty carshape
        {"cars\\car_x_car1_lod_0.gp4", pattern(3, 0)},
        {"cars\\car_collision_mesh.ct", pattern(3, 0)},
    };
    // The hand-made field comes first, its data in front of the others.
    std::vector<RawEntry> raw;
    // Data starts where a directory of seven entries ends: the two bytes of the hand-made entry
    // first, then each plain entry three bytes further on.
    std::int32_t offset = static_cast<std::int32_t>(WadDirectory::directoryEnd(7));
    raw.push_back({junk, offset, 2});
    offset += 2;
    for (const auto& e : plain) {
        raw.push_back({wadNameField(e.name), offset, 3});
        offset += 3;
    }
    Bytes data = pattern(2, 9);
    for (std::size_t i = 0; i < plain.size(); ++i)
        data.insert(data.end(), plain[i].bytes.begin(), plain[i].bytes.end());
    saveFileAtomically(wad, rawArchive(7, raw, data));

    CarArchive archive;
    FakeDialogs dialogs;
    ASSERT_TRUE(archive.BuildIndex(wad, 1, dialogs));
    EXPECT_EQ(archive.count(), 7u);
    EXPECT_EQ(archive.rawNames()[0], junk);
    // The short name passes over the zero byte and keeps the tail, so "cars\\ab" plus "cd.tex"
    // reads "abcd.tex"; short names are lower case, as index 2 shows.
    EXPECT_EQ(archive.shortNames()[0], "abcd.tex");
    EXPECT_EQ(archive.shortNames()[2], "car_mclaren_car1_lod_0.gp4");
    EXPECT_EQ(archive.entries()[1], (WadEntry{static_cast<std::uint32_t>(raw[1].offset), 3}));
    // Only the _car1_lod_0.gp4 models give carshapes, in entry order, each word capitalised and
    // the rest lower case, so "McLaren" becomes "Mclaren"; the collision mesh and the hand-made
    // entry give none.
    EXPECT_EQ(archive.CarshapeList(),
              (std::vector<std::string>{"Ferrari", "Mclaren", "Xred Bull", "", "X"}));
    EXPECT_EQ(archive.readEntry(0), pattern(2, 9));
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST(CarArchive, FindEntryIgnoresCaseAndFolderAndTakesTheFirst) {
    TempDir dir;
    fs::path wad = dir / "cars.wad";
    writeArchive(wad, {{"cars\\a\\dup.tex", pattern(4, 1)},
                       {"cars\\b\\DUP.tex", pattern(4, 7)},
                       {"other.gp4", {}}});
    CarArchive archive;
    FakeDialogs dialogs;
    archive.BuildIndex(wad, 0, dialogs);
    // Matching ignores case and the folder part, and two entries differing only in those resolve
    // to the first, index 0; a name without its extension, or with a folder part, does not match.
    EXPECT_EQ(archive.FindEntry("Dup.TEX"), 0u);
    EXPECT_EQ(archive.FindEntry("OTHER.gp4"), 2u);
    EXPECT_FALSE(archive.FindEntry("dup"));
    EXPECT_FALSE(archive.FindEntry("b\\dup.tex"));
    EXPECT_EQ(archive.readEntry(1), pattern(4, 7));
    // An entry of size zero reads as empty, while index 3, one past the three entries, throws.
    EXPECT_TRUE(archive.readEntry(2).empty());
    EXPECT_THROW(archive.readEntry(3), FileError);
}

TEST(CarArchive, MissingArchiveKeepsThePreviousIndexAndSpeaksOnlyWhenSettled) {
    TempDir dir;
    fs::path wad = dir / "cars.wad";
    writeArchive(wad, {{"cars\\car_ferrari_car1_lod_0.gp4", {}}});
    CarArchive archive;
    FakeDialogs dialogs;
    archive.BuildIndex(wad, 0, dialogs);
    // The index from the good file must survive every failed call; across the three settled values
    // exactly one message appears.
    for (int settled : {0, 2, 1}) {
        EXPECT_FALSE(archive.BuildIndex(dir / "gone.wad", settled, dialogs));
    }
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{kMsgCarsWadMissing});
    EXPECT_EQ(archive.CarshapeList(), std::vector<std::string>{"Ferrari"});
    EXPECT_EQ(archive.path(), wad);
    // Both rewrites refuse a missing path by returning false rather than throwing.
    EXPECT_FALSE(archive.DeleteCarshapeFiles(dir / "gone.wad", "Ferrari", dialogs));
    EXPECT_FALSE(archive.AddMissingCockpitTextures(dir / "gone.wad", defaultTeamCarshapes()));
}

TEST(CarArchive, NoMainModelGivesAnEmptyCarshapeList) {
    TempDir dir;
    writeArchive(dir / "cars.wad", {{"cars\\car_collision_mesh.ct", pattern(8, 0)}});
    CarArchive archive;
    FakeDialogs dialogs;
    // A directory with no main model still indexes; the carshape list is just empty.
    ASSERT_TRUE(archive.BuildIndex(dir / "cars.wad", 1, dialogs));
    EXPECT_TRUE(archive.CarshapeList().empty());
}

struct HostileCase {
    const char* label;
    Bytes bytes;
    const char* expected; // part of the message
};

TEST(CarArchive, HostileDirectoriesAreReportedAndNothingIsWritten) {
    const std::int32_t dirEnd2 = static_cast<std::int32_t>(WadDirectory::directoryEnd(2));
    WadName a = wadNameField("cars\\cp_ferrari.tex");
    WadName b = wadNameField("cars\\car_ferrari_car1_lod_0.gp4");
    Bytes data = pattern(8, 0);
    // The two-entry archive's data is the 8 bytes of pattern(8, 0), so the file ends at dirEnd2 +
    // 8, and each case breaks one field against that size.
    const std::int32_t fileSize = dirEnd2 + 8;
    // Entry 1 at dirEnd2 + 4 with size 5 ends at dirEnd2 + 9, one byte past the end; offset 4 puts
    // data inside the directory, and the 2-byte file cannot hold the entry count.
    std::vector<HostileCase> cases = {
        {"short file", Bytes{1, 0}, "too few for the entry count"},
        {"negative count", rawArchive(-1, {}, data), "negative"},
        {"count too big", rawArchive(1000, {{a, dirEnd2, 4}, {b, dirEnd2 + 4, 4}}, data),
         "directory of 1000 entries"},
        {"offset past end", rawArchive(2, {{a, dirEnd2, 4}, {b, fileSize + 10, 0}}, data),
         "entry 1"},
        {"size past end", rawArchive(2, {{a, dirEnd2, 4}, {b, dirEnd2 + 4, 5}}, data), "entry 1"},
        {"negative size", rawArchive(2, {{a, dirEnd2, 4}, {b, dirEnd2, -5}}, data), "entry 1"},
        {"huge size", rawArchive(2, {{a, dirEnd2, 4}, {b, dirEnd2, 0x7fffffff}}, data), "entry 1"},
        {"data inside directory", rawArchive(2, {{a, dirEnd2, 4}, {b, 4, 4}}, data), "entry 1"},
    };
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.label);
        TempDir dir;
        fs::path good = dir / "good.wad";
        fs::path bad = dir / "cars.wad";
        writeArchive(good, {{"cars\\car_jordan_car1_lod_0.gp4", {}}});
        saveFileAtomically(bad, c.bytes);
        CarArchive archive;
        FakeDialogs dialogs;
        // A good index is built first so the test can see that a refused BuildIndex keeps it; the
        // error must name cars.wad and the fault.
        archive.BuildIndex(good, 0, dialogs);
        try {
            archive.BuildIndex(bad, 1, dialogs);
            ADD_FAILURE() << "no error";
        } catch (const FileError& e) {
            EXPECT_NE(std::string(e.what()).find("cars.wad"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
        EXPECT_EQ(archive.CarshapeList(), std::vector<std::string>{"Jordan"});
        TeamCarshapes teams = defaultTeamCarshapes();
        teams[0] = "Newcar";
        // The rewrites throw on the same bad file, its bytes stay as they were, and only the two
        // files made here remain.
        EXPECT_THROW(archive.DeleteCarshapeFiles(bad, "Ferrari", dialogs), FileError);
        EXPECT_THROW(archive.AddMissingCockpitTextures(bad, teams), FileError);
        EXPECT_EQ(readWholeFile(bad), c.bytes);
        EXPECT_EQ(filesIn(dir.path()), 2u);
    }
}

TEST(CarArchive, PatchStaysInsideTheEntry) {
    TempDir dir;
    fs::path wad = dir / "cars.wad";
    writeArchive(wad,
                 {{"a.tex", pattern(4, 0)}, {"b.tex", pattern(6, 10)}, {"c.tex", pattern(4, 20)}});
    const Bytes before = readWholeFile(wad);
    CarArchive archive;
    FakeDialogs dialogs;
    archive.BuildIndex(wad, 0, dialogs);

    const Bytes three = {0xAA, 0xBB, 0xCC};
    // Entry 1 holds 6 bytes: three bytes at 4 would end at 7, an empty patch at 7 starts past the
    // end, and index 3 is beyond the three entries; none of these may touch the file.
    EXPECT_THROW(archive.PatchEntryBytes(1, 4, three), FileError);
    EXPECT_THROW(archive.PatchEntryBytes(1, 7, {}), FileError);
    EXPECT_THROW(archive.PatchEntryBytes(3, 0, three), FileError);
    EXPECT_EQ(readWholeFile(wad), before);

    // At offset 3 the three bytes end exactly at 6, the entry's size, so they land at the entry's
    // offset plus 3.
    archive.PatchEntryBytes(1, 3, three);
    Bytes expected = before;
    std::copy(three.begin(), three.end(), expected.begin() + archive.entries()[1].offset + 3);
    EXPECT_EQ(readWholeFile(wad), expected);
}

TEST(CarArchive, TextureCheckListsMissingTexturesPerTeam) {
    TempDir dir;
    fs::path wad = dir / "cars.wad";
    writeArchive(wad, {
                          {"cars\\car_ferrari_car1_lod_0.gp4",
                           textBytes("ferrari_body.tga\nshared.tga\nhionly.bmp\n")},
                          {"cars\\ferrari_body.tex", {}},
                          {"cars\\hi_shared.tex", {}},
                          {"cars\\car_jordan_car1_lod_0.gp4", {}},
                          {"cars\\CP_JORDAN.TEX", {}},
                      });
    CarArchive archive;
    FakeDialogs dialogs;
    archive.BuildIndex(wad, 0, dialogs);
    TeamCarshapes teams = defaultTeamCarshapes();
    teams[3] = "Ferrari"; // two teams on one carshape list their lines twice
    // Ferrari's model names three pictures, read as .tex: ferrari_body.tex exists and is not
    // listed; shared.tex is listed alone since hi_shared.tex exists; hionly has neither form, so
    // both are listed; the cockpit texture keeps the carshape's spelling. Jordan's CP_JORDAN.TEX
    // is found despite its case.
    const std::vector<std::string> ferrari = {"shared.tex;Ferrari", "hionly.tex;Ferrari",
                                              "hi_hionly.tex;Ferrari", "cp_Ferrari.tex;Ferrari"};
    std::vector<std::string> expected = ferrari;
    expected.insert(expected.end(), ferrari.begin(), ferrari.end());

    // Settled 0 fills the list but does not open the window, so the call returns false.
    EXPECT_FALSE(archive.CheckCarshapeTextures(wad, teams, namesPerLine, 0, dialogs));
    EXPECT_EQ(archive.MissingTextureList(), expected);

    struct Gate {
        int settled;
        bool popup;
        bool open;
    };
    // The window opens only with settled 1 or 2 and MissingTexturePopup set; settled 0 or the
    // popup off gives false.
    for (Gate g :
         {Gate{1, true, true}, Gate{2, true, true}, Gate{1, false, false}, Gate{0, true, false}}) {
        archive.MissingTexturePopup = g.popup;
        EXPECT_EQ(archive.CheckCarshapeTextures(wad, teams, namesPerLine, g.settled, dialogs),
                  g.open);
    }
    archive.MissingTexturePopup = true;

    TeamCarshapes complete = teams;
    complete.fill("Jordan");
    // With every team on Jordan nothing is missing, the list is cleared and false comes back.
    EXPECT_FALSE(archive.CheckCarshapeTextures(wad, complete, namesPerLine, 1, dialogs));
    EXPECT_TRUE(archive.MissingTextureList().empty());

    // A missing archive clears the list too and adds the single cars.wad message, the first in
    // this test.
    EXPECT_FALSE(archive.CheckCarshapeTextures(dir / "gone.wad", teams, namesPerLine, 1, dialogs));
    EXPECT_TRUE(archive.MissingTextureList().empty());
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{kMsgCarsWadMissing});
}

TEST(CarArchive, TextureCheckReadsTheTextureListOfRealModels) {
    Gp4Model model;
    model.textureNames = {"body.tga", "x"};
    TempDir dir;
    fs::path wad = dir / "cars.wad";
    writeArchive(wad, {{"cars\\car_ferrari_car1_lod_0.gp4", writeGp4Model(model)},
                       {"cars\\hi_body.tex", {}},
                       {"cars\\cp_ferrari.tex", {}},
                       {"cars\\car_jordan_car1_lod_0.gp4", pattern(3, 0)}});
    CarArchive archive;
    FakeDialogs dialogs;
    archive.BuildIndex(wad, 0, dialogs);
    TeamCarshapes teams;
    teams.fill("Williams");
    teams[0] = "Ferrari";
    // hi_body.tex exists, so only body.tex is listed for body.tga, while "x" gives both "tex" and
    // "hi_tex"; the teams on Williams add nothing.
    archive.CheckCarshapeTextures(wad, teams, gp4TextureNameReader(), 1, dialogs);
    // A name shorter than its extension becomes "tex".
    EXPECT_EQ(archive.MissingTextureList(),
              (std::vector<std::string>{"body.tex;Ferrari", "tex;Ferrari", "hi_tex;Ferrari"}));
    teams[5] = "Jordan"; // a model cut short
    // Jordan's model is three pattern bytes, too short for gp4TextureNameReader, and its FileError
    // leaves the check.
    EXPECT_THROW(archive.CheckCarshapeTextures(wad, teams, gp4TextureNameReader(), 1, dialogs),
                 FileError);
}

TEST(CarArchive, TextureCheckReportsABrokenModelByName) {
    TempDir dir;
    fs::path wad = dir / "cars.wad";
    writeArchive(wad, {{"cars\\car_ferrari_car1_lod_0.gp4", pattern(5, 0)}});
    CarArchive archive;
    FakeDialogs dialogs;
    archive.BuildIndex(wad, 0, dialogs);
    // The reader asks to skip 10 bytes of a 5-byte model, so it throws; the error must name both
    // the entry and the archive.
    auto failing = [](std::span<const std::uint8_t> data) -> std::vector<std::string> {
        ByteReader r(data, "");
        r.skip(10, "texture list");
        return {};
    };
    try {
        archive.CheckCarshapeTextures(wad, defaultTeamCarshapes(), failing, 1, dialogs);
        ADD_FAILURE() << "no error";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find("car_ferrari_car1_lod_0.gp4"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("cars.wad"), std::string::npos);
    }
}

TEST(CarArchive, DeleteRemovesACarshapeFromTheMiddleOfTheData) {
    const std::vector<ArchiveEntryData> all = {
        {"cars\\car_arrows_car1_lod_0.gp4", pattern(10, 0)},
        {"cars\\car_ferrari_car1_lod_0.gp4", pattern(20, 50)},
        {"cars\\ferrari_body.tex", pattern(30, 100)},
        {"cars\\cp_ferrari.tex", pattern(5, 200)},
        {"cars\\car_jordan_car1_lod_0.gp4", pattern(7, 220)},
    };
    // The expected file is a fresh archive of the three kept entries, so the removed data is
    // closed up and offsets recomputed; cp_ferrari.tex is kept though it names the carshape.
    const Bytes expected = buildArchive({all[0], all[3], all[4]});
    // "Ari" ends "Ferrari" and so takes Ferrari's files too.
    for (const char* carshape : {"Ferrari", "FERRARI", "Ari"}) {
        SCOPED_TRACE(carshape);
        TempDir dir;
        fs::path wad = dir / "cars.wad";
        writeArchive(wad, all);
        CarArchive archive;
        FakeDialogs dialogs;
        archive.BuildIndex(wad, 0, dialogs);
        // Matching ignores case, and the folder holds only the archive afterwards.
        ASSERT_TRUE(archive.DeleteCarshapeFiles(wad, carshape, dialogs));
        EXPECT_EQ(readWholeFile(wad), expected);
        EXPECT_EQ(archive.CarshapeList(), (std::vector<std::string>{"Arrows", "Jordan"}));
        EXPECT_EQ(archive.readEntry(*archive.FindEntry("cp_ferrari.tex")), pattern(5, 200));
        EXPECT_EQ(filesIn(dir.path()), 1u);
    }
}

TEST(CarArchive, DeleteKeepsOffsetsOfDataOutOfDirectoryOrderAndRawNames) {
    // Directory order A, B, C; data order C, B, A. A's name has bytes after
    // its terminator, which must come back unchanged.
    WadName a = nameWithTail("cars\\a.tex", "junk");
    WadName b = wadNameField("cars\\ferrari_b.tex");
    WadName c = wadNameField("cars\\c.tex");
    const std::int32_t end3 = static_cast<std::int32_t>(WadDirectory::directoryEnd(3));
    // Data order is C at end3, B at end3 + 8 and A at end3 + 24; with B's 16 bytes gone, C stays
    // first at end2 and A moves to end2 + 8, its tail bytes kept.
    Bytes before = rawArchive(3, {{a, end3 + 24, 4}, {b, end3 + 8, 16}, {c, end3, 8}},
                              concat({pattern(8, 10), pattern(16, 30), pattern(4, 60)}));
    const std::int32_t end2 = static_cast<std::int32_t>(WadDirectory::directoryEnd(2));
    Bytes expected =
        rawArchive(2, {{a, end2 + 8, 4}, {c, end2, 8}}, concat({pattern(8, 10), pattern(4, 60)}));

    TempDir dir;
    fs::path wad = dir / "cars.wad";
    saveFileAtomically(wad, before);
    CarArchive archive;
    FakeDialogs dialogs;
    // No BuildIndex comes first: the delete reads the archive at the path it is given and leaves
    // the index of the new file, as shortNames shows.
    ASSERT_TRUE(archive.DeleteCarshapeFiles(wad, "Ferrari", dialogs));
    EXPECT_EQ(readWholeFile(wad), expected);
    EXPECT_EQ(archive.shortNames(), (std::vector<std::string>{"a.texjunk", "c.tex"}));
}

TEST(CarArchive, DeleteRefusesAnEmptyNameAndDataSharedAcrossTheCut) {
    TempDir dir;
    fs::path wad = dir / "cars.wad";
    writeArchive(wad, {{"cars\\car_ferrari_car1_lod_0.gp4", pattern(4, 0)}, {"x_y.tex", {}}});
    Bytes before = readWholeFile(wad);
    CarArchive archive;
    FakeDialogs dialogs;
    // An empty carshape is refused with its message before the file is touched.
    EXPECT_FALSE(archive.DeleteCarshapeFiles(wad, "", dialogs));
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{kMsgNoCarshapeChosen});
    EXPECT_EQ(readWholeFile(wad), before);

    // A and a deleted entry share their bytes; closing the gap would put C
    // on top of A.
    const std::int32_t end3 = static_cast<std::int32_t>(WadDirectory::directoryEnd(3));
    Bytes shared = rawArchive(3,
                              {{wadNameField("a.tex"), end3, 4},
                               {wadNameField("ferrari_b.tex"), end3, 4},
                               {wadNameField("c.tex"), end3 + 4, 4}},
                              pattern(8, 0));
    saveFileAtomically(wad, shared);
    // The throw leaves the shared archive byte for byte and no second file in the folder.
    EXPECT_THROW(archive.DeleteCarshapeFiles(wad, "Ferrari", dialogs), FileError);
    EXPECT_EQ(readWholeFile(wad), shared);
    EXPECT_EQ(filesIn(dir.path()), 1u);
}

TEST(CarArchive, AddsCockpitTexturesAtTheFrontOnceEachAndSkipsMissingDefaults) {
    TempDir dir;
    fs::path wad = dir / "cars.wad";
    const std::vector<ArchiveEntryData> original = {
        {"cars\\cp_ferrari.tex", pattern(6, 1)},
        {"cars\\cp_mclaren.tex", pattern(4, 40)},
        {"cars\\car_collision_mesh.ct", pattern(3, 90)},
    };
    writeArchive(wad, original);
    TeamCarshapes teams = defaultTeamCarshapes();
    teams.fill("Ferrari");
    teams[0] = "Newer";   // copied from cp_ferrari
    teams[1] = "Shared";  // copied from cp_mclaren
    teams[2] = "Skipped"; // its default cp_williams is missing too
    teams[6] = "Shared";  // finds the texture added for team 1

    CarArchive archive;
    ASSERT_TRUE(archive.AddMissingCockpitTextures(wad, teams));
    auto w = [](const std::string& n) { return wadNameField(n); };
    // Five entries put the data at 684: the two copies go in front of the old data, cp_Shared's 4
    // bytes at 684 and cp_Newer's 6 at 688, so every old offset moves up by 10 while the new
    // directory entries are appended.
    Bytes expected = rawArchive(
        5,
        {{w("cars\\cp_ferrari.tex"), 694, 6},
         {w("cars\\cp_mclaren.tex"), 700, 4},
         {w("cars\\car_collision_mesh.ct"), 704, 3},
         {w("cars\\cp_Newer.tex"), 688, 6},
         {w("cars\\cp_Shared.tex"), 684, 4}},
        concat({pattern(4, 40), pattern(6, 1), pattern(6, 1), pattern(4, 40), pattern(3, 90)}));
    EXPECT_EQ(readWholeFile(wad), expected);
    // FindEntry sees the added entry at index 3, so the index follows the rewrite.
    EXPECT_EQ(archive.FindEntry("cp_newer.tex"), 3u);
    EXPECT_EQ(filesIn(dir.path()), 1u);

    // A second Apply finds everything it can add already there.
    EXPECT_FALSE(archive.AddMissingCockpitTextures(wad, teams));
    EXPECT_EQ(readWholeFile(wad), expected);

    // An empty carshape name (names never read) is no carshape: no "cp_.tex".
    teams.fill("");
    EXPECT_FALSE(archive.AddMissingCockpitTextures(wad, teams));
    EXPECT_EQ(readWholeFile(wad), expected);
}

TEST(CarArchive, FailedRewriteLeavesTheOriginalAndNoTemporaryFile) {
    const std::vector<ArchiveEntryData> entries = {
        {"cars\\cp_ferrari.tex", pattern(40, 1)},
        {"cars\\car_ferrari_car1_lod_0.gp4", pattern(40, 60)},
        {"cars\\car_jordan_car1_lod_0.gp4", pattern(40, 120)},
    };
    TeamCarshapes teams = defaultTeamCarshapes();
    teams[0] = "Newer";
    struct Failure {
        const char* label;
        bool throwFileError;
        bool deleting;
    };
    for (Failure f :
         {Failure{"disk error in delete", true, true}, Failure{"disk error in add", true, false},
          Failure{"other error in add", false, false}}) {
        SCOPED_TRACE(f.label);
        TempDir dir;
        fs::path wad = dir / "cars.wad";
        writeArchive(wad, entries);
        const Bytes before = readWholeFile(wad);
        CarArchive archive;
        FakeDialogs dialogs;
        archive.BuildIndex(wad, 0, dialogs);
        // Chunks of 16 bytes with a hook that throws once 32 bytes are written, so each rewrite
        // fails on its third chunk, with a FileError or with another exception.
        RewriteSeam seam;
        seam.chunkSize = 16;
        seam.beforeChunk = [&](std::uint64_t written) {
            if (written >= 32) {
                if (f.throwFileError)
                    throw FileError("disk", "no space left");
                throw std::runtime_error("interrupted");
            }
        };
        archive.setRewriteSeam(seam);
        if (f.deleting)
            EXPECT_THROW(archive.DeleteCarshapeFiles(wad, "Jordan", dialogs), std::exception);
        else
            EXPECT_THROW(archive.AddMissingCockpitTextures(wad, teams), std::exception);
        // Whatever was thrown, the original stays, no temporary file is left and the index is
        // unchanged.
        EXPECT_EQ(readWholeFile(wad), before);
        EXPECT_EQ(filesIn(dir.path()), 1u);
        EXPECT_EQ(archive.CarshapeList(), (std::vector<std::string>{"Ferrari", "Jordan"}));
    }
}

// The rows the window and dump show: split at the semicolon, sorted without
// regard to case, repeated lines side by side.
TEST(CarArchive, MissingTextureRowsAreSortedIgnoringCase) {
    const std::vector<std::string> lines = {"cp_arrows.tex;arrows", "cp_Prost.tex;Prost",
                                            "shared.tex;Ferrari",   "cp_prost.tex;prost",
                                            "cp_arrows.tex;arrows", "loose.tex"};
    const std::vector<MissingTextureRow> expected = {
        {"cp_arrows.tex", "arrows"}, {"cp_arrows.tex", "arrows"}, {"cp_Prost.tex", "Prost"},
        {"cp_prost.tex", "prost"},   {"loose.tex", ""},           {"shared.tex", "Ferrari"}};
    // Lines equal but for case keep their input order, cp_Prost before cp_prost, and a line with
    // no semicolon gives an empty carshape.
    EXPECT_EQ(missingTextureRows(lines), expected);
    EXPECT_EQ(missingTextureLine(expected[2]), "cp_Prost.tex;Prost");
    // Turning a row back into a line adds the semicolon only when there is a carshape.
    EXPECT_EQ(missingTextureLine(expected[4]), "loose.tex");
}

// The kernel's copy and the buffered one write the same archive, whatever the
// chunk size, with every kept entry's data whole.
TEST(CarArchive, RewriteWritesTheSameBytesWithOrWithoutTheKernelsCopy) {
    // The empty entry is kept, so each copy method also meets a zero-length entry.
    const std::vector<ArchiveEntryData> entries = {
        {"cars\\cp_ferrari.tex", pattern(40, 1)},
        {"cars\\car_jordan_car1_lod_0.gp4", pattern(70, 120)},
        {"cars\\car_ferrari_car1_lod_0.gp4", pattern(50, 60)},
        {"cars\\empty.tex", {}},
    };
    std::vector<Bytes> results;
    for (bool kernel : {true, false})
        for (std::size_t chunk : {std::size_t{7}, std::size_t{1} << 20}) {
            SCOPED_TRACE(std::string(kernel ? "kernel" : "buffer") + " chunk " +
                         std::to_string(chunk));
            TempDir dir;
            fs::path wad = dir / "cars.wad";
            writeArchive(wad, entries);
            CarArchive archive;
            FakeDialogs dialogs;
            ASSERT_TRUE(archive.BuildIndex(wad, 0, dialogs));
            RewriteSeam seam;
            seam.chunkSize = chunk;
            seam.kernelCopy = kernel;
            archive.setRewriteSeam(seam);
            archive.DeleteCarshapeFiles(wad, "Jordan", dialogs);
            results.push_back(readWholeFile(wad));
            const Bytes& out = results.back();
            for (const Bytes& kept : {pattern(40, 1), pattern(50, 60)})
                EXPECT_NE(std::search(out.begin(), out.end(), kept.begin(), kept.end()), out.end());
            // Jordan's 70-byte model must be gone, while the kept 40- and 50-byte data are found
            // whole above.
            const Bytes gone = pattern(70, 120);
            EXPECT_EQ(std::search(out.begin(), out.end(), gone.begin(), gone.end()), out.end());
            EXPECT_EQ(filesIn(dir.path()), 1u);
        }
    for (const Bytes& r : results)
        EXPECT_EQ(r, results.front());
}
