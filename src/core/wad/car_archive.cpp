/*
 * Keeps an index of a car archive's directory and changes the archive through it. adopt stores the
 * path, the directory, each entry's short name and the carshapes read from main-model names.
 * BuildIndex, reindex and each rewrite end in adopt, and FindEntry, readEntry, PatchEntryBytes and
 * CheckCarshapeTextures rely on the index matching the file on disk. DeleteCarshapeFiles and
 * AddMissingCockpitTextures read the directory afresh and plan a new layout as PlannedEntry
 * records. They then call the beforeRewrite hook, clear the read-only flag and hand the plan to
 * rewriteArchive before adopting the result.
 */
#include "wad/car_archive.h"

#include "app/text.h"
#include "model/defaults.h"
#include "preview/gp4_material_rules.h"
#include "preview/gp4_model.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace pitwright {

namespace {

bool endsWith(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

std::optional<std::size_t> findIn(const std::vector<std::string>& shortNames,
                                  std::string_view name) {
    for (std::size_t i = 0; i < shortNames.size(); ++i)
        if (equalsNoCase(shortNames[i], name))
            return i;
    return std::nullopt;
}

} // namespace

TextureNameReader gp4TextureNameReader() {
    return [](std::span<const std::uint8_t> model) { return readGp4TextureNames(model, "model"); };
}

// The carshape is used as given, so "ferrari" gives "cp_ferrari.tex"; lookups through findIn
// ignore case.
std::string cockpitTextureName(std::string_view carshape) {
    return std::string("cp_").append(carshape).append(".tex");
}

// The end test drops the tail's first character, but the cut removes the full head and tail
// lengths, so the carshape is whatever lies between those positions. A name no longer than head
// plus tail gives titleCase an empty name.
std::optional<std::string> carshapeOfShortName(const std::string& shortName) {
    // Any name ending in "car1_lod_0.gp4" counts; the carshape is then taken
    // by position, between the head and the tail.
    if (!endsWith(shortName, kMainModelTail.substr(1)))
        return std::nullopt;
    const std::size_t frame = kMainModelHead.size() + kMainModelTail.size();
    std::string name = shortName.size() > frame
                           ? shortName.substr(kMainModelHead.size(), shortName.size() - frame)
                           : "";
    return titleCase(name);
}

bool archiveExists(const fs::path& path) {
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

// The new vectors are built before any member changes, so a throw from a name conversion leaves
// the previous index whole. Carshapes keep directory order and duplicates.
void CarArchive::adopt(const fs::path& path, WadDirectory dir) {
    std::vector<std::string> shortNames;
    std::vector<std::string> carshapes;
    shortNames.reserve(dir.count());
    for (const WadName& raw : dir.rawNames) {
        shortNames.push_back(wadShortName(raw));
        if (auto carshape = carshapeOfShortName(shortNames.back()))
            carshapes.push_back(*carshape);
    }
    m_path = path;
    m_dir = std::move(dir);
    m_shortNames = std::move(shortNames);
    m_carshapes = std::move(carshapes);
    m_built = true;
}

// The missing-archive message appears only when settledCount is 1; on false the previous index
// stays.
bool CarArchive::BuildIndex(const fs::path& path, int settledCount, UserDialogs& dialogs) {
    if (!archiveExists(path)) {
        if (settledCount == 1)
            dialogs.showMessage(kMsgCarsWadMissing);
        return false;
    }
    adopt(path, readWadDirectory(path));
    return true;
}

std::optional<std::size_t> CarArchive::FindEntry(std::string_view name) const {
    return findIn(m_shortNames, name);
}

// Reads the file at the offset the index recorded, so the index must be current for the file.
Bytes CarArchive::readEntry(std::size_t index) const {
    if (index >= m_dir.count())
        throw FileError(displayName(m_path), "has no entry " + std::to_string(index));
    const WadEntry& e = m_dir.entries[index];
    return readFileRange(m_path, e.offset, e.size, "entry data");
}

void CarArchive::PatchEntryBytes(std::size_t index, std::uint64_t offsetInEntry,
                                 std::span<const std::uint8_t> bytes) const {
    if (index >= m_dir.count())
        throw FileError(displayName(m_path), "has no entry " + std::to_string(index));
    const WadEntry& e = m_dir.entries[index];
    // Written so that no subtraction wraps: offsetInEntry is checked against the size first. With
    // size 100, offset 90 and 20 bytes, 20 > 10 and nothing is written. The entry keeps its size,
    // so the directory and the index stay valid after the patch.
    if (offsetInEntry > e.size || bytes.size() > e.size - offsetInEntry)
        throw FileError(displayName(m_path), e.offset + offsetInEntry,
                        "a write of " + std::to_string(bytes.size()) + " bytes at " +
                            std::to_string(offsetInEntry) + " would leave entry \"" +
                            wadFullName(m_dir.rawNames[index]) + "\" (" + std::to_string(e.size) +
                            " bytes); nothing was written");
    clearReadOnly(m_path);
    patchFile(m_path, {Patch{e.offset + offsetInEntry, Bytes(bytes.begin(), bytes.end())}});
}

bool CarArchive::CheckCarshapeTextures(const fs::path& path, const TeamCarshapes& carshapes,
                                       const TextureNameReader& readTextureNames, int settledCount,
                                       UserDialogs& dialogs) {
    // Cleared first, so a missing archive or a throw leaves no stale list.
    m_missing.clear();
    if (!archiveExists(path)) {
        if (settledCount == 1)
            dialogs.showMessage(kMsgCarsWadMissing);
        return false;
    }
    std::vector<std::string> missing;
    for (const std::string& s : carshapes) {
        // Lookups go through the current index, not path's directory; path only has to exist. A
        // carshape without a main model is skipped, and without readTextureNames only its cockpit
        // texture is checked.
        auto model = FindEntry(toLowerAscii(mainModelName(s)));
        if (!model)
            continue;
        std::vector<std::string> textures;
        if (readTextureNames) {
            Bytes data = readEntry(*model);
            try {
                textures = readTextureNames(data);
            } catch (const FileError& e) {
                throw FileError(displayName(m_path), m_dir.entries[*model].offset,
                                "model \"" + m_shortNames[*model] + "\": " + e.problem());
            }
        }
        for (const std::string& texture : textures) {
            std::string t = textureFileName(texture, "tex");
            // The hi_ variant is checked only when the plain texture is missing; each record reads
            // "texture;carshape".
            if (!FindEntry(t)) {
                missing.push_back(t + ";" + s);
                if (!FindEntry("hi_" + t))
                    missing.push_back("hi_" + t + ";" + s);
            }
        }
        if (!FindEntry(cockpitTextureName(s)))
            missing.push_back(cockpitTextureName(s) + ";" + s);
    }
    m_missing = std::move(missing);
    // True asks the caller for the popup; it needs a settled count above 0, something missing and
    // MissingTexturePopup on.
    return settledCount > 0 && !m_missing.empty() && MissingTexturePopup;
}

bool CarArchive::DeleteCarshapeFiles(const fs::path& path, const std::string& carshape,
                                     UserDialogs& dialogs) {
    if (carshape.empty()) {
        // The pattern would be a lone "_", which matches nearly every entry.
        dialogs.showMessage(kMsgNoCarshapeChosen);
        return false;
    }
    if (!archiveExists(path))
        return false;
    WadDirectory dir = readWadDirectory(path);
    // A case-sensitive substring search of each short name for the lowercased carshape plus "_"; a
    // match anywhere in the name deletes the entry.
    const std::string pattern = toLowerAscii(carshape) + "_";
    std::vector<bool> deleted(dir.count());
    std::size_t k = 0;
    for (std::size_t i = 0; i < dir.count(); ++i)
        if (wadShortName(dir.rawNames[i]).find(pattern) != std::string::npos) {
            deleted[i] = true;
            ++k;
        }
    if (k > 0) {
        // Sorting the deleted entries' offsets lets each kept entry find the
        // sizes removed in front of it without a quadratic scan.
        std::vector<std::pair<std::uint64_t, std::uint64_t>> gone; // offset, size
        for (std::size_t i = 0; i < dir.count(); ++i)
            if (deleted[i])
                gone.emplace_back(dir.entries[i].offset, dir.entries[i].size);
        std::sort(gone.begin(), gone.end());
        std::vector<std::uint64_t> before(gone.size() + 1, 0);
        for (std::size_t j = 0; j < gone.size(); ++j)
            before[j + 1] = before[j] + gone[j].second;

        std::vector<PlannedEntry> plan;
        plan.reserve(dir.count() - k);
        for (std::size_t i = 0; i < dir.count(); ++i) {
            if (deleted[i])
                continue;
            const WadEntry& e = dir.entries[i];
            auto smaller = std::lower_bound(gone.begin(), gone.end(),
                                            std::pair<std::uint64_t, std::uint64_t>{e.offset, 0});
            // Each kept entry moves forward by the k removed directory entries plus the sizes of
            // the deleted entries before it. With deleted entries at 1000 (size 200) and 5000
            // (size 300), one at 3000 moves by 2*kWadEntrySize + 200, and one at 6000 by
            // 2*kWadEntrySize + 500. Its old offset stays as source.
            std::uint64_t removed = kWadEntrySize * k + before[smaller - gone.begin()];
            std::uint64_t offset = e.offset >= removed ? e.offset - removed : 0;
            plan.push_back({dir.rawNames[i], static_cast<std::uint32_t>(offset), e.size, e.offset});
        }
        if (beforeRewrite)
            beforeRewrite(path);
        clearReadOnly(path);
        rewriteArchive(path, plan, m_seam);
    }
    // Also reached when nothing matched: the index is reread and true returned without a rewrite.
    adopt(path, readWadDirectory(path));
    return true;
}

std::optional<std::vector<PlannedEntry>>
CarArchive::cockpitTexturePlan(const fs::path& path, const TeamCarshapes& carshapes) const {
    if (!archiveExists(path))
        return std::nullopt;
    WadDirectory dir = readWadDirectory(path);
    std::vector<std::string> shortNames;
    for (const WadName& raw : dir.rawNames)
        shortNames.push_back(wadShortName(raw));

    // Starts as the archive unchanged: every entry keeps its offset, with source equal to it.
    std::vector<PlannedEntry> plan;
    for (std::size_t i = 0; i < dir.count(); ++i)
        plan.push_back(
            {dir.rawNames[i], dir.entries[i].offset, dir.entries[i].size, dir.entries[i].offset});
    bool added = false;
    for (std::size_t t = 0; t < carshapes.size(); ++t) {
        const std::string& s = carshapes[t];
        // An empty name is no carshape: "cp_.tex" would belong to nobody.
        if (s.empty() || findIn(shortNames, cockpitTextureName(s)))
            continue;
        // The data comes from the cockpit texture of team t's default carshape already in the
        // archive; if there is no such texture, nothing is added.
        auto source = findIn(shortNames, cockpitTextureName(toLowerAscii(Defaults::Carshapes[t])));
        if (!source)
            continue;
        const std::string name = "cars\\" + cockpitTextureName(s);
        if (name.size() > kWadNameSize)
            throw FileError(displayName(path), "the entry name \"" + name + "\" is longer than " +
                                                   std::to_string(kWadNameSize) +
                                                   " bytes; nothing was written");
        PlannedEntry entry;
        entry.name = wadNameField(name);
        entry.size = plan[*source].size;
        entry.source = plan[*source].source;
        // The new data goes at the front of the data area: everything else
        // moves back by its size and one directory entry.
        std::uint64_t shift = std::uint64_t{entry.size} + kWadEntrySize;
        for (PlannedEntry& e : plan) {
            if (std::uint64_t{e.offset} + shift > std::numeric_limits<std::int32_t>::max())
                throw FileError(displayName(path),
                                "adding cockpit textures would make the archive larger than a "
                                "32-bit offset reaches; nothing was written");
            e.offset = static_cast<std::uint32_t>(e.offset + shift);
        }
        entry.offset = static_cast<std::uint32_t>(WadDirectory::directoryEnd(plan.size() + 1));
        plan.push_back(entry);
        // shortNames grows along with plan, so its indices still match plan's, and a second team
        // with the same carshape finds the new name and adds nothing.
        shortNames.push_back(wadShortName(entry.name));
        added = true;
    }
    if (!added)
        return std::nullopt;
    return plan;
}

bool CarArchive::AddMissingCockpitTextures(const fs::path& path, const TeamCarshapes& carshapes) {
    auto plan = cockpitTexturePlan(path, carshapes);
    if (!plan)
        return false;
    if (beforeRewrite)
        beforeRewrite(path);
    clearReadOnly(path);
    rewriteArchive(path, *plan, m_seam);
    adopt(path, readWadDirectory(path));
    return true;
}

void CarArchive::reindex(const fs::path& path) {
    adopt(path, readWadDirectory(path));
}

} // namespace pitwright
