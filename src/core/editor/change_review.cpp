#include "editor/change_review.h"

#include "app/installation.h"
#include "game/exe_tables.h"
#include "game/import_apply.h"
#include "game/originals.h"
#include "game/state_file.h"
#include "game/team_images.h"
#include "game/tyre_brands.h"
#include "io/ascii_case.h"
#include "model/brand_rules.h"
#include "model/conversions.h"
#include "model/defaults.h"
#include "wad/car_archive.h"
#include "wad/tyre_positions.h"
#include "wad/wad_directory.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace pitwright {

namespace {

// Rows name a game file as a person knows it, without its folder.
std::string rowFile(const fs::path& path) {
    return path.filename().string();
}

// Overwrites each range of bytes; a range past the end is refused as the
// in-place patch would refuse it.
void applyInMemory(Bytes& file, const std::vector<Patch>& patches, const fs::path& path) {
    for (const Patch& p : patches) {
        if (p.offset + p.bytes.size() > file.size())
            throw FileError(displayName(path), "is too short for the bytes Apply All writes at " +
                                                   std::to_string(p.offset));
        std::memcpy(file.data() + p.offset, p.bytes.data(), p.bytes.size());
    }
}

// --- What Apply All writes, computed in memory ---------------------------

Bytes plannedExe(const Editor& e, const TeamSet& set, Bytes current) {
    const fs::path exe = e.exePath();
    std::vector<Patch> patches = exeTablePatches(set, e.layout, e.carshapeFields);
    patches.push_back({e.layout.offsets().perfTable, perfTableBytes(set)});
    if (long at = brandStringWriteOffset(e.layout); at >= 0) {
        const int brand = set.teams[1].TT;
        Patch p{static_cast<std::uint64_t>(at), {}};
        WriteFixedString(p.bytes, BrandStrings[brandInRange(1, brand) ? brand : 0],
                         kBrandStringWidth);
        patches.push_back(std::move(p));
    }
    applyInMemory(current, patches, exe);
    return current;
}

Bytes plannedState(const TeamSet& set, const fs::path& path, Bytes current) {
    std::vector<Patch> patches;
    for (int t = 0; t < kTeamCount; ++t) {
        const int brand = set.teams[t].TT;
        if (brand < 0 || brand > 1)
            continue; // team 1's McLaren brand has no code: its code stays
        Patch p{state_offsets::BrandCodes + 4u * t, {}};
        putU32(p.bytes, BrandCodes[brand]);
        patches.push_back(std::move(p));
    }
    std::vector<Patch> names = stateNamePatches(set, current);
    patches.insert(patches.end(), names.begin(), names.end());
    applyInMemory(current, patches, path);
    if (current.size() >= 4)
        storeU32(current.data() + current.size() - 4, stateChecksum(current));
    return current;
}

// The wheel records Apply All writes: as read unless the shown values changed.
TyrePositions plannedTyres(const Editor& e, const TeamSet& set) {
    TyrePositions tyres = e.tyres;
    std::array<double, 12> shownFromFile{};
    tyrePositionsFromStored(tyres.records, shownFromFile);
    if (shownFromFile != set.TP)
        tyrePositionsToStored(set.TP, tyres.records);
    return tyres;
}

struct AddedTexture {
    int team = 0;
    std::string name;   // "cars\cp_<carshape>.tex"
    std::string source; // the default carshape's cockpit texture it copies
    std::uint32_t size = 0;
};

// The cockpit textures the archive would gain: for each team whose carshape
// lacks one, a copy of its slot's default, once per name.
std::vector<AddedTexture> plannedTextures(const WadDirectory& dir, const TeamSet& set) {
    std::vector<std::string> shortNames;
    for (const WadName& raw : dir.rawNames)
        shortNames.push_back(wadShortName(raw));
    auto find = [&](const std::string& name) -> std::optional<std::size_t> {
        for (std::size_t i = 0; i < shortNames.size(); ++i)
            if (equalsNoCase(shortNames[i], name))
                return i;
        return std::nullopt;
    };
    std::vector<AddedTexture> added;
    const TeamCarshapes carshapes = teamCarshapes(set);
    for (int t = 0; t < kTeamCount; ++t) {
        const std::string& s = carshapes[t];
        if (s.empty() || find(cockpitTextureName(s)))
            continue;
        const std::string sourceName = cockpitTextureName(toLowerAscii(Defaults::Carshapes[t]));
        auto source = find(sourceName);
        if (!source)
            continue;
        const std::string name = "cars\\" + cockpitTextureName(s);
        added.push_back({t, name, sourceName, dir.entries[*source].size});
        shortNames.push_back(toLowerAscii(cockpitTextureName(s)));
    }
    return added;
}

// Which file's present picture each picture file receives once the
// recorded swaps are carried out; files that keep their own are left out.
std::vector<std::pair<int, int>> plannedPictureMoves(const TeamImages& images) {
    std::array<int, kImageSlotCount> holds = kFixedImageNames;
    for (const ImageSwap& swap : images.pending)
        for (const auto& [a, b] : slotExchanges(swap))
            std::swap(holds[a], holds[b]);
    std::vector<std::pair<int, int>> moves; // {from, to}
    for (int slot = 0; slot < kImageSlotCount; ++slot)
        if (holds[slot] != kFixedImageNames[slot])
            moves.emplace_back(holds[slot], kFixedImageNames[slot]);
    return moves;
}

// --- Rows ----------------------------------------------------------------

std::string pictureLabel(int name) {
    for (int slot = 0; slot < kImageSlotCount; ++slot)
        if (kFixedImageNames[slot] == name)
            return slot < kDriverCount
                       ? "Driver " + std::to_string(slot) + " portrait"
                       : "Team " + std::to_string(slot - kDriverCount) + " grid car picture";
    return "Picture";
}

void append(std::vector<ChangeRow>& to, std::vector<ChangeRow> rows) {
    to.insert(to.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
}

ExeLayout layoutOfBytes(const Bytes& exe, const std::string& file) {
    if (exe.size() <= kBuildByteOffset)
        throw FileError(file, "is too short to hold the build byte");
    return ExeLayout::fromBuildByte(exe[kBuildByteOffset]);
}

// The archive's rows: wheel positions from the in-place patches, entries
// the rewrite adds. The archive itself is never read whole.
void plannedArchiveRows(const Editor& e, const TeamSet& set, std::vector<ChangeRow>& rows) {
    const fs::path wad = e.wadPath();
    if (!archiveExists(wad))
        return;
    const std::string file = rowFile(wad);
    const WadDirectory dir = readWadDirectory(wad);
    if (auto mesh = findCollisionMesh(dir); mesh && e.tyres.meshOffset) {
        const WadEntry entry = dir.entries[*mesh];
        if (auto patches = tyrePositionPatches(wad, plannedTyres(e, set))) {
            const Bytes before = readFileRange(wad, entry.offset, entry.size, "collision mesh");
            Bytes after = before;
            for (const Patch& p : *patches) {
                if (p.offset < entry.offset ||
                    p.offset + p.bytes.size() > entry.offset + entry.size)
                    throw FileError(file, "the wheel positions lie outside the collision mesh");
                std::memcpy(after.data() + (p.offset - entry.offset), p.bytes.data(),
                            p.bytes.size());
            }
            append(rows, diffCollisionMesh(file, before, after));
        }
    }
    if (e.archive.hasIndex())
        for (const AddedTexture& t : plannedTextures(dir, set))
            rows.push_back(
                {file, "Cockpit texture for Team " + std::to_string(t.team) + "'s carshape",
                 "LMDSlot" + std::to_string(t.team), "",
                 t.name + " (a copy of " + t.source + ", " + std::to_string(t.size) + " bytes)",
                 ChangeKind::EntryAdded});
}

void plannedPictureRows(const Editor& e, std::vector<ChangeRow>& rows) {
    for (const auto& [from, to] : plannedPictureMoves(e.images))
        rows.push_back({gpiFileName(to), pictureLabel(to), "", "its own picture",
                        "the picture of " + gpiFileName(from), ChangeKind::Picture});
}

// --- Against the originals -----------------------------------------------

std::vector<ChangeRow> archiveRowsSinceOriginal(const fs::path& original, const fs::path& now) {
    const std::string file = rowFile(now);
    const WadDirectory was = readWadDirectory(original);
    const WadDirectory is = readWadDirectory(now);
    std::map<std::string, std::size_t> wasByName, isByName; // first entry of each name
    for (std::size_t i = 0; i < was.count(); ++i)
        wasByName.emplace(wadFullName(was.rawNames[i]), i);
    for (std::size_t i = 0; i < is.count(); ++i)
        isByName.emplace(wadFullName(is.rawNames[i]), i);
    std::vector<ChangeRow> rows;
    auto sizeText = [](std::uint32_t size) { return std::to_string(size) + " bytes"; };
    for (const auto& [name, i] : wasByName)
        if (!isByName.count(name))
            rows.push_back({file, "Entry " + name, "", sizeText(was.entries[i].size), "removed",
                            ChangeKind::EntryRemoved});
    for (const auto& [name, i] : isByName) {
        auto old = wasByName.find(name);
        if (old == wasByName.end()) {
            rows.push_back({file, "Entry " + name, "", "none", sizeText(is.entries[i].size),
                            ChangeKind::EntryAdded});
            continue;
        }
        const WadEntry a = was.entries[old->second], b = is.entries[i];
        if (a.size != b.size) {
            rows.push_back({file, "Entry " + name, "", sizeText(a.size), sizeText(b.size),
                            ChangeKind::EntryChanged});
            continue;
        }
        // Compared a block at a time, so memory stays small whatever the size.
        constexpr std::uint32_t kBlock = 1 << 20;
        bool differ = false;
        for (std::uint32_t at = 0; at < a.size && !differ; at += kBlock) {
            const std::size_t n = std::min(kBlock, a.size - at);
            differ = readFileRange(original, a.offset + at, n, "entry data") !=
                     readFileRange(now, b.offset + at, n, "entry data");
        }
        if (!differ)
            continue;
        const std::string shortName = wadShortName(is.rawNames[i]);
        if (shortName.size() >= 3 && shortName.ends_with(".ct") &&
            a.size >= kCollisionMeshMinSize) {
            append(rows, diffCollisionMesh(
                             file, readFileRange(original, a.offset, a.size, "collision mesh"),
                             readFileRange(now, b.offset, b.size, "collision mesh")));
        } else {
            rows.push_back({file, "Entry " + name, "", "its data as kept",
                            "other data of the same size", ChangeKind::EntryChanged});
        }
    }
    return rows;
}

std::vector<ChangeRow> pictureRowsSinceOriginal(const fs::path& picture,
                                                const std::vector<fs::path>& others) {
    const Bytes now = readWholeFile(picture, kMaxGpiFileSize, "a picture file");
    if (now == readWholeFile(originalOf(picture), kMaxGpiFileSize, "a picture file"))
        return {};
    std::string after = "a different picture";
    for (const fs::path& other : others) {
        if (other == picture)
            continue;
        if (readWholeFile(originalOf(other), kMaxGpiFileSize, "a picture file") == now) {
            after = "the picture of " + rowFile(other);
            break;
        }
    }
    const std::string name = rowFile(picture);
    const int number = std::atoi(name.c_str());
    return {{name, pictureLabel(number), "", "its own picture", after, ChangeKind::Picture}};
}

// Rows of one file together, files in the order they first appear.
void groupByFile(std::vector<ChangeRow>& rows) {
    std::vector<std::string> order;
    for (const ChangeRow& row : rows)
        if (std::find(order.begin(), order.end(), row.file) == order.end())
            order.push_back(row.file);
    std::stable_sort(rows.begin(), rows.end(), [&](const ChangeRow& a, const ChangeRow& b) {
        return std::find(order.begin(), order.end(), a.file) <
               std::find(order.begin(), order.end(), b.file);
    });
}

std::vector<fs::path> stampedFiles(const Editor& e) {
    std::vector<fs::path> files = {e.exePath(), e.statePath(), e.wadPath()};
    const fs::path images = gameImagesFolder(e.installation);
    for (int name : kFixedImageNames)
        files.push_back(resolveNoCase(images, gpiFileName(name)));
    return files;
}

} // namespace

std::vector<std::string> ChangeList::changedOutside() const {
    std::vector<std::string> files;
    for (const ChangeRow& row : rows)
        if (row.kind == ChangeKind::ChangedOutside)
            files.push_back(row.file);
    return files;
}

bool reviewBeforeApplyOn(const SettingsStore& settings) {
    return settings.integer(SettingsPlace::Program, "ReviewBeforeApply", 1) != 0;
}

void setReviewBeforeApply(SettingsStore& settings, bool on) {
    settings.writeInt(SettingsPlace::Program, "ReviewBeforeApply", on ? 1 : 0);
}

ChangeList plannedChanges(const Editor& e) {
    // What Apply All would refuse is no list of changes.
    checkApplyTargets(e);
    ChangeList list;
    list.rows = filesChangedOutside(e);
    const TeamSet set = withSlotTexts(e.set, e.slots);
    {
        const fs::path exe = e.exePath();
        const Bytes current = readWholeFile(exe);
        append(list.rows, diffGameFile(GameFileKind::Executable, rowFile(exe), current,
                                       plannedExe(e, set, current), e.layout));
    }
    if (auto state = findStateFile(e.installation)) {
        const Bytes current = readWholeFile(*state);
        append(list.rows, diffGameFile(GameFileKind::StateFile, rowFile(*state), current,
                                       plannedState(set, *state, current), e.layout));
    }
    plannedArchiveRows(e, set, list.rows);
    plannedPictureRows(e, list.rows);
    groupByFile(list.rows);
    return list;
}

ChangeList reviewChanges(Form& form) {
    Editor& e = form.editor();
    const TeamSet kept = e.set;
    struct PutBack {
        Editor& e;
        const TeamSet& kept;
        ~PutBack() { e.set = kept; }
    } putBack{e, kept};
    form.collect();
    return plannedChanges(e);
}

ChangeList changesSinceOriginals(const SettingsStore& settings,
                                 const GameInstallation& installation) {
    ChangeList list;
    const std::vector<fs::path> files = filesWithOriginals(settings, installation);
    const fs::path exe = gp4ExePath(settings, installation);
    const fs::path state = stateFilePath(installation);
    const fs::path wad = carsWadPath(settings, installation);
    std::vector<fs::path> pictures;
    for (const fs::path& f : files)
        if (f != exe && f != state && f != wad)
            pictures.push_back(f);
    for (const fs::path& file : files) {
        if (file == exe || file == state) {
            const Bytes now = readWholeFile(file);
            const Bytes was = readWholeFile(originalOf(file));
            const std::string name = rowFile(file);
            const GameFileKind kind =
                file == exe ? GameFileKind::Executable : GameFileKind::StateFile;
            const ExeLayout layout =
                kind == GameFileKind::Executable ? layoutOfBytes(now, name) : ExeLayout{};
            append(list.rows, diffGameFile(kind, name, was, now, layout));
        } else if (file == wad) {
            append(list.rows, archiveRowsSinceOriginal(originalOf(file), file));
        } else {
            append(list.rows, pictureRowsSinceOriginal(file, pictures));
        }
    }
    groupByFile(list.rows);
    return list;
}

void stampGameFiles(Editor& e) {
    e.fileStamps.clear();
    for (const fs::path& file : stampedFiles(e))
        e.fileStamps[file] = stampOf(file);
}

std::vector<ChangeRow> filesChangedOutside(const Editor& e) {
    std::vector<ChangeRow> rows;
    for (const auto& [file, stamp] : e.fileStamps) {
        const std::optional<FileStamp> now = stampOf(file);
        if (now != stamp)
            rows.push_back({rowFile(file), kChangedOutsideLabel, "", describeStamp(stamp),
                            describeStamp(now), ChangeKind::ChangedOutside});
    }
    return rows;
}

ApplyGate gateApply(Editor& e) {
    ChangeList list;
    try {
        list = plannedChanges(e);
    } catch (const FileError&) {
        return ApplyGate::Proceed; // Apply All's own checks report and refuse
    }
    const std::vector<std::string> outside = list.changedOutside();
    // Files another program changed are no write of ours: with nothing else
    // listed, Apply All would write the bytes they hold now.
    if (list.rows.size() == outside.size()) {
        e.dialogs.setStatus(kStatusNothingToApply);
        return ApplyGate::NothingToDo;
    }
    if (outside.empty())
        return ApplyGate::Proceed;
    std::string names;
    for (const std::string& name : outside)
        names += "\r\n" + name;
    const bool yes = e.dialogs.askYesCancel(
        "These game files were changed by another program since the import:" + names +
            "\r\nApply All would write over those changes. Write anyway?",
        "Apply All");
    return yes ? ApplyGate::Proceed : ApplyGate::Cancelled;
}

} // namespace pitwright
