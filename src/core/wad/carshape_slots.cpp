/*
 * Chooses what each team's slot shows from the car archive's CarshapeList, putting list entry 8 in
 * place of names the archive lacks, and turns a season order choice into the slots' labels. The
 * delete command and the archive change both follow one order: first change or rewrite the archive
 * so its index is rebuilt, then run the texture check, and only then select the slots from the new
 * CarshapeList. Selecting the slots before the rebuild would offer carshapes that are gone. Team
 * records' Slot names are only read here, except in storeSlotTexts and withSlotTexts, which copy
 * the slot texts back.
 */
#include "wad/carshape_slots.h"

#include "app/text.h"

#include <algorithm>

namespace pitwright {

const std::array<const char*, 4> kYearOrderChoices = {"2001 Order", "2002 Order", "2003 Order",
                                                      "2004 Order"};

const std::array<const char*, 13> kYearOrderTeams = {
    "Ferrari", "McLaren", "Williams", "Benetton", "Bar",     "Jordan", "Arrows",
    "Sauber",  "Jaguar",  "Minardi",  "Prost",    "Renault", "Toyota"};

// 1-based indexes into kYearOrderTeams; 0 leaves the label empty.
const std::array<std::array<int, kTeamCount>, 4> kYearOrder = {{
    {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
    {1, 2, 3, 8, 6, 12, 5, 9, 7, 10, 13},
    {1, 3, 2, 12, 8, 6, 9, 5, 10, 13, 0},
    {1, 3, 2, 12, 5, 8, 9, 13, 6, 10, 0},
}};

// Each row entry picks a team name by its 1-based index. For example, year 1, slot 3 holds 8,
// which gives kYearOrderTeams[7], "Sauber". In years 2 and 3 the eleventh entry is 0, so the last
// label is empty.
std::array<std::string, kTeamCount> yearOrderLabels(int year) {
    const auto& row = kYearOrder[year >= 0 && year < 4 ? static_cast<std::size_t>(year) : 0];
    std::array<std::string, kTeamCount> labels;
    for (std::size_t t = 0; t < labels.size(); ++t)
        labels[t] = row[t] > 0 ? kYearOrderTeams[static_cast<std::size_t>(row[t] - 1)] : "";
    return labels;
}

int SelectTeamCarshapes(const TeamSet& set, const std::vector<std::string>& carshapeList,
                        CarshapeSlots& slots, UserDialogs& dialogs) {
    // Entry 8 exists only when the list holds at least nine carshapes. With fewer, a missing name
    // leaves its slot empty.
    const bool hasReplacement = carshapeList.size() > kReplacementCarshape;
    int replaced = 0;
    for (std::size_t t = 0; t < set.teams.size(); ++t) {
        const std::string& name = set.teams[t].Slot;
        // The match ignores case, but the slot takes the list's spelling. A record "ferrari"
        // therefore shows "Ferrari", which is the exact spelling slotOffers later compares
        // against.
        auto found = std::find_if(carshapeList.begin(), carshapeList.end(),
                                  [&](const std::string& c) { return equalsNoCase(c, name); });
        if (found != carshapeList.end()) {
            slots.text[t] = *found;
        } else {
            // A slot left empty still counts as replaced, so the too-few message is shown.
            slots.text[t] = hasReplacement ? carshapeList[kReplacementCarshape] : "";
            ++replaced;
        }
    }
    // Only one message is shown per call, however many teams were replaced.
    if (replaced > 0)
        dialogs.showMessage(hasReplacement
                                ? kMsgCarshapesReplacedHead + carshapeList[kReplacementCarshape] +
                                      kMsgCarshapesReplacedTail
                                : std::string(kMsgTooFewCarshapes));
    return replaced;
}

void selectSlots(const TeamSet& set, const CarArchive& archive, CarshapeSlots& slots,
                 UserDialogs& dialogs) {
    if (set.teams[0].Slot.empty())
        return; // names were not read: the slots keep what they showed
    selectCarriedSlots(set, archive, slots, dialogs);
}

void selectCarriedSlots(const TeamSet& set, const CarArchive& archive, CarshapeSlots& slots,
                        UserDialogs& dialogs) {
    // Without an index there is no list to check against. Each slot shows its record's name
    // unchecked, and no message appears.
    if (!archive.hasIndex()) {
        for (std::size_t t = 0; t < set.teams.size(); ++t)
            slots.text[t] = set.teams[t].Slot;
        return;
    }
    SelectTeamCarshapes(set, archive.CarshapeList(), slots, dialogs);
}

bool slotOffers(const CarArchive& archive, const std::string& name) {
    // Without an index any name is allowed. With one, the comparison is exact, so "ferrari" is
    // refused when the list holds "Ferrari".
    if (!archive.hasIndex())
        return true;
    const auto& list = archive.CarshapeList();
    return std::find(list.begin(), list.end(), name) != list.end();
}

void storeSlotTexts(const CarshapeSlots& slots, TeamSet& set) {
    // Empty slots are skipped. A slot emptied for lack of a replacement therefore keeps the
    // record's stored name instead of erasing it.
    for (std::size_t t = 0; t < set.teams.size(); ++t)
        if (!slots.text[t].empty())
            set.teams[t].Slot = slots.text[t];
}

// The set is taken by value, so the caller's records stay as they were and only the copy carries
// the slot texts.
TeamSet withSlotTexts(TeamSet set, const CarshapeSlots& slots) {
    storeSlotTexts(slots, set);
    return set;
}

TeamCarshapes teamCarshapes(const TeamSet& set) {
    TeamCarshapes names;
    for (std::size_t t = 0; t < set.teams.size(); ++t)
        names[t] = set.teams[t].Slot;
    return names;
}

DeleteOutcome deleteCarshapeFromArchive(CarArchive& archive, const fs::path& path,
                                        const std::string& carshape, const TeamSet& set,
                                        CarshapeSlots& slots,
                                        const TextureNameReader& readTextureNames, int settledCount,
                                        UserDialogs& dialogs) {
    // Both flags start false, so every early return reports that nothing was deleted.
    DeleteOutcome outcome;
    // No carshape chosen: refuse before asking about deleting "All  files".
    if (carshape.empty()) {
        dialogs.showMessage(kMsgNoCarshapeChosen);
        return outcome;
    }
    if (!dialogs.askYesCancel("Warning : All " + carshape +
                              " files will be deleted immediately from current cars wad.\n\n"
                              "Are you sure you want to delete this carshape ?"))
        return outcome;
    if (!archive.DeleteCarshapeFiles(path, carshape, dialogs))
        return outcome;
    outcome.deleted = true;
    // The texture check uses the records' names, not what the slots show.
    outcome.openTextureDialog = archive.CheckCarshapeTextures(
        path, teamCarshapes(set), readTextureNames, settledCount, dialogs);
    // DeleteCarshapeFiles has already rebuilt the index. Teams that used the deleted carshape now
    // fall to entry 8 or to an empty slot.
    SelectTeamCarshapes(set, archive.CarshapeList(), slots, dialogs);
    dialogs.setStatus(kStatusTeamFilesDeleted);
    return outcome;
}

namespace {

// The byte at offset 4 is the first character of the first entry's name.
bool looksLikeCarsWad(const fs::path& path) {
    try {
        // The size test guarantees that byte 4 exists. Any read failure counts as not being a cars
        // wad, never as an error.
        return fileSizeOf(path) > 4 && readFileRange(path, 4, 1, "first name")[0] == 'c';
    } catch (const FileError&) {
        return false;
    }
}

} // namespace

ArchiveChange ChangeCarswad(SettingsStore& settings, const GameInstallation& installation,
                            CarArchive& archive, TyrePositions& tyres, TeamSet& set,
                            CarshapeSlots& slots, const TextureNameReader& readTextureNames,
                            int settledCount, UserDialogs& dialogs) {
    ArchiveChange change;
    auto stored = settings.readString(SettingsPlace::Key, "CarsWadPath");
    FileDialogRequest request;
    request.title = "Choose Cars wad";
    request.filter = "wad files|*.wad";
    request.startFolder = stored ? folderPart(*stored) : installation.gameFolder;
    request.proposedName = stored ? fileNamePart(*stored) : "cars.wad";
    auto choice = dialogs.chooseOpenFile(request);
    if (!choice || choice->path.empty())
        return change;

    const fs::path chosen = choice->path;
    if (!looksLikeCarsWad(chosen)) {
        dialogs.showMessage(kMsgNotACarsWad);
        return change;
    }
    try {
        // The directory read here is thrown away. Only whether it throws matters, and that happens
        // before the setting is touched.
        readWadDirectory(chosen);
    } catch (const FileError& e) {
        // A damaged directory would fail every later use of the setting.
        dialogs.showMessage(std::string(e.what()) + "\r\nCurrent cars wad will be used.");
        return change;
    }
    settings.writeString(SettingsPlace::Key, "CarsWadPath", choice->path);
    change.changed = true;

    // The path is read back through the settings, so the reads below use the archive path as the
    // settings now give it.
    const fs::path path = carsWadPath(settings, installation);
    ReadTyrePositions(path, set, tyres, dialogs);
    // The result is ignored. If no file is found, the previous index stays and the texture check
    // still runs on the path.
    archive.BuildIndex(path, settledCount, dialogs);
    change.openTextureDialog = archive.CheckCarshapeTextures(
        path, teamCarshapes(set), readTextureNames, settledCount, dialogs);
    // An empty name for team 0 means the records' names were not read, so the slots are left as
    // they are.
    if (!set.teams[0].Slot.empty())
        SelectTeamCarshapes(set, archive.CarshapeList(), slots, dialogs);
    return change;
}

} // namespace pitwright
