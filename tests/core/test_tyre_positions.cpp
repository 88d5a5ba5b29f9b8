/*
 * Tests reading and writing the four wheel records of the collision mesh inside cars.wad.
 * ReadTyrePositions finds the mesh entry, keeps its offset and twelve floats in TyrePositions, and
 * shows them in the team set's TP fields; with no archive it uses defaults. WriteTyrePositions
 * puts the floats back at the wheel record offsets and must change no other byte. A write is
 * refused when the last read found no mesh, and after entries are deleted it finds the mesh at its
 * new place.
 */
#include "wad/tyre_positions.h"

#include "core/wad_fixtures.h"
#include "support/fake_dialogs.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace pitwright;
using namespace pitwright::test;

namespace {

// The defaults in the shown units: each float times 100, with the second and third value of every
// wheel exchanged. For example, 0.70, -0.23, 1.14 shows as 70, 114, -23.
const std::array<double, 12> kShownDefaults = {70, 114,  -23, -72, 114,  -23,
                                               70, -181, -23, -71, -181, -23};

std::array<float, 12> recordsOf(const TyrePositions& t) {
    // Copies the plain float array into a std::array, so whole sets compare with one equality.
    std::array<float, 12> out;
    std::copy(std::begin(t.records), std::end(t.records), out.begin());
    return out;
}

} // namespace

TEST(TyrePositions, ReadShowsTheDefaultsAsTheGameShipsThem) {
    TempDir dir;
    fs::path wad = dir / "cars.wad";
    writeArchive(wad, {{"cars\\car_collision_mesh.ct", collisionMeshBytes()}});
    TeamSet set;
    TyrePositions tyres;
    FakeDialogs dialogs;
    ReadTyrePositions(wad, set, tyres, dialogs);
    EXPECT_EQ(set.TP, kShownDefaults);
    EXPECT_EQ(recordsOf(tyres), kDefaultTyreRecords);
    // With a single entry, the mesh data starts right after the directory.
    EXPECT_EQ(tyres.meshOffset, WadDirectory::directoryEnd(1));
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST(TyrePositions, RoundTripWritesOnlyTheWheelRecordsWhereverTheMeshLies) {
    TempDir dir;
    fs::path wad = dir / "cars.wad";
    std::array<float, 12> start = {1.5f, 2.25f, -3.125f, 4, 5, 6, 7, 8, 9, 10, 11, -0.015f};
    Bytes mesh = collisionMeshBytes(start);
    mesh.resize(400, 0x5A); // a real mesh carries more after the wheels
    writeArchive(wad, {{"cars\\car_ferrari_car1_lod_0.gp4", pattern(100, 3)},
                       {"cars\\car_collision_mesh.ct", mesh},
                       {"cars\\cp_ferrari.tex", pattern(9, 7)}});
    const Bytes before = readWholeFile(wad);
    TeamSet set;
    TyrePositions tyres;
    FakeDialogs dialogs;
    ReadTyrePositions(wad, set, tyres, dialogs);
    EXPECT_EQ(recordsOf(tyres), start);
    EXPECT_EQ((std::array<double, 3>{set.TP[0], set.TP[1], set.TP[2]}),
              (std::array<double, 3>{150, -312, 225})); // a, c, b: Y column shows c

    // An unchanged write gives back the same bytes.
    ASSERT_TRUE(WriteTyrePositions(wad, tyres, dialogs));
    EXPECT_EQ(readWholeFile(wad), before);

    std::array<float, 12> changed = start;
    changed[0] = -9.5f;
    changed[11] = 0.75f;
    std::copy(changed.begin(), changed.end(), tyres.records);
    ASSERT_TRUE(WriteTyrePositions(wad, tyres, dialogs));
    Bytes expected = before;
    // The mesh follows the 100-byte gp4 entry. Each wheel record holds three 4-byte floats at its
    // own offset, and only those bytes may differ.
    const std::size_t meshAt = WadDirectory::directoryEnd(3) + 100;
    for (std::size_t w = 0; w < 4; ++w)
        for (std::size_t k = 0; k < 3; ++k)
            std::memcpy(&expected[meshAt + kWheelRecordOffsets[w] + 4 * k], &changed[3 * w + k], 4);
    EXPECT_EQ(readWholeFile(wad), expected);

    TyrePositions again;
    ReadTyrePositions(wad, set, again, dialogs);
    EXPECT_EQ(recordsOf(again), changed);
}

TEST(TyrePositions, TheFirstEntryEndingInLowerCaseCtIsTheMesh) {
    std::array<float, 12> wanted{};
    wanted.fill(0.5f);
    WadName zeroInside{};
    // The name field holds a zero byte between the c and the t.
    const char name[] = "cars\\wheels.c\0t";
    std::memcpy(zeroInside.data(), name, sizeof name);
    const std::int32_t end = static_cast<std::int32_t>(WadDirectory::directoryEnd(3));
    Bytes other = collisionMeshBytes(); // must not be chosen
    // The first entry ends in upper-case CT and is passed over. The second is taken despite the
    // zero byte inside its name, ahead of the third, whose name alone would also fit. So the match
    // is case-sensitive and the first match wins.
    Bytes archive = rawArchive(3,
                               {{wadNameField("cars\\UPPER.CT"), end, 204},
                                {zeroInside, end + 204, 204},
                                {wadNameField("cars\\car_collision_mesh.ct"), end, 204}},
                               other);
    Bytes meshBytes = collisionMeshBytes(wanted);
    archive.insert(archive.end(), meshBytes.begin(), meshBytes.end());

    TempDir dir;
    saveFileAtomically(dir / "cars.wad", archive);
    TeamSet set;
    TyrePositions tyres;
    FakeDialogs dialogs;
    ReadTyrePositions(dir / "cars.wad", set, tyres, dialogs);
    EXPECT_EQ(recordsOf(tyres), wanted);
    EXPECT_EQ(tyres.meshOffset, static_cast<std::uint32_t>(end + 204));
}

TEST(TyrePositions, WithoutAMeshNothingChangesAndNothingIsWritten) {
    TempDir dir;
    fs::path wad = dir / "cars.wad";
    // Only the extension's case differs from the usual name, so no mesh is found.
    writeArchive(wad, {{"cars\\car_collision_mesh.CT", collisionMeshBytes()}});
    const Bytes before = readWholeFile(wad);
    TeamSet set;
    // TP and the records are preset so the test sees that a read without a mesh leaves both alone,
    // yet clears the offset.
    set.TP.fill(5);
    TyrePositions tyres;
    tyres.records[0] = 0.25f;
    tyres.meshOffset = 1234;
    FakeDialogs dialogs;
    ReadTyrePositions(wad, set, tyres, dialogs);
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{kMsgNoCollisionMesh});
    EXPECT_EQ(set.TP[0], 5);
    EXPECT_EQ(tyres.records[0], 0.25f);
    EXPECT_FALSE(tyres.meshOffset);
    EXPECT_FALSE(WriteTyrePositions(wad, tyres, dialogs));
    EXPECT_EQ(readWholeFile(wad), before);
}

TEST(TyrePositions, MissingArchiveGivesDefaultsAndWritesNothing) {
    TempDir dir;
    TeamSet set;
    TyrePositions tyres;
    tyres.meshOffset = 1234;
    FakeDialogs dialogs;
    ReadTyrePositions(dir / "cars.wad", set, tyres, dialogs);
    EXPECT_EQ(set.TP, kShownDefaults);
    // The floats follow the shown fields, so they carry the fields' rounding.
    EXPECT_FLOAT_EQ(tyres.records[0], 0.70f);
    EXPECT_FLOAT_EQ(tyres.records[1], -0.23f);
    EXPECT_FLOAT_EQ(tyres.records[2], 1.14f);
    EXPECT_FALSE(tyres.meshOffset);
    EXPECT_EQ(dialogs.statuses, std::vector<std::string>{kStatusDefaultTyres});

    // The archive appearing later does not bring the defaults into it.
    writeArchive(dir / "cars.wad", {{"cars\\car_collision_mesh.ct", Bytes(204, 0)}});
    // The read found no archive, so the offset is empty and the write refuses even though the
    // archive now exists. The removed archive is refused too, and the two refusals leave these two
    // messages between them.
    EXPECT_FALSE(WriteTyrePositions(dir / "cars.wad", tyres, dialogs));
    fs::remove(dir / "cars.wad");
    EXPECT_FALSE(WriteTyrePositions(dir / "cars.wad", tyres, dialogs));
    EXPECT_EQ(dialogs.messages,
              (std::vector<std::string>{kMsgTyreWadMissing, kMsgTyresNotExported}));
}

TEST(TyrePositions, AShortMeshIsReportedByName) {
    TempDir dir;
    fs::path wad = dir / "cars.wad";
    // 200 bytes, four short of the 204-byte mesh used elsewhere, makes the read throw.
    writeArchive(wad, {{"cars\\car_collision_mesh.ct", Bytes(200, 0)}});
    TeamSet set;
    set.TP.fill(5);
    TyrePositions tyres;
    FakeDialogs dialogs;
    try {
        ReadTyrePositions(wad, set, tyres, dialogs);
        ADD_FAILURE() << "no error";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find("car_collision_mesh.ct"), std::string::npos);
    }
    // The throw comes before any shown field is touched.
    EXPECT_EQ(set.TP[0], 5);
}

TEST(TyrePositions, WriteAfterADeletionFindsTheMeshAtItsNewOffset) {
    TempDir dir;
    fs::path wad = dir / "cars.wad";
    writeArchive(wad, {{"cars\\car_ferrari_car1_lod_0.gp4", pattern(64, 1)},
                       {"cars\\car_collision_mesh.ct", collisionMeshBytes()},
                       {"cars\\cp_jordan.tex", pattern(8, 9)}});
    TeamSet set;
    TyrePositions tyres;
    FakeDialogs dialogs;
    ReadTyrePositions(wad, set, tyres, dialogs);
    CarArchive archive;
    // Removing the Ferrari entries moves the mesh forward by their size.
    ASSERT_TRUE(archive.DeleteCarshapeFiles(wad, "Ferrari", dialogs));

    tyres.records[4] = 0.125f;
    // The write looks the mesh up again rather than keeping the offset from the read. The result
    // therefore equals an archive built without the deleted entry.
    ASSERT_TRUE(WriteTyrePositions(wad, tyres, dialogs));
    std::array<float, 12> expected = kDefaultTyreRecords;
    expected[4] = 0.125f;
    EXPECT_EQ(readWholeFile(wad),
              buildArchive({{"cars\\car_collision_mesh.ct", collisionMeshBytes(expected)},
                            {"cars\\cp_jordan.tex", pattern(8, 9)}}));
}
