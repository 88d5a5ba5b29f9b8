/*
 * Tests how the ten-or-so team carshape slots are filled from a carshape list or a cars archive,
 * and how the slot texts get back into the team records. SelectTeamCarshapes matches each record's
 * name to the list's spelling regardless of case, shows entry 8 of the list for names it cannot
 * find, and reports that once per call. The records change only when storeSlotTexts or
 * withSlotTexts copies the slot texts over. selectSlots, carshape deletion and ChangeCarswad all
 * end in the same selection, after the archive's index and carshape list have been built or
 * rebuilt.
 */
#include "wad/carshape_slots.h"

#include "core/wad_fixtures.h"
#include "support/fake_dialogs.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

using namespace pitwright;
using namespace pitwright::test;

namespace {

// Archive names in lower case; their order fixes the list, so entry 8 is jaguar.
const std::vector<std::string> kTen = {"ferrari", "mclaren", "williams", "benetton", "bar",
                                       "jordan",  "arrows",  "sauber",   "jaguar",   "minardi"};

// Builds a cars archive of ten lod-0 carshapes plus a collision mesh, each carshape's bytes from
// pattern(5, i) with its own index.
std::vector<ArchiveEntryData> tenCarshapes() {
    std::vector<ArchiveEntryData> entries;
    for (std::size_t i = 0; i < kTen.size(); ++i)
        entries.push_back(
            {"cars\\car_" + kTen[i] + "_car1_lod_0.gp4", pattern(5, static_cast<std::uint8_t>(i))});
    // The collision mesh entry comes last; a test below replaces it through entries.back().
    entries.push_back({"cars\\car_collision_mesh.ct", collisionMeshBytes()});
    return entries;
}

// Only each team's Slot is set; every other field keeps its default.
TeamSet teamsOn(const std::array<const char*, kTeamCount>& names) {
    TeamSet set;
    for (std::size_t t = 0; t < names.size(); ++t)
        set.teams[t].Slot = names[t];
    return set;
}

// The list's ninth name is Jaguar, so this is the message for a missing name against the ten-name
// list.
const std::string kReplacedByJaguar =
    "Some carshapes were not found in the cars.wad.\rThey will be replaced by Jaguar carshape.";

} // namespace

// Two of the eleven names are unknown, so the call returns 2 but shows one message; "McLaren" and
// "minardi" match case-insensitively and take the list's spelling.
TEST(CarshapeSlots, MissingCarshapesShowEntryEightUntilApplyStoresIt) {
    std::vector<std::string> list = {"Ferrari", "Mclaren", "Williams", "Benetton", "Bar",
                                     "Jordan",  "Arrows",  "Sauber",   "Jaguar",   "Minardi"};
    TeamSet set = teamsOn({"Ferrari", "McLaren", "Williams", "Benetton", "Gone", "Jordan", "Arrows",
                           "Missing", "Jaguar", "minardi", "Ferrari"});
    CarshapeSlots slots;
    FakeDialogs dialogs;
    // The return value counts the replaced teams, here "Gone" and "Missing".
    EXPECT_EQ(SelectTeamCarshapes(set, list, slots, dialogs), 2);
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{kReplacedByJaguar});
    EXPECT_EQ(slots.text[1], "Mclaren");
    EXPECT_EQ(slots.text[4], "Jaguar");
    EXPECT_EQ(slots.text[7], "Jaguar");
    EXPECT_EQ(slots.text[9], "Minardi");
    // Until storeSlotTexts runs, the records keep their own names, so the unknown names are still
    // visible.
    EXPECT_EQ(set.teams[4].Slot, "Gone");
    EXPECT_EQ(teamCarshapes(set)[7], "Missing");

    // Copies the slot texts into the records, including the replacements and the list's spelling
    // for McLaren.
    storeSlotTexts(slots, set);
    EXPECT_EQ(set.teams[4].Slot, "Jaguar");
    EXPECT_EQ(set.teams[7].Slot, "Jaguar");
    EXPECT_EQ(set.teams[1].Slot, "Mclaren");

    dialogs.messages.clear();
    // Once the records hold list names, a second selection finds every team and shows no message.
    EXPECT_EQ(SelectTeamCarshapes(set, list, slots, dialogs), 0);
    EXPECT_TRUE(dialogs.messages.empty());
}

// With a one-name list there is no entry 8 to fall back on, so team 1's slot stays empty and a
// different message is shown.
TEST(CarshapeSlots, WithoutANinthCarshapeTheSlotStaysEmptyAndTheRecordKeepsItsName) {
    TeamSet set = teamsOn({"Ferrari", "Gone", "Ferrari", "Ferrari", "Ferrari", "Ferrari", "Ferrari",
                           "Ferrari", "Ferrari", "Ferrari", "Ferrari"});
    CarshapeSlots slots;
    FakeDialogs dialogs;
    EXPECT_EQ(SelectTeamCarshapes(set, {"Ferrari"}, slots, dialogs), 1);
    EXPECT_EQ(slots.text[1], "");
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{kMsgTooFewCarshapes});
    // An empty slot text is not stored, so the record keeps "Gone".
    storeSlotTexts(slots, set);
    EXPECT_EQ(set.teams[1].Slot, "Gone");
}

// selectSlots works before and after the archive has an index; only then does it match and replace
// names.
TEST(CarshapeSlots, SlotsFollowTheArchiveOrTheRecordsWithoutOne) {
    TempDir dir;
    writeArchive(dir / "cars.wad", tenCarshapes());
    const TeamSet set = teamsOn({"ferrari", "Gone", "Ferrari", "Ferrari", "Ferrari", "Ferrari",
                                 "Ferrari", "Ferrari", "Ferrari", "Ferrari", "Ferrari"});
    FakeDialogs dialogs;
    CarArchive archive;
    CarshapeSlots slots;

    // No index: the slots show the records' names, and any name goes.
    selectSlots(set, archive, slots, dialogs);
    EXPECT_EQ(slots.text[0], "ferrari");
    // Without an index nothing is checked: "ferrari" keeps its lower case and "Gone" is shown as
    // is.
    EXPECT_EQ(slots.text[1], "Gone");
    EXPECT_TRUE(slotOffers(archive, "Gone"));

    // Names not read: the slots keep what they showed.
    TeamSet unread = set;
    // An empty name for team 0 stands for names not yet read; selectSlots then leaves every slot
    // as it was.
    unread.teams[0].Slot.clear();
    selectSlots(unread, archive, slots, dialogs);
    EXPECT_EQ(slots.text[1], "Gone");

    // Once the index is built, the archive's list decides: "ferrari" becomes "Ferrari" and "Gone"
    // becomes entry 8, Jaguar.
    ASSERT_TRUE(archive.BuildIndex(dir / "cars.wad", 1, dialogs));
    selectSlots(set, archive, slots, dialogs);
    EXPECT_EQ(slots.text[0], "Ferrari");
    EXPECT_EQ(slots.text[1], "Jaguar");
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{kReplacedByJaguar});
    EXPECT_TRUE(slotOffers(archive, "Ferrari"));
    EXPECT_FALSE(slotOffers(archive, "ferrari")); // the list's spelling only
    EXPECT_FALSE(slotOffers(archive, "Gone"));

    // A team file takes what the slots show; the records keep their names.
    const TeamSet saved = withSlotTexts(set, slots);
    EXPECT_EQ(saved.teams[1].Slot, "Jaguar");
    EXPECT_EQ(saved.teams[0].Slot, "Ferrari");
    EXPECT_EQ(set.teams[1].Slot, "Gone");
}

// Index 0 to 3 each give a team order; 2 and 3 have only ten teams, so their last label is empty.
TEST(CarshapeSlots, YearOrderLabels) {
    using Labels = std::array<std::string, kTeamCount>;
    EXPECT_EQ(yearOrderLabels(0),
              (Labels{"Ferrari", "McLaren", "Williams", "Benetton", "Bar", "Jordan", "Arrows",
                      "Sauber", "Jaguar", "Minardi", "Prost"}));
    EXPECT_EQ(yearOrderLabels(1),
              (Labels{"Ferrari", "McLaren", "Williams", "Sauber", "Jordan", "Renault", "Bar",
                      "Jaguar", "Arrows", "Minardi", "Toyota"}));
    EXPECT_EQ(yearOrderLabels(2), (Labels{"Ferrari", "Williams", "McLaren", "Renault", "Sauber",
                                          "Jordan", "Jaguar", "Bar", "Minardi", "Toyota", ""}));
    EXPECT_EQ(yearOrderLabels(3), (Labels{"Ferrari", "Williams", "McLaren", "Renault", "Bar",
                                          "Sauber", "Jaguar", "Toyota", "Jordan", "Minardi", ""}));
    // 7, outside 0 to 3, gives the same labels as 0.
    EXPECT_EQ(yearOrderLabels(7), yearOrderLabels(0));
}

// Teams 4 and 7 both use Bar, so one deletion leaves two teams without a carshape.
TEST(CarshapeSlots, DeletingTheCarshapeOfTwoTeamsReplacesBothWithOneMessage) {
    TempDir dir;
    fs::path wad = dir / "cars.wad";
    writeArchive(wad, tenCarshapes());
    CarArchive archive;
    FakeDialogs dialogs;
    archive.BuildIndex(wad, 1, dialogs);
    TeamSet set = teamsOn({"Ferrari", "Mclaren", "Williams", "Benetton", "Bar", "Jordan", "Arrows",
                           "Bar", "Jaguar", "Minardi", "Ferrari"});
    CarshapeSlots slots;
    SelectTeamCarshapes(set, archive.CarshapeList(), slots, dialogs);
    const Bytes before = readWholeFile(wad);

    // Answering no to the warning leaves the archive byte for byte as it was.
    dialogs.yesAnswers = {false};
    EXPECT_FALSE(
        deleteCarshapeFromArchive(archive, wad, "Bar", set, slots, namesPerLine, 1, dialogs)
            .deleted);
    EXPECT_EQ(readWholeFile(wad), before);
    EXPECT_EQ(dialogs.questions,
              std::vector<std::string>{"Warning : All Bar files will be deleted immediately from "
                                       "current cars wad.\n\nAre you sure you want to delete this "
                                       "carshape ?"});

    // With the warning confirmed, Bar's entries go, the list shrinks from 10 to 9 and both Bar
    // slots are reselected.
    dialogs.yesAnswers = {true};
    DeleteOutcome outcome =
        deleteCarshapeFromArchive(archive, wad, "Bar", set, slots, namesPerLine, 1, dialogs);
    EXPECT_TRUE(outcome.deleted);
    EXPECT_TRUE(outcome.openTextureDialog); // no cockpit textures in this archive
    EXPECT_EQ(archive.CarshapeList().size(), 9u);
    // Entry 8 of the rebuilt list is Minardi now.
    const std::string replaced = "Some carshapes were not found in the cars.wad.\rThey will be "
                                 "replaced by Minardi carshape.";
    // The two replaced teams produce a single message, naming the new entry 8.
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{replaced});
    EXPECT_EQ(slots.text[4], "Minardi");
    EXPECT_EQ(slots.text[7], "Minardi");
    EXPECT_EQ(dialogs.statuses.back(), kStatusTeamFilesDeleted);
    // The records follow only after storeSlotTexts, as with any selection.
    storeSlotTexts(slots, set);
    EXPECT_EQ(set.teams[4].Slot, "Minardi");
    EXPECT_EQ(set.teams[7].Slot, "Minardi");
}

// Five picks fail in a row: cancel, an empty name, a text file, a 3-byte file and an archive whose
// directory runs past its end.
TEST(CarshapeSlots, ChangeCarswadRefusesAFileThatIsNoArchive) {
    TempDir dir;
    saveFileAtomically(dir / "notes.wad", textBytes("hello world"));
    // Passes the first-letter test but its directory runs past the end.
    Bytes damaged = rawArchive(50, {{wadNameField("cars\\x.tex"), 0, 0}}, {});
    saveFileAtomically(dir / "damaged.wad", damaged);
    saveFileAtomically(dir / "tiny.wad", Bytes{1, 0, 0});

    MemorySettingsStore settings;
    settings.writeString(SettingsPlace::Key, "CarsWadPath", (dir / "cars.wad").string());
    GameInstallation inst;
    CarArchive archive;
    TyrePositions tyres;
    TeamSet set;
    CarshapeSlots slots;
    FakeDialogs dialogs;
    // std::nullopt stands for a cancelled dialog; it and the empty name show no message, so only
    // three messages are expected.
    dialogs.fileAnswers = {std::nullopt, FileChoice{""}, FileChoice{(dir / "notes.wad").string()},
                           FileChoice{(dir / "tiny.wad").string()},
                           FileChoice{(dir / "damaged.wad").string()}};
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(
            ChangeCarswad(settings, inst, archive, tyres, set, slots, namesPerLine, 1, dialogs)
                .changed);
    // A refused file leaves the stored CarsWadPath and the archive's empty index as they were.
    EXPECT_EQ(settings.string(SettingsPlace::Key, "CarsWadPath", ""), (dir / "cars.wad").string());
    ASSERT_EQ(dialogs.messages.size(), 3u);
    EXPECT_EQ(dialogs.messages[0], kMsgNotACarsWad);
    EXPECT_EQ(dialogs.messages[1], kMsgNotACarsWad);
    EXPECT_NE(dialogs.messages[2].find("damaged.wad"), std::string::npos);
    EXPECT_FALSE(archive.hasIndex());

    const FileDialogRequest& request = dialogs.fileRequests.front();
    EXPECT_EQ(request.title, "Choose Cars wad");
    EXPECT_EQ(request.filter, "wad files|*.wad");
    EXPECT_EQ(request.proposedName, "cars.wad");
    // The dialog opens in the stored path's folder, with a trailing separator, and proposes
    // cars.wad.
    EXPECT_EQ(fs::path(request.startFolder), fs::path(dir.path().string() + "/"));
}

// A valid pick is stored, its tyre positions, list and missing-texture list are read, and the
// slots are reselected.
TEST(CarshapeSlots, ChangeCarswadMakesTheChosenArchiveCurrent) {
    TempDir dir;
    std::vector<ArchiveEntryData> entries = tenCarshapes();
    // Writes 0.5 into all twelve wheel floats of the collision mesh, so the tyre positions can be
    // seen to come from this archive.
    std::array<float, 12> wheels{};
    wheels.fill(0.5f);
    entries.back().bytes = collisionMeshBytes(wheels);
    writeArchive(dir / "other.wad", entries);

    MemorySettingsStore settings;
    GameInstallation inst;
    inst.gameFolder = dir.path().string();
    CarArchive archive;
    TyrePositions tyres;
    TeamSet set = teamsOn({"Ferrari", "Gone", "Williams", "Benetton", "Bar", "Jordan", "Arrows",
                           "Sauber", "Jaguar", "Minardi", "Ferrari"});
    CarshapeSlots slots;
    FakeDialogs dialogs;
    dialogs.fileAnswers = {FileChoice{(dir / "other.wad").string()}};
    ArchiveChange change =
        ChangeCarswad(settings, inst, archive, tyres, set, slots, namesPerLine, 0, dialogs);
    EXPECT_TRUE(change.changed);
    EXPECT_FALSE(change.openTextureDialog);
    // No CarsWadPath is stored, so the dialog starts in the game folder, without a trailing
    // separator.
    EXPECT_EQ(dialogs.fileRequests[0].startFolder, dir.path().string());
    EXPECT_EQ(settings.string(SettingsPlace::Key, "CarsWadPath", ""), (dir / "other.wad").string());
    EXPECT_EQ(tyres.records[0], 0.5f);
    EXPECT_EQ(archive.CarshapeList().size(), 10u);
    EXPECT_FALSE(archive.MissingTextureList().empty());
    // Team 1's "Gone" is not in other.wad, so it is shown as Jaguar with the usual message.
    EXPECT_EQ(slots.text[1], "Jaguar");
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{kReplacedByJaguar});

    // With no carshape name for team 0 the slots are left alone.
    set.teams[0].Slot.clear();
    slots = {};
    dialogs.fileAnswers = {FileChoice{(dir / "other.wad").string()}};
    EXPECT_TRUE(ChangeCarswad(settings, inst, archive, tyres, set, slots, namesPerLine, 0, dialogs)
                    .changed);
    EXPECT_EQ(slots.text[1], "");
}
