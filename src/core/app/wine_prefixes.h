// Games installed under Wine: the prefixes Wine and the common Wine managers
// keep, the game's installation record in each prefix's registry, and the
// record's Windows path mapped into the prefix as Wine maps it. Nothing here
// writes to a prefix.
#pragma once

#include "io/file_io.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pitwright {

// Where the prefixes are looked for: $WINEPREFIX (empty when unset) and $HOME.
struct WineEnvironment {
    std::string winePrefix;
    std::string home;
};
WineEnvironment currentWineEnvironment();

// In search order, each once and only those holding a system.reg:
// $WINEPREFIX, ~/.wine, then by name each folder under ~/Games (Lutris),
// Bottles' bottles (the package's and the Flatpak's) and
// ~/.PlayOnLinux/wineprefix.
std::vector<fs::path> winePrefixes(const WineEnvironment& env);

// A Windows path ("C:\Program Files\GP4") inside a prefix: the drive through
// the prefix's dosdevices link (drive_c for C: when the link is missing),
// then each component matched without regard to case, as Wine matches it.
// When a component is missing, path is the folder as far as it was found
// with the rest as written, and exists is false. Empty for a path that names
// no drive the prefix has ("\\server\share", "GP4", "Q:\").
struct PrefixPath {
    fs::path path;
    bool exists = false;
};
std::optional<PrefixPath> mapWindowsPath(const fs::path& prefix, std::string_view windowsPath);

// Whether two file names are equal without regard to case: ASCII, Latin,
// Greek and Cyrillic letters fold as Wine folds them.
bool sameNameIgnoringCase(std::string_view a, std::string_view b);

// The game's installation record as one prefix holds it.
struct WineGameRecord {
    fs::path prefix;
    std::string key;       // where it was read, "HKEY_LOCAL_MACHINE\Software\..."
    std::string directory; // the record's Windows path, UTF-8
    fs::path folder;       // mapped into the prefix; empty when its drive is unknown
    bool folderExists = false;
    std::optional<fs::path> executable; // the game executable in folder
};

// The record's key under HKEY_LOCAL_MACHINE, as a 32-bit installer writes it
// in a 64-bit prefix, then as it stands in a 32-bit one.
inline constexpr const char* kInstallRecordKeys[] = {
    "Software\\Wow6432Node\\Infogrames\\Grand Prix 4\\1.00\\Install Dir",
    "Software\\Infogrames\\Grand Prix 4\\1.00\\Install Dir"};

// Every record of one prefix, with exeName looked for in its folder.
// problems receives a line naming the registry file for a file that cannot
// be read and a record that is damaged; the prefix is then passed over.
std::vector<WineGameRecord> readWineGameRecords(const fs::path& prefix, const std::string& exeName,
                                                std::vector<std::string>& problems);

// Prefix by prefix, the first record whose folder holds exeName.
std::optional<WineGameRecord> findWineGame(const std::vector<fs::path>& prefixes,
                                           const std::string& exeName);

} // namespace pitwright
