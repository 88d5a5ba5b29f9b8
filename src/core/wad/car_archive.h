// The car archive (cars.wad): its index with short names and the carshapes
// found, lookups and bounded reads of entries, in-place patches inside an
// entry, the texture check, and the two rewrites (deleting a carshape's
// files, adding missing cockpit textures). The caller owns one CarArchive per
// editor; every operation takes the archive path as the settings give it now.
#pragma once

#include "app/user_dialogs.h"
#include "model/team_set.h"
#include "wad/archive_rewrite.h"
#include "wad/wad_directory.h"

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pitwright {

inline constexpr const char* kMsgCarsWadMissing =
    "Sorry but as the cars wad can't be found, car shapes won't be displayed";
inline constexpr const char* kMsgNoCarshapeChosen =
    "No carshape is chosen, so nothing was deleted from the cars wad.";

// The texture file names a model lists, in order, from the model's bytes.
using TextureNameReader = std::function<std::vector<std::string>(std::span<const std::uint8_t>)>;

// The editor's reader: the texture list of a .gp4 model.
TextureNameReader gp4TextureNameReader();

using TeamCarshapes = std::array<std::string, kTeamCount>;

class CarArchive {
public:
    // Rebuilds the index from the archive at path. When no file is there it
    // shows the missing-archive message (only while settledCount is 1), keeps
    // the previous index and returns false. A damaged directory throws
    // FileError and also keeps the previous index.
    bool BuildIndex(const fs::path& path, int settledCount, UserDialogs& dialogs);

    bool hasIndex() const { return m_built; }
    const fs::path& path() const { return m_path; }
    std::size_t count() const { return m_dir.count(); }
    const std::vector<WadEntry>& entries() const { return m_dir.entries; }
    const std::vector<WadName>& rawNames() const { return m_dir.rawNames; }
    const std::vector<std::string>& shortNames() const { return m_shortNames; }
    const std::vector<std::string>& CarshapeList() const { return m_carshapes; }
    const std::vector<std::string>& MissingTextureList() const { return m_missing; }

    // On while the missing-texture dialog may open by itself; Apply All
    // switches it off around its own check.
    bool MissingTexturePopup = true;

    // The first entry, in directory order, whose short name equals name
    // ignoring case.
    std::optional<std::size_t> FindEntry(std::string_view name) const;

    // The entry's bytes, read from the indexed archive and bounded by the
    // entry's size.
    Bytes readEntry(std::size_t index) const;

    // Overwrites bytes inside an entry in place; a range reaching outside the
    // entry is refused with FileError before anything is written.
    void PatchEntryBytes(std::size_t index, std::uint64_t offsetInEntry,
                         std::span<const std::uint8_t> bytes) const;

    // Rebuilds the MissingTextureList for the teams' carshape names (as the
    // team records hold them). Returns true when the missing-texture dialog
    // should open now: settledCount above 0, a non-empty list, popup on.
    bool CheckCarshapeTextures(const fs::path& path, const TeamCarshapes& carshapes,
                               const TextureNameReader& readTextureNames, int settledCount,
                               UserDialogs& dialogs);

    // Removes every entry whose short name contains the lower-cased carshape
    // followed by "_", rewrites the archive and rebuilds the index. An empty
    // name is refused with a message. Returns false when nothing was done.
    bool DeleteCarshapeFiles(const fs::path& path, const std::string& carshape,
                             UserDialogs& dialogs);

    // Gives every team whose "cp_" + carshape + ".tex" is missing a copy of
    // its slot's default cockpit texture, rewriting the archive once. Returns
    // true when the archive was rewritten.
    bool AddMissingCockpitTextures(const fs::path& path, const TeamCarshapes& carshapes);
    // The rewrite that adds those textures, or nothing when none is missing
    // (or the archive is not there); the archive is only read.
    std::optional<std::vector<PlannedEntry>>
    cockpitTexturePlan(const fs::path& path, const TeamCarshapes& carshapes) const;
    // Reads the archive's directory again after a change made elsewhere.
    void reindex(const fs::path& path);

    void setRewriteSeam(RewriteSeam seam) { m_seam = std::move(seam); }
    const RewriteSeam& rewriteSeam() const { return m_seam; }

    // Called with the archive's path just before a rewrite replaces it (the
    // editor keeps the original there); a throw stops the rewrite.
    std::function<void(const fs::path&)> beforeRewrite;

private:
    void adopt(const fs::path& path, WadDirectory dir);

    bool m_built = false;
    fs::path m_path;
    WadDirectory m_dir;
    std::vector<std::string> m_shortNames;
    std::vector<std::string> m_carshapes;
    std::vector<std::string> m_missing;
    RewriteSeam m_seam;
};

// A carshape's cockpit texture by short name ("cp_ferrari.tex"), spelled
// with the carshape as given; its main model is mainModelName's.
std::string cockpitTextureName(std::string_view carshape);
// The carshape a short name stands for when it names a main model
// ("car_ferrari_car1_lod_0.gp4" gives "Ferrari"), else nothing.
std::optional<std::string> carshapeOfShortName(const std::string& shortName);

// Whether a file exists at path (the archive operations do nothing without).
bool archiveExists(const fs::path& path);

} // namespace pitwright
