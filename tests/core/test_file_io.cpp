#include "io/file_io.h"

#include "game/team_images.h"
#include "io/byte_reader.h"
#include "perf/perf_files.h"
#include "preview/bmp_decoder.h"
#include "preview/tga_decoder.h"
#include "support/fake_dialogs.h"
#include "support/temp_dir.h"
#include "teamfiles/team_file.h"
#include "wad/archive_rewrite.h"

#include <functional>

#include <gtest/gtest.h>

#include <fstream>

using namespace pitwright;
using pitwright::test::FakeDialogs;
using pitwright::test::TempDir;

namespace {

constexpr fs::perms kMask = fs::perms::owner_all | fs::perms::group_all | fs::perms::others_all;

fs::perms permsOf(const fs::path& p) {
    return fs::status(p).permissions() & kMask;
}

// An archive of one entry, rewritten as it is.
void rewriteUnchanged(const fs::path& path) {
    Bytes bytes = {1, 0, 0, 0};
    WadName name = wadNameField("cars\\a.tex");
    bytes.insert(bytes.end(), name.begin(), name.end());
    const std::uint32_t offset = static_cast<std::uint32_t>(WadDirectory::directoryEnd(1));
    putU32(bytes, offset);
    putU32(bytes, 3);
    bytes.insert(bytes.end(), {7, 8, 9});
    saveFileAtomically(path, bytes);
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read);
    rewriteArchive(path, {PlannedEntry{name, offset, 3, offset}});
}

} // namespace

// Both whole-file replaces end alike: the new file keeps the old one's
// permissions and gains only the owner's write.
TEST(FileIo, ReplacingAFileKeepsItsPermissions) {
    using P = fs::perms;
    TempDir dir;
    const fs::path file = dir / "team.car";
    saveFileAtomically(file, {1, 2});
    for (P before : {P::owner_read | P::owner_write | P::group_read,
                     P::owner_read | P::group_read | P::others_read}) {
        fs::permissions(file, before);
        saveFileAtomically(file, {3, 4, 5});
        EXPECT_EQ(permsOf(file), before | P::owner_write);
        EXPECT_EQ(readWholeFile(file), (Bytes{3, 4, 5}));
    }

    const fs::path wad = dir / "cars.wad";
    rewriteUnchanged(wad);
    EXPECT_EQ(permsOf(wad), P::owner_read | P::owner_write | P::group_read);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);
}

// Every exchange file is refused unread when it is larger than its format
// can be, with a message naming it; one of the largest size still loads.
TEST(FileIo, ExchangeFilesLargerThanTheirFormatAreRefusedUnread) {
    TempDir dir;
    FakeDialogs dialogs;
    TeamSet set;
    DriverEditState state;
    PerfList list;
    // Each load returns the message it gave, empty when it loaded.
    auto lastMessage = [&](bool loaded) {
        return loaded ? std::string() : dialogs.messages.back();
    };
    using Load = std::function<std::string(const fs::path&)>;
    const Load teamFile = [&](const fs::path& p) {
        return lastMessage(loadTeamFileAt(p, set, dialogs).loaded);
    };
    const Load perfFile = [&](const fs::path& p) {
        return lastMessage(loadPerformanceFileAt(p, set, state, list, dialogs));
    };
    const Load gpi = [&](const fs::path& p) {
        try {
            // As a picture exchange reads it.
            readWholeFile(p, kMaxGpiFileSize, kPictureFileKind);
        } catch (const FileError& e) {
            return std::string(e.what());
        }
        return std::string();
    };
    const Load tga = [&](const fs::path& p) {
        try {
            LoadTGAPicture(p, dialogs);
        } catch (const FileError& e) {
            return std::string(e.what());
        }
        return std::string("read");
    };
    const Load bmp = [&](const fs::path& p) {
        return lastMessage(ReadBMP(p, dialogs).has_value());
    };
    struct Case {
        const char* name;
        std::uint64_t largest;
        Load load;
    };
    const Case cases[] = {
        {"a.car", kMaxTeamFileSize, teamFile}, {"a.cam", kCameraSetFileSize, teamFile},
        {"a.tyr", kTyreSetFileSize, teamFile}, {"a.txt", kMaxPerfFileSize, perfFile},
        {"a.g4p", kMaxPerfFileSize, perfFile}, {"33.gpi", kMaxGpiFileSize, gpi},
        {"a.tga", kMaxPictureFileSize, tga},   {"a.bmp", kMaxPictureFileSize, bmp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir / c.name;
        { std::ofstream(file, std::ios::binary); }
        fs::resize_file(file, c.largest + 1); // sparse: nothing is written
        const std::string message = c.load(file);
        EXPECT_NE(message.find(file.string()), std::string::npos) << message;
        EXPECT_NE(message.find("is larger than"), std::string::npos) << message;
        EXPECT_EQ(fs::file_size(file), c.largest + 1);
        fs::remove(file);
    }
    // At the limit a file is read: a full tyre set loads.
    saveFileAtomically(dir / "full.tyr", Bytes(kTyreSetFileSize, 0));
    EXPECT_EQ(teamFile(dir / "full.tyr"), "");
}
