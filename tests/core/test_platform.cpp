// The file layer's platform calls: names beyond ASCII, exclusive creation,
// replacing by rename, process ids, and on Windows a file another program
// holds open.
#include "io/file_io.h"
#include "io/platform.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <functional>

#ifdef _WIN32
#include <windows.h>
#endif

using namespace pitwright;
using pitwright::test::TempDir;

// pathFromUtf8 and pathToUtf8 must carry UTF-8 bytes beyond ASCII through the file system and back
// unchanged.
TEST(Platform, NamesBeyondAsciiReachTheFileSystemWhole) {
    TempDir dir;
    const std::string folderName = "Gr\xc3\xa9 \xe2\x82\xac \xe6\x97\xa5";
    const fs::path folder = dir.path() / pathFromUtf8(folderName);
    fs::create_directories(folder);
    EXPECT_EQ(pathToUtf8(folder.filename()), folderName);

    // Builds the path by joining UTF-8 text with '/' and converting it once.
    const fs::path file = pathFromUtf8(pathToUtf8(folder) + "/\xc3\xa9quipe.car");
    saveFileAtomically(file, {1, 2, 3});
    EXPECT_EQ(readWholeFile(file), (Bytes{1, 2, 3}));
    // Exactly one entry: the atomic save leaves no temporary file next to its target.
    ASSERT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
    EXPECT_EQ(pathToUtf8(fs::directory_iterator(folder)->path().filename()), "\xc3\xa9quipe.car");
    // Found without regard to letter case, as game files are.
    auto found = findNoCase(dir.path(), folderName + "/\xc3\xa9QUIPE.CAR");
    ASSERT_TRUE(found);
    EXPECT_EQ(readWholeFile(*found), (Bytes{1, 2, 3}));

    // A message names the file as the user wrote it.
    try {
        readWholeFile(folder / "missing.car");
        FAIL();
    } catch (const FileError& e) {
        // The FileError text holds the folder name in the same UTF-8 the test used.
        EXPECT_NE(std::string(e.what()).find(folderName), std::string::npos) << e.what();
    }
}

TEST(Platform, ExclusiveCreationNeverOpensAnExistingFile) {
    TempDir dir;
    const fs::path file = dir.path() / pathFromUtf8("f\xc3\xa9.tmp");
    // Returns an open FILE* that the caller closes, or nullptr.
    std::FILE* f = platform::createNewFile(file);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fwrite("abc", 1, 3, f), 3u);
    EXPECT_TRUE(platform::flushToDisk(f));
    std::fclose(f);

    // A second exclusive creation fails on the existing file, and the file's bytes are left as
    // they were. A folder cannot be created as a file either.
    EXPECT_EQ(platform::createNewFile(file), nullptr);
    EXPECT_EQ(readWholeFile(file), (Bytes{'a', 'b', 'c'})); // neither truncated nor written
    fs::create_directory(dir / "folder");
    EXPECT_EQ(platform::createNewFile(dir / "folder"), nullptr);
}

TEST(Platform, RenameReplacesAnExistingFile) {
    TempDir dir;
    saveFileAtomically(dir / "old", {1});
    saveFileAtomically(dir / "new", {2, 2});
    std::string reason;
    // The rename overwrites the target, which then holds the new bytes, and the source name is
    // gone.
    ASSERT_TRUE(platform::replaceByRename(dir / "new", dir / "old", reason)) << reason;
    EXPECT_EQ(readWholeFile(dir / "old"), (Bytes{2, 2}));
    EXPECT_FALSE(fs::exists(dir / "new"));
    // A missing source fails and fills reason with the cause.
    EXPECT_FALSE(platform::replaceByRename(dir / "gone", dir / "old", reason));
    EXPECT_FALSE(reason.empty());
}

TEST(Platform, ProcessesAreToldRunningOrEnded) {
    EXPECT_TRUE(platform::processRunning(platform::currentProcessId()));
    // Zero and negative ids count as not running.
    EXPECT_FALSE(platform::processRunning(0));
    EXPECT_FALSE(platform::processRunning(-5));
    EXPECT_FALSE(platform::processRunning(999999999)); // beyond any id handed out
}

TEST(Platform, TheProgramKnowsItsOwnFile) {
    // The path must be non-empty and name a regular file.
    const fs::path self = platform::executablePath();
    ASSERT_FALSE(self.empty());
    EXPECT_TRUE(fs::is_regular_file(self)) << pathToUtf8(self);
}

#ifdef _WIN32
// The game keeps its files open while it runs, without sharing them.
TEST(Platform, AFileTheGameHoldsOpenIsNamedInTheMessage) {
    TempDir dir;
    const fs::path wad = dir / "cars.wad";
    saveFileAtomically(wad, Bytes(64, 1));
    // A share mode of 0 lets no other open succeed while the handle is held.
    const HANDLE held = ::CreateFileW(wad.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    auto expectHeldMessage = [&](const std::function<void()>& operation) {
        try {
            operation();
            ADD_FAILURE() << "no error while another program held the file";
        } catch (const FileError& e) {
            const std::string text = e.what();
            EXPECT_NE(text.find(pathToUtf8(wad)), std::string::npos) << text;
            EXPECT_NE(text.find("another program has it open"), std::string::npos) << text;
        }
    };
    // A patch and an atomic save must each throw a FileError that names the path and says another
    // program holds it.
    expectHeldMessage([&] { patchFile(wad, {Patch{0, {2}}}); });
    expectHeldMessage([&] { saveFileAtomically(wad, Bytes(8, 3)); });
    ::CloseHandle(held);
    // After the handle closes, the bytes are unchanged and no temporary file is left, so the
    // failed save cleaned up after itself.
    EXPECT_EQ(readWholeFile(wad), Bytes(64, 1));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}
#endif
