#include "io/file_io.h"

#include "io/byte_reader.h"
#include "support/temp_dir.h"
#include "wad/archive_rewrite.h"

#include <gtest/gtest.h>

using namespace pitwright;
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
