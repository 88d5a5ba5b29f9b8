/*
 * Finds the game under Wine. Candidate prefixes come from the environment and from the Wine
 * managers' folders; a candidate is kept only when it holds a system.reg, and each real folder
 * counts once. Each prefix's system.reg is searched for the installation keys. Each record's
 * Windows path is then mapped into the prefix through its drive link, matching components without
 * regard to case, and the executable is looked for in the resulting folder. findWineGame chains
 * these steps and returns the first record that has an executable.
 */
#include "app/wine_prefixes.h"

#include "app/settings_store.h"
#include "app/text_encoding.h"
#include "app/wine_registry.h"
#include "io/ascii_case.h"

#include <algorithm>
#include <cstdlib>

namespace pitwright {

namespace {

// Far above the registry of a prefix with many programs (a few MB); a
// larger file is not read.
constexpr std::uint64_t kMaxRegistrySize = 256ull << 20;

// An unset variable and one set to empty both give "", which winePrefixes treats as absent.
std::string environmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool isDirectory(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

bool isFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

// A missing or unreadable folder gives an empty list, and an error partway through keeps what was
// already read. Sorting fixes the search order, which the directory's own order does not.
std::vector<fs::path> subfoldersByName(const fs::path& dir) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (isDirectory(it->path()))
            out.push_back(it->path());
    std::sort(out.begin(), out.end());
    return out;
}

// Simple case folding of the letters that have one: ASCII, Latin-1, Latin
// Extended-A, Greek and Cyrillic.
char32_t foldCase(char32_t c) {
    if (c >= 'A' && c <= 'Z')
        return c + 32;
    // Latin-1 capitals 0xC0 to 0xDE, skipping 0xD7.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return c + 32;
    if (c == 0x178)
        return 0xFF;
    // In these runs capitals and small letters alternate, so 0x100 becomes 0x101 and an odd small
    // letter stays as it is. 0x130 is left as it stands.
    if ((c >= 0x100 && c <= 0x137 && c != 0x130) || (c >= 0x14A && c <= 0x177))
        return c | 1; // capital even, small odd
    // Here the capitals are odd: 0x139 becomes 0x13A, and 0x13A stays.
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
        return (c & 1) ? c + 1 : c; // capital odd, small even
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2)
        return c + 32;
    if (c == 0x386)
        return 0x3AC;
    // 0x388 to 0x38A become 0x3AD to 0x3AF; below, 0x38E and 0x38F become 0x3CD and 0x3CE.
    if (c >= 0x388 && c <= 0x38A)
        return c + 37;
    if (c == 0x38C)
        return 0x3CC;
    if (c == 0x38E || c == 0x38F)
        return c + 63;
    if (c >= 0x410 && c <= 0x42F)
        return c + 32;
    if (c >= 0x400 && c <= 0x40F)
        return c + 80;
    return c;
}

// The entry of dir named name, an exact match first.
std::optional<std::string> findEntry(const fs::path& dir, std::string_view name) {
    std::error_code ec;
    // A name that exists as written is taken without listing the folder. Among entries that differ
    // only in case, the first one the listing yields wins.
    if (fs::exists(dir / std::string(name), ec))
        return std::string(name);
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string entry = it->path().filename().string();
        if (sameNameIgnoringCase(entry, name))
            return entry;
    }
    return std::nullopt;
}

// The components of a Windows path after its drive, "." dropped and ".."
// taken back as Windows does, never above the drive's root.
std::vector<std::string_view> pathComponents(std::string_view rest) {
    std::vector<std::string_view> parts;
    while (!rest.empty()) {
        const std::size_t cut = rest.find_first_of("\\/");
        std::string_view part = rest.substr(0, cut);
        // Without a further separator the whole rest is consumed, which ends the loop. For
        // example, "\Games\..\..\GP4\." gives just "GP4".
        rest.remove_prefix(cut == std::string_view::npos ? rest.size() : cut + 1);
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    return parts;
}

} // namespace

WineEnvironment currentWineEnvironment() {
    return {environmentValue("WINEPREFIX"), environmentValue("HOME")};
}

std::vector<fs::path> winePrefixes(const WineEnvironment& env) {
    std::vector<fs::path> candidates;
    if (!env.winePrefix.empty())
        candidates.emplace_back(env.winePrefix);
    if (!env.home.empty()) {
        const fs::path home = env.home;
        candidates.push_back(home / ".wine");
        for (const char* managed :
             {"Games", ".local/share/bottles/bottles",
              ".var/app/com.usebottles.bottles/data/bottles/bottles", ".PlayOnLinux/wineprefix"})
            for (fs::path& prefix : subfoldersByName(home / managed))
                candidates.push_back(std::move(prefix));
    }
    std::vector<fs::path> prefixes;
    std::vector<fs::path> seen;
    for (const fs::path& candidate : candidates) {
        if (!isFile(candidate / "system.reg"))
            continue;
        std::error_code ec;
        // Two candidates that reach the same folder through a link count once. The first is kept
        // under its own unresolved path. When resolving fails, the lexical form is compared
        // instead.
        fs::path real = fs::weakly_canonical(candidate, ec);
        if (ec)
            real = candidate.lexically_normal();
        if (std::find(seen.begin(), seen.end(), real) != seen.end())
            continue;
        seen.push_back(real);
        prefixes.push_back(candidate);
    }
    return prefixes;
}

bool sameNameIgnoringCase(std::string_view a, std::string_view b) {
    // Identical bytes match even when they are not valid UTF-8; otherwise both names must decode.
    if (a == b)
        return true;
    auto wideA = decodeUtf8(a);
    auto wideB = decodeUtf8(b);
    // Lengths are compared in code points, which is sound because foldCase maps each code point to
    // exactly one.
    if (!wideA || !wideB || wideA->size() != wideB->size())
        return false;
    for (std::size_t i = 0; i < wideA->size(); ++i)
        if (foldCase((*wideA)[i]) != foldCase((*wideB)[i]))
            return false;
    return true;
}

std::optional<PrefixPath> mapWindowsPath(const fs::path& prefix, std::string_view windowsPath) {
    if (windowsPath.size() < 2 || windowsPath[1] != ':')
        return std::nullopt;
    // Drive letters of either case map alike, so "c:" and "C:" both give dosdevices/c:.
    const char letter = toLowerAscii(windowsPath.substr(0, 1))[0];
    if (letter < 'a' || letter > 'z')
        return std::nullopt;
    fs::path root = prefix / "dosdevices" / (std::string(1, letter) + ":");
    if (!isDirectory(root)) {
        // Only C: has the drive_c fallback; any other letter without a dosdevices entry has no
        // mapping.
        if (letter != 'c')
            return std::nullopt;
        root = prefix / "drive_c";
    }
    // The drive's link resolved, so the folder reads as the prefix's own.
    std::error_code ec;
    // When resolving fails, the unresolved root is kept and the walk goes on from it.
    if (fs::path real = fs::canonical(root, ec); !ec)
        root = real;
    PrefixPath out{root, isDirectory(root)};
    for (std::string_view part : pathComponents(windowsPath.substr(2))) {
        // After the first missing component, exists stays false and every later component is
        // appended as written, with no more listing. For example, "C:\Games\GP4" with only
        // drive_c/games present gives drive_c/games/GP4 with exists false.
        if (out.exists) {
            if (auto entry = findEntry(out.path, part)) {
                out.path /= *entry;
                continue;
            }
            out.exists = false;
        }
        out.path /= std::string(part);
    }
    // A path whose last component is a file rather than a folder reports exists false.
    out.exists = out.exists && isDirectory(out.path);
    return out;
}

std::vector<WineGameRecord> readWineGameRecords(const fs::path& prefix, const std::string& exeName,
                                                std::vector<std::string>& problems) {
    const fs::path file = prefix / "system.reg";
    Bytes bytes;
    // An unreadable or oversized file adds the FileError's message and yields no records.
    try {
        bytes = readWholeFile(file, kMaxRegistrySize, "a Wine registry");
    } catch (const FileError& e) {
        problems.push_back(e.what());
        return {};
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::vector<WineGameRecord> records;
    // Both keys are tried, so one prefix can give two records, the Wow6432Node one first.
    for (const char* key : kInstallRecordKeys) {
        RegistryText found = findRegistryText(text, key, kInstallRecordValue);
        if (!found.problem.empty()) {
            std::string problem = displayName(file) + ": " + found.problem;
            // A file that is not a Wine registry gives the same problem for both keys; the repeat
            // is dropped.
            if (problems.empty() || problems.back() != problem)
                problems.push_back(problem);
        }
        if (!found.value)
            continue;
        WineGameRecord record;
        record.prefix = prefix;
        record.key = std::string("HKEY_LOCAL_MACHINE\\") + key;
        record.directory = *found.value;
        if (auto mapped = mapWindowsPath(prefix, record.directory)) {
            record.folder = mapped->path;
            record.folderExists = mapped->exists;
        }
        // The executable is looked for only in an existing folder, and it is kept only when
        // findNoCase's result is a regular file.
        if (record.folderExists && !exeName.empty())
            if (auto exe = findNoCase(record.folder, exeName); exe && isFile(*exe))
                record.executable = *exe;
        records.push_back(std::move(record));
    }
    return records;
}

std::optional<WineGameRecord> findWineGame(const std::vector<fs::path>& prefixes,
                                           const std::string& exeName) {
    std::vector<std::string> problems; // a damaged prefix is passed over
    for (const fs::path& prefix : prefixes)
        for (WineGameRecord& record : readWineGameRecords(prefix, exeName, problems))
            if (record.executable)
                return std::move(record);
    return std::nullopt;
}

} // namespace pitwright
