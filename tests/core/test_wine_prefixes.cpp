// Games installed under Wine: the registry text as Wine writes it, damaged
// registries passed over for the next prefix, Windows paths mapped through a
// prefix's drives, and find-game listing what discovery sees.
#include "app/game_override_store.h"
#include "app/installation.h"
#include "app/wine_prefixes.h"
#include "app/wine_registry.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <fstream>

using namespace pitwright;
using namespace pitwright::test;

#ifdef _WIN32
// Wine prefixes live on the Unix side; a Windows build never searches them.
TEST(WinePrefixes, AreALinuxMatter) {
    // With nothing to test on Windows, the test reports itself skipped rather than passed.
    GTEST_SKIP() << "Wine prefixes are searched only where Wine runs programs";
}
#else

namespace {

// The header line Wine writes at the top of system.reg; several cases drop it or damage it.
const std::string kHead =
    "WINE REGISTRY Version 2\n;; All keys relative to REGISTRY\\\\Machine\n\n";
// Every backslash is doubled, as Wine escapes it in its text. This is the 32-bit view a 64-bit
// prefix keeps under Wow6432Node.
const std::string kKey32 =
    "Software\\\\Wow6432Node\\\\Infogrames\\\\Grand Prix 4\\\\1.00\\\\Install Dir";
// The same key without Wow6432Node, as a 32-bit prefix holds it.
const std::string kKeyNative = "Software\\\\Infogrames\\\\Grand Prix 4\\\\1.00\\\\Install Dir";

// A section as Wine writes it: the key, its time stamp, the values.
std::string section(const std::string& key, const std::string& values) {
    // The numbers on the key line and the #time line only shape the section like Wine's.
    return "[" + key + "] 1797139105\n#time=1dd8ad7ad9a11c4\n" + values + "\n\n";
}

std::string record(const std::string& key, const std::string& escapedDirectory) {
    // The directory is passed already escaped, so each backslash must appear doubled in the
    // argument.
    return section(key, "\"Directory\"=\"" + escapedDirectory + "\"");
}

void writeFile(const fs::path& p, const std::string& text) {
    // Creates any missing parent folders, so a test can place a file anywhere under its temporary
    // folder in one call.
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// A prefix laid out as Wine lays one out: drive_c and the c: and z: links,
// here also d: to a folder outside it.
void makePrefix(const fs::path& prefix, const std::string& systemReg) {
    fs::create_directories(prefix / "drive_c");
    fs::create_directories(prefix / "dosdevices");
    // disk_d sits beside the prefix, so two prefixes in one temporary folder share it.
    fs::create_directories(prefix.parent_path() / "disk_d");
    // The links are relative to dosdevices. ../drive_c is the prefix's own drive_c, ../../disk_d
    // is the folder beside the prefix, and z: points at the root.
    fs::create_directory_symlink("../drive_c", prefix / "dosdevices/c:");
    fs::create_directory_symlink("../../disk_d", prefix / "dosdevices/d:");
    fs::create_directory_symlink("/", prefix / "dosdevices/z:");
    writeFile(prefix / "system.reg", systemReg);
}

struct RegistryCase {
    const char* name;
    std::string systemReg;
    std::string gameFile; // what the first prefix holds, from the test's folder
    const char* found;    // the folder discovery finds; nullptr: the second prefix's game
    bool problem;         // whether the first registry is reported as damaged
};

std::string binaryGarbage() {
    // A fixed pattern of 4096 bytes, the same on every run, with no header line.
    std::string bytes;
    for (int i = 0; i < 4096; ++i)
        bytes.push_back(char((i * 37 + 11) & 0xFF));
    return bytes;
}

std::string withCrlf(const std::string& text) {
    std::string out;
    // Turns each line feed into a carriage return followed by a line feed.
    for (char c : text)
        out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
}

std::vector<RegistryCase> registryCases() {
    // A Directory value under an unrelated key; one case places it before the game's record, and
    // it must not be taken for it.
    const std::string other = section("Software\\\\Wow6432Node\\\\Microsoft\\\\Games",
                                      "\"Directory\"=\"C:\\\\Games\\\\GP4\"");
    // The file each case puts into the first prefix unless it names another.
    const std::string games = "first/drive_c/Games/GP4/GP4.exe";
    // Wine writes characters beyond ASCII as \x escapes of UTF-16 units. The pair at the end of
    // the third case forms one character, and its capital É must match the folder's small é. A
    // missing value, a folder gone or without the executable, an unknown drive, a network path,
    // and a key cut inside its name are just not found. None of these reports a problem.
    return {
        {"32-bit prefix", kHead + "#arch=win32\n\n" + record(kKeyNative, "C:\\\\Games\\\\GP4"),
         games, "first/drive_c/Games/GP4", false},
        {"64-bit prefix, the 32-bit view, names in another case",
         kHead + "#arch=win64\n\n" + other +
             record(kKey32, "C:\\\\PROGRAM FILES\\\\infogrames\\\\gp4"),
         "first/drive_c/Program Files/Infogrames/GP4/gp4.EXE",
         "first/drive_c/Program Files/Infogrames/GP4", false},
        {"characters beyond ASCII, letters folded",
         kHead +
             record(kKey32, "C:\\\\Spiele\\\\Gro\\x00dfer Preis 4\\\\\\x00c9curie \\xd83c\\xdfc1"),
         "first/drive_c/Spiele/Großer Preis 4/écurie 🏁/GP4.exe",
         "first/drive_c/Spiele/Großer Preis 4/écurie 🏁", false},
        {"key and value names in another case",
         kHead +
             section("SOFTWARE\\\\wow6432node\\\\INFOGRAMES\\\\Grand Prix 4\\\\1.00\\\\install dir",
                     "\"Version\"=\"1.00\"\n\"DIRECTORY\"=\"C:\\\\Games\\\\GP4\""),
         games, "first/drive_c/Games/GP4", false},
        {"a Directory with a trailing backslash", kHead + record(kKey32, "C:\\\\Games\\\\GP4\\\\"),
         games, "first/drive_c/Games/GP4", false},
        {"slashes, dots and a drive letter in lower case",
         kHead + record(kKey32, "c:/Games/./Old/../GP4//"), games, "first/drive_c/Games/GP4",
         false},
        {"a drive other than C:", kHead + record(kKey32, "D:\\\\Racing\\\\GP4"),
         "disk_d/Racing/GP4/GP4.exe", "disk_d/Racing/GP4", false},
        {"line ends of another system", withCrlf(kHead + record(kKey32, "C:\\\\Games\\\\GP4")),
         games, "first/drive_c/Games/GP4", false},
        {"the value missing", kHead + section(kKey32, "\"Version\"=\"1.00\""), games, nullptr,
         false},
        {"a record naming a folder that is gone", kHead + record(kKey32, "C:\\\\Games\\\\Gone"),
         games, nullptr, false},
        {"a folder without the executable", kHead + record(kKey32, "C:\\\\Games\\\\GP4"),
         "first/drive_c/Games/GP4/readme.txt", nullptr, false},
        {"a drive the prefix does not have", kHead + record(kKey32, "Q:\\\\GP4"), games, nullptr,
         false},
        {"a network path", kHead + record(kKey32, "\\\\\\\\server\\\\GP4"), games, nullptr, false},
        {"binary garbage", binaryGarbage(), games, nullptr, true},
        {"no header line", record(kKey32, "C:\\\\Games\\\\GP4"), games, nullptr, true},
        {"cut inside the key's name", kHead + "[Software\\\\Wow6432Node\\\\Infogr", games, nullptr,
         false},
        {"cut inside the value", kHead + "[" + kKey32 + "] 1\n#time=1\n\"Directory\"=\"C:\\\\Gam",
         games, nullptr, true},
        {"cut inside an escape", kHead + "[" + kKey32 + "] 1\n\"Directory\"=\"C:\\", games, nullptr,
         true},
        {"an unterminated value",
         kHead + section(kKey32, "\"Directory\"=\"C:\\\\Games\\\\GP4") +
             record(kKeyNative, "C:\\\\Games\\\\Other"),
         games, nullptr, true},
        {"text after the value", kHead + record(kKey32, "C:\\\\Games\\\\GP4\" junk \""), games,
         nullptr, true},
        {"a value that is not text",
         kHead + section(kKey32, "\"Directory\"=str(2):\"C:\\\\Games\\\\GP4\""), games, nullptr,
         true},
        {"a broken character", kHead + record(kKey32, "C:\\\\Games\\\\GP4\\xd800"), games, nullptr,
         true},
    };
}

} // namespace

// Every case has a valid second prefix to fall back to, so a game is always found, and the case
// decides only which one.
TEST(WinePrefixes, EachRegistryIsReadOrPassedOverForTheNextPrefix) {
    for (const RegistryCase& c : registryCases()) {
        SCOPED_TRACE(c.name);
        TempDir tmp;
        makePrefix(tmp / "first", c.systemReg);
        writeFile(tmp / c.gameFile, "x");
        makePrefix(tmp / "second", kHead + record(kKey32, "C:\\\\Fallback\\\\GP4"));
        writeFile(tmp / "second/drive_c/Fallback/GP4/GP4.exe", "x");

        MemorySettingsStore settings;
        settings.setWinePrefixes({tmp / "first", tmp / "second"});
        GameInstallation inst;
        FindGameInstallation(settings, inst);
        EXPECT_TRUE(inst.gameFound);
        const fs::path expected = tmp / (c.found ? c.found : "second/drive_c/Fallback/GP4");
        // The found folder must equal the canonical form of the expected path, with its links
        // resolved.
        EXPECT_EQ(fs::path(inst.gameFolder), fs::weakly_canonical(expected));
        EXPECT_FALSE(settings.readInstallDir()) << "a game under Wine is stored nowhere";

        std::vector<std::string> problems;
        // Reading the first prefix alone shows whether its registry was reported as damaged,
        // whichever game discovery picked.
        readWineGameRecords(tmp / "first", "GP4.exe", problems);
        EXPECT_EQ(!problems.empty(), c.problem);
        for (const std::string& p : problems)
            EXPECT_EQ(p.rfind((tmp / "first/system.reg").string() + ": ", 0), 0u) << p;
    }
}

TEST(WinePrefixes, RegistryTextReportsWhatIsWrong) {
    // The key is passed with single backslashes, as Windows names it, while the file holds them
    // doubled.
    const std::string key = "Software\\Wow6432Node\\Infogrames\\Grand Prix 4\\1.00\\Install Dir";
    RegistryText cut =
        findRegistryText(kHead + "[" + kKey32 + "]\n\"Directory\"=\"C:\\\\G", key, "Directory");
    EXPECT_FALSE(cut.value);
    EXPECT_EQ(cut.problem, "the value \"Directory\" of [" + key + "] is cut off or not terminated");
    // Text that does not begin with the header is refused as a whole.
    EXPECT_EQ(findRegistryText("MZ\x90", key, "Directory").problem, "is not a Wine registry file");

    // Octal and letter escapes; a zero ends the text as a reader sees it.
    RegistryText escaped = findRegistryText(
        kHead + record(kKey32, "A\\tB\\101\\x41\\\"\\\\\\0tail"), key, "Directory");
    // The \t, octal \101 and hex \x41 escapes decode to a tab and two A's, then come a quote and a
    // single backslash. Nothing after the zero escape is kept.
    EXPECT_EQ(escaped.value, "A\tBAA\"\\");
    EXPECT_TRUE(escaped.problem.empty());
    // The header alone is valid text; it just yields no value.
    EXPECT_EQ(findRegistryText(kHead, key, "Directory").value, std::nullopt);
}

TEST(WinePrefixes, OurRecordComesFirstAndTheWineGameIsStoredNowhere) {
    TempDir tmp;
    makePrefix(tmp / "wine", kHead + record(kKey32, "C:\\\\GP4"));
    // The folder holds two executables, so the name from GP4Path has to pick Gp4_b.exe, despite
    // its different case.
    writeFile(tmp / "wine/drive_c/GP4/Gp4_b.exe", "x");
    writeFile(tmp / "wine/drive_c/GP4/GP4.exe", "x");
    writeFile(tmp / "native/GP4.exe", "x");
    fs::create_directories(tmp / "empty");
    const fs::path wineGame = fs::weakly_canonical(tmp / "wine/drive_c/GP4");

    MemorySettingsStore settings;
    settings.setWinePrefixes({tmp / "wine"});
    settings.writeInstallDir((tmp / "native").string());
    GameInstallation inst;
    FindGameInstallation(settings, inst);
    // The stored install directory wins over the prefix when it holds the game.
    EXPECT_EQ(inst.gameFolder, (tmp / "native").string());

    // Our record names a folder without the game: the prefix's game, as it
    // stands, found by the file name GP4Path gives.
    settings.writeInstallDir((tmp / "empty").string());
    // Only the file name part of GP4Path counts: its D:\old folder plays no part, and its case
    // differs from the file on disk.
    settings.writeString(SettingsPlace::Key, "GP4Path", "D:\\old\\GP4_B.EXE");
    FindGameInstallation(settings, inst);
    EXPECT_TRUE(inst.gameFound);
    EXPECT_EQ(fs::path(inst.gameFolder), wineGame);
    // Finding the game in a prefix leaves the stored directory as it was.
    EXPECT_EQ(settings.readInstallDir(), (tmp / "empty").string());

    // A run on a named game searches no prefix.
    GameOverrideStore named(settings, (tmp / "empty").string());
    GameInstallation namedInst;
    FindGameInstallation(named, namedInst);
    EXPECT_FALSE(namedInst.gameFound);

    // Nothing in the prefixes either: as before, the last folder stays.
    settings.setWinePrefixes({});
    FindGameInstallation(settings, inst);
    EXPECT_FALSE(inst.gameFound);
    EXPECT_EQ(fs::path(inst.gameFolder), wineGame);
}

TEST(WinePrefixes, PrefixesAreSearchedInTheManagersOrder) {
    TempDir tmp;
    const fs::path home = tmp / "home";
    // Each folder gets a registry holding just the header, which is enough to count as a prefix.
    // b-game is created before a-game to show that the result is sorted.
    for (const char* p : {"custom", "home/.wine", "home/Games/b-game", "home/Games/a-game",
                          "home/.local/share/bottles/bottles/Racing",
                          "home/.var/app/com.usebottles.bottles/data/bottles/bottles/Flat",
                          "home/.PlayOnLinux/wineprefix/GP4"})
        writeFile(tmp / p / "system.reg", kHead);
    // A folder without system.reg is not a prefix and must not be listed.
    fs::create_directories(home / "Games/no-registry");

    const std::vector<fs::path> all = {tmp / "custom",
                                       home / ".wine",
                                       home / "Games/a-game",
                                       home / "Games/b-game",
                                       home / ".local/share/bottles/bottles/Racing",
                                       home / ".var/app/com.usebottles.bottles/data/bottles/"
                                              "bottles/Flat",
                                       home / ".PlayOnLinux/wineprefix/GP4"};
    // The first argument comes first, then HOME's .wine, the Games folders by name, the two
    // Bottles places, and PlayOnLinux's.
    EXPECT_EQ(winePrefixes({(tmp / "custom").string(), home.string()}), all);
    // WINEPREFIX naming ~/.wine counts once, first.
    auto same = winePrefixes({(home / ".wine/").string(), home.string()});
    // The trailing slash does not stop the first argument matching HOME's .wine. The list is one
    // shorter, and a-game moves up to second place.
    ASSERT_EQ(same.size(), all.size() - 1);
    EXPECT_EQ(same[1], home / "Games/a-game");
    // Empty strings name nothing to search.
    EXPECT_TRUE(winePrefixes({"", ""}).empty());
}

TEST(WinePrefixes, WindowsPathsMapThroughThePrefixsDrives) {
    TempDir tmp;
    makePrefix(tmp / "p", kHead);
    fs::create_directories(tmp / "p/drive_c/Games");
    // Mapped C: paths are compared against drive_c's canonical path.
    const fs::path driveC = fs::canonical(tmp / "p/drive_c");

    // Refused, in order: empty, no colon, a relative path, a network path, a digit as the drive
    // letter, and a drive the prefix lacks.
    for (const char* unmappable : {"", "C", "GP4\\GP4.exe", "\\\\server\\share", "1:\\x", "Q:\\"})
        EXPECT_FALSE(mapWindowsPath(tmp / "p", unmappable)) << unmappable;

    // The .. steps stop at the drive root instead of leaving it, and GAMES matches the existing
    // Games regardless of case.
    auto clamped = mapWindowsPath(tmp / "p", "C:\\..\\..\\GAMES");
    ASSERT_TRUE(clamped);
    EXPECT_EQ(clamped->path, driveC / "Games");
    EXPECT_TRUE(clamped->exists);

    auto gone = mapWindowsPath(tmp / "p", "C:\\games\\Gone\\Deeper");
    ASSERT_TRUE(gone);
    // The existing part takes the case found on disk; Gone and Deeper are kept as written and
    // marked as not existing.
    EXPECT_EQ(gone->path, driveC / "Games/Gone/Deeper");
    EXPECT_FALSE(gone->exists);

    // Z: is the whole Unix tree; without its c: link a prefix still has drive_c.
    auto unix = mapWindowsPath(tmp / "p", "Z:" + (tmp / "p/drive_c").string());
    ASSERT_TRUE(unix);
    // Through z: the path comes back as written, not canonicalised.
    EXPECT_EQ(unix->path, tmp / "p/drive_c");
    fs::remove(tmp / "p/dosdevices/c:");
    EXPECT_EQ(mapWindowsPath(tmp / "p", "C:\\Games")->path, driveC / "Games");
}

TEST(WinePrefixes, NamesMatchWithoutRegardToCase) {
    struct Pair {
        const char* a;
        const char* b;
        bool same;
    };
    // Folding works letter by letter across Latin, Polish, Cyrillic and Greek, accents included.
    // It never turns one letter into two, so ß and SS differ. Bytes that are not valid UTF-8
    // compare as bytes, and a lone lead byte does not match the character it begins.
    for (const Pair& p : std::vector<Pair>{{"Program Files", "PROGRAM files", true},
                                           {"Écurie Ÿ", "éCURIE ÿ", true},
                                           {"Łódź", "ŁÓDŹ", true},
                                           {"Москва Ёж", "МОСКВА ёЖ", true},
                                           {"Ωμέγα", "ΩΜΈΓΑ", true},
                                           {"ß", "SS", false},
                                           {"GP4", "GP5", false},
                                           {"\xff", "\xfe", false},
                                           {"\xff", "\xff", true},
                                           {"é", "\xc3", false}})
        EXPECT_EQ(sameNameIgnoringCase(p.a, p.b), p.same) << p.a << " / " << p.b;
}

namespace {

struct CliRun {
    // Stays -1 when the program did not exit normally.
    int status = -1;
    std::string out;
};

// pitwright-cli with HOME pointed at home and no WINEPREFIX.
CliRun runCli(const fs::path& home, const std::string& args) {
    // WINEPREFIX is removed so that only HOME decides which prefixes are searched; PITWRIGHT_CLI
    // holds the program's path.
    const std::string cmd =
        "env -u WINEPREFIX HOME='" + home.string() + "' " + std::string(PITWRIGHT_CLI) + " " + args;
    CliRun result;
    // Only standard output is captured, so each call's arguments add 2>&1 or 2>/dev/null to decide
    // where error output goes.
    FILE* pipe = popen(cmd.c_str(), "r");
    std::array<char, 4096> buf;
    std::size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0)
        result.out.append(buf.data(), n);
    const int raw = pclose(pipe);
    // pclose returns a wait status; only a normal exit yields an exit code.
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return result;
}

} // namespace

TEST(WinePrefixes, FindGameListsEveryRecordInSearchOrder) {
    TempDir tmp;
    const fs::path home = tmp / "home";
    // Two records in one prefix: the 32-bit view naming a folder that does not exist, then the
    // native key naming the game's folder.
    makePrefix(home / ".wine",
               kHead + record(kKey32, "C:\\\\Gone") + record(kKeyNative, "C:\\\\GP4"));
    // Builds a demo game at the given path inside the prefix's drive_c and must exit with 0.
    ASSERT_EQ(runCli(tmp.path(), "make-demo-game " + (home / ".wine/drive_c/GP4").string()).status,
              0);
    // A second prefix whose registry is cut inside the value adds a message line but no record.
    makePrefix(home / "Games/broken",
               "WINE REGISTRY Version 2\n[" + kKey32 + "]\n\"Directory\"=\"C:");
    const fs::path game = fs::canonical(home / ".wine/drive_c/GP4");

    CliRun plain = runCli(home, "find-game 2>&1");
    EXPECT_EQ(plain.status, 0) << plain.out;
    const std::string reg = (home / ".wine/system.reg").string();
    // The line for the found game gives the folder, the executable and its build byte, then the
    // registry file, the full key and the Directory as stored.
    EXPECT_NE(plain.out.find(game.string() + ": GP4.exe, build byte 102 (" + reg +
                             ", HKEY_LOCAL_MACHINE\\Software\\Infogrames\\Grand Prix 4\\1.00\\"
                             "Install Dir = C:\\GP4)\n"),
              std::string::npos)
        << plain.out;
    // The record naming C:\Gone is listed too, marked as a folder that is missing.
    EXPECT_NE(plain.out.find(": the folder is missing ("), std::string::npos) << plain.out;
    EXPECT_NE(plain.out.find("message: " + (home / "Games/broken/system.reg").string() +
                             ": the value \"Directory\""),
              std::string::npos)
        << plain.out;

    CliRun json = runCli(home, "find-game --json 2>/dev/null");
    ASSERT_EQ(json.status, 0);
    auto list = nlohmann::json::parse(json.out);
    // Two records: the broken prefix contributes none, and the 32-bit record comes before the
    // native one.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]["directory"], "C:\\Gone");
    EXPECT_EQ(list[0]["folder_exists"], false);
    // A record whose folder is missing has a null executable.
    EXPECT_EQ(list[0]["executable"], nullptr);
    EXPECT_EQ(list[1]["key"],
              "HKEY_LOCAL_MACHINE\\Software\\Infogrames\\Grand Prix 4\\1.00\\Install Dir");
    EXPECT_EQ(list[1]["folder"], game.string());
    EXPECT_EQ(list[1]["executable"], (game / "GP4.exe").string());
    EXPECT_EQ(list[1]["build_byte"], 102);

    // Asking for an executable that no record has exits with 2, yet both records are still listed.
    CliRun none = runCli(home, "find-game --exe other.exe --json 2>/dev/null");
    EXPECT_EQ(none.status, 2);
    EXPECT_EQ(nlohmann::json::parse(none.out).size(), 2u);
}

#endif
