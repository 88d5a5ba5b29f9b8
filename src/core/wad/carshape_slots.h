// The carshape each team slot shows, chosen from the archive's carshapes with
// replacement of missing ones; the season order labels of the slots; the
// delete-carshape command and the change of the current car archive.
#pragma once

#include "app/installation.h"
#include "wad/car_archive.h"
#include "wad/tyre_positions.h"

#include <array>
#include <string>
#include <vector>

namespace pitwright {

inline constexpr const char* kMsgCarshapesReplacedHead =
    "Some carshapes were not found in the cars.wad.\rThey will be replaced by ";
inline constexpr const char* kMsgCarshapesReplacedTail = " carshape.";
inline constexpr const char* kMsgTooFewCarshapes =
    "Some carshapes were not found in the cars.wad.\rThe cars wad holds fewer than nine "
    "carshapes, so there is none to replace them with; their slots stay empty.";
inline constexpr const char* kMsgNotACarsWad =
    "Sorry but you didn't selected a cars wad.\r\nCurrent cars wad will be used.";
inline constexpr const char* kStatusTeamFilesDeleted = "All team files have been deleted";
// The carshape that stands in for a missing one: entry 8 of the CarshapeList.
inline constexpr std::size_t kReplacementCarshape = 8;

// What each team's slot list shows. A team record keeps its stored name
// (TeamRecord::Slot) while its slot shows a replacement; Apply All and team
// files take the slot's text.
struct CarshapeSlots {
    std::array<std::string, kTeamCount> text;
};

// Selects each team's carshape in its slot (case ignored) or, when the
// archive lacks it, CarshapeList entry 8; shows the replacement message once.
// Returns the number of teams replaced. Team records are not changed.
int SelectTeamCarshapes(const TeamSet& set, const std::vector<std::string>& carshapeList,
                        CarshapeSlots& slots, UserDialogs& dialogs);

// After the records' carshape names were read at import: as
// selectCarriedSlots, but nothing changes while team 0 has no name (the
// executable's names were not read).
void selectSlots(const TeamSet& set, const CarArchive& archive, CarshapeSlots& slots,
                 UserDialogs& dialogs);
// SelectTeamCarshapes on the archive's list, or, without an index, each slot
// shows its record's name. A team file that carries any carshape name takes
// this, whatever team 0's name is.
void selectCarriedSlots(const TeamSet& set, const CarArchive& archive, CarshapeSlots& slots,
                        UserDialogs& dialogs);

// Whether a slot may show name: the slots list the archive's carshapes only
// (exact spelling); without an index there is no list to check against.
bool slotOffers(const CarArchive& archive, const std::string& name);

// Apply All: each slot showing a text gives it to its team record.
void storeSlotTexts(const CarshapeSlots& slots, TeamSet& set);
// The set as a team file saves it: every team's carshape is what its slot shows.
TeamSet withSlotTexts(TeamSet set, const CarshapeSlots& slots);

// The teams' carshape names as their records hold them.
TeamCarshapes teamCarshapes(const TeamSet& set);

// The labels of the 11 slots for a season order choice (0 = "2001 Order" ..
// 3 = "2004 Order"); a choice outside 0..3 is taken as 0.
extern const std::array<const char*, 4> kYearOrderChoices; // "2001 Order" ..
extern const std::array<const char*, 13> kYearOrderTeams;
extern const std::array<std::array<int, kTeamCount>, 4> kYearOrder;
std::array<std::string, kTeamCount> yearOrderLabels(int year);

// The delete command: asks for confirmation, deletes the carshape's files,
// checks the textures, selects the slots again and reports. Returns true when
// the texture dialog should open (as CheckCarshapeTextures says).
struct DeleteOutcome {
    bool deleted = false;
    bool openTextureDialog = false;
};
DeleteOutcome deleteCarshapeFromArchive(CarArchive& archive, const fs::path& path,
                                        const std::string& carshape, const TeamSet& set,
                                        CarshapeSlots& slots,
                                        const TextureNameReader& readTextureNames, int settledCount,
                                        UserDialogs& dialogs);

// "Change Cars wad": asks for an archive; a file whose byte 4 is not 'c', or
// whose directory is damaged, is refused with a message and nothing changes.
// Otherwise stores CarsWadPath and re-reads the tyre positions, the index and
// the texture check, then selects the slots (skipped when team 0's carshape is
// empty). Returns true when a new archive was made current: the caller then
// reloads the preview's car, wheels and helmet.
struct ArchiveChange {
    bool changed = false;
    bool openTextureDialog = false;
};
ArchiveChange ChangeCarswad(SettingsStore& settings, const GameInstallation& installation,
                            CarArchive& archive, TyrePositions& tyres, TeamSet& set,
                            CarshapeSlots& slots, const TextureNameReader& readTextureNames,
                            int settledCount, UserDialogs& dialogs);

} // namespace pitwright
