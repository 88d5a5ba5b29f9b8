#include "editor/change_review.h"

#include "app/installation.h"
#include "game/apply_plan.h"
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
#include <set>

namespace pitwright {

namespace {

// Rows name a game file as a person knows it, without its folder.
std::string rowFile(const fs::path& path) {
    return path.filename().string();
}

// --- What Apply All writes ----------------------------------------------

// Apply All's first steps on the editor's data, taken back when the list is
// done: the slots' carshapes into the team records, and the wheel records
// as Apply All writes them (as read unless the shown values changed).
class ApplyStaging {
public:
    explicit ApplyStaging(Editor& e) : m_e(e), m_set(e.set), m_tyres(e.tyres) {
        storeSlotTexts(e.slots, e.set);
        std::array<double, 12> shownFromFile{};
        tyrePositionsFromStored(e.tyres.records, shownFromFile);
        if (shownFromFile != e.set.TP)
            tyrePositionsToStored(e.set.TP, e.tyres.records);
    }
    ~ApplyStaging() {
        m_e.set = std::move(m_set);
        m_e.tyres = m_tyres;
    }
    ApplyStaging(const ApplyStaging&) = delete;
    ApplyStaging& operator=(const ApplyStaging&) = delete;

private:
    Editor& m_e;
    TeamSet m_set;
    TyrePositions m_tyres;
};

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
// the rewrite adds. The archive itself is never read whole: only its
// directory and the collision mesh entry.
void plannedArchiveRows(const Editor& e, std::vector<ChangeRow>& rows) {
    const fs::path wad = e.wadPath();
    if (!archiveExists(wad))
        return;
    const ArchivePlan plan = plannedArchiveChanges(e);
    if (plan.empty())
        return;
    const std::string file = rowFile(wad);
    // The directory as the plan read it: the mesh where it lies now, the
    // entries the archive holds now.
    const WadDirectory dir = readWadDirectory(wad);
    if (!plan.wheelPatches.empty()) {
        const auto meshEntry = findCollisionMesh(dir);
        if (!meshEntry)
            throw FileError(displayName(wad), "holds no collision mesh for the wheel positions");
        // Every wheel record lies in the mesh's first bytes: only those are read.
        const std::uint64_t mesh = dir.entries[*meshEntry].offset;
        const Bytes before = readFileRange(wad, mesh, kCollisionMeshMinSize, "collision mesh");
        Bytes after = before;
        for (const Patch& p : plan.wheelPatches) {
            if (p.offset < mesh || p.offset + p.bytes.size() > mesh + kCollisionMeshMinSize)
                throw FileError(displayName(wad),
                                "the wheel positions lie outside the collision mesh");
            std::memcpy(after.data() + (p.offset - mesh), p.bytes.data(), p.bytes.size());
        }
        append(rows, diffCollisionMesh(file, before, after));
    }
    // Without a state file Apply All stops before the cockpit textures.
    if (!plan.rewrite || !findStateFile(e.installation))
        return;
    std::set<std::string> present;
    for (const WadName& raw : dir.rawNames)
        present.insert(wadFullName(raw));
    const TeamCarshapes carshapes = teamCarshapes(e.set);
    for (const PlannedEntry& entry : *plan.rewrite) {
        const std::string name = wadFullName(entry.name);
        if (present.count(name))
            continue;
        // The team whose carshape the cockpit texture is for, and the entry
        // whose bytes it copies.
        std::string field, label = "Entry added";
        for (int t = 0; t < kTeamCount; ++t)
            if (!carshapes[t].empty() &&
                equalsNoCase(wadShortName(entry.name), cockpitTextureName(carshapes[t]))) {
                field = "LMDSlot" + std::to_string(t);
                label = "Cockpit texture for Team " + std::to_string(t) + "'s carshape";
                break;
            }
        std::string source;
        for (std::size_t i = 0; i < dir.count(); ++i)
            if (dir.entries[i].offset == entry.source && dir.entries[i].size == entry.size)
                source = "a copy of " + wadShortName(dir.rawNames[i]) + ", ";
        rows.push_back({file, label, field, "",
                        name + " (" + source + std::to_string(entry.size) + " bytes)",
                        ChangeKind::EntryAdded});
    }
}

void plannedPictureRows(const Editor& e, std::vector<ChangeRow>& rows) {
    // Without a state file Apply All stops before the pictures.
    if (!findStateFile(e.installation))
        return;
    for (const PictureMove& m : plannedPictureMoves(gameImagesFolder(e.installation), e.images))
        rows.push_back({rowFile(m.to), pictureLabel(std::atoi(rowFile(m.to).c_str())), "",
                        "its own picture", "the picture of " + rowFile(m.from),
                        ChangeKind::Picture});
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
        // Every wheel record lies in a mesh's first bytes: only those are read,
        // whatever size the directory gives the entry.
        if (shortName.size() >= 3 && shortName.ends_with(".ct") &&
            a.size >= kCollisionMeshMinSize) {
            std::vector<ChangeRow> wheels = diffCollisionMesh(
                file, readFileRange(original, a.offset, kCollisionMeshMinSize, "collision mesh"),
                readFileRange(now, b.offset, kCollisionMeshMinSize, "collision mesh"));
            if (!wheels.empty()) {
                append(rows, std::move(wheels));
                continue;
            }
        }
        rows.push_back({file, "Entry " + name, "", "its data as kept",
                        "other data of the same size", ChangeKind::EntryChanged});
    }
    return rows;
}

// A picture file with the digest of its kept original, taken once for all
// the comparisons.
struct KeptPicture {
    fs::path file;
    FileDigest original;
};

std::vector<ChangeRow> pictureRowsSinceOriginal(const KeptPicture& picture,
                                                const std::vector<KeptPicture>& all) {
    const Bytes now = readWholeFile(picture.file, kMaxGpiFileSize, "a picture file");
    const FileDigest digest{now.size(), sha256Hex(now)};
    if (digest == picture.original)
        return {};
    std::string after = "a different picture";
    for (const KeptPicture& other : all) {
        if (other.file != picture.file && other.original == digest) {
            after = "the picture of " + rowFile(other.file);
            break;
        }
    }
    const std::string name = rowFile(picture.file);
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

bool ChangeList::nothingToApply() const {
    return std::all_of(rows.begin(), rows.end(),
                       [](const ChangeRow& row) { return row.kind == ChangeKind::ChangedOutside; });
}

bool reviewBeforeApplyOn(const SettingsStore& settings) {
    return settings.integer(SettingsPlace::Program, "ReviewBeforeApply", 1) != 0;
}

void setReviewBeforeApply(SettingsStore& settings, bool on) {
    settings.writeInt(SettingsPlace::Program, "ReviewBeforeApply", on ? 1 : 0);
}

ChangeList plannedChanges(Editor& e) {
    // What Apply All would refuse to write is no list of changes. (Whether
    // the files take a write is Apply All's check: it probes by writing.)
    if (!e.layout.known())
        throw FileError(displayName(e.exePath()), "has not been imported yet");
    if (!e.layout.recognisedBuild())
        throw FileError(displayName(e.exePath()),
                        unknownBuildProblem(e.layout) + "; Apply All writes nothing to it");
    const ApplyStaging staging(e);
    ChangeList list;
    list.rows = filesChangedOutside(e);
    {
        const fs::path exe = e.exePath();
        const Bytes current = readWholeFile(exe);
        append(list.rows, diffGameFile(GameFileKind::Executable, rowFile(exe), current,
                                       plannedExeBytes(e, current), e.layout));
    }
    if (auto state = findStateFile(e.installation)) {
        const Bytes current = readWholeFile(*state);
        append(list.rows, diffGameFile(GameFileKind::StateFile, rowFile(*state), current,
                                       plannedStateBytes(e, current), e.layout));
    }
    plannedArchiveRows(e, list.rows);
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
    std::vector<KeptPicture> pictures;
    for (const fs::path& f : files)
        if (f != exe && f != state && f != wad)
            pictures.push_back({f, digestOfFile(originalOf(f))});
    std::size_t picture = 0;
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
            append(list.rows, pictureRowsSinceOriginal(pictures[picture++], pictures));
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
    // Without the state file or the archive Apply All's own steps run, to say
    // what they could not write.
    bool planned = findStateFile(e.installation) && archiveExists(e.wadPath());
    ChangeList list;
    if (planned) {
        try {
            list = plannedChanges(e);
        } catch (const FileError&) {
            planned = false; // Apply All's own checks report and refuse
        }
    }
    // Files another program changed are no write of ours: with nothing else
    // listed, Apply All would write the bytes they hold now.
    if (planned && list.nothingToApply()) {
        e.dialogs.setStatus(kStatusNothingToApply);
        return ApplyGate::NothingToDo;
    }
    // Asked whether or not the list could be made.
    std::string names;
    for (const ChangeRow& row : filesChangedOutside(e))
        names += "\r\n" + row.file;
    if (names.empty())
        return ApplyGate::Proceed;
    const bool yes = e.dialogs.askYesCancel(
        "These game files were changed by another program since the import:" + names +
            "\r\nApply All would write over those changes. Write anyway?",
        "Apply All");
    return yes ? ApplyGate::Proceed : ApplyGate::Cancelled;
}

} // namespace pitwright
