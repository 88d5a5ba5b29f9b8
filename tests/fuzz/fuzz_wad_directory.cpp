// Feeds arbitrary bytes to the car archive's directory check. A directory it
// accepts must describe only data inside the bytes, and survive being written
// back by our archive writer.
#include "wad/archive_writer.h"
#include "wad/wad_directory.h"

#include <cstdint>
#include <cstdlib>

using namespace pitwright;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    WadDirectory dir;
    try {
        dir = parseWadDirectory({data, size}, size, "fuzz.wad");
    } catch (const FileError& e) {
        if (std::string(e.what()).empty())
            std::abort();
        return 0;
    }
    if (dir.entries.size() != dir.rawNames.size() || dir.end() > size)
        std::abort();
    std::vector<ArchiveEntryData> entries;
    for (std::size_t i = 0; i < dir.count(); ++i) {
        const WadEntry& e = dir.entries[i];
        if (e.offset < dir.end() || std::uint64_t{e.offset} + e.size > size)
            std::abort();
        entries.push_back(
            {wadFullName(dir.rawNames[i]), Bytes(data + e.offset, data + e.offset + e.size)});
    }
    Bytes again = buildArchive(entries);
    WadDirectory reread = parseWadDirectory(again, again.size(), "again.wad");
    if (reread.count() != dir.count())
        std::abort();
    for (std::size_t i = 0; i < dir.count(); ++i)
        if (reread.entries[i].size != dir.entries[i].size ||
            wadShortName(reread.rawNames[i]) != wadShortName(dir.rawNames[i]))
            std::abort();
    return 0;
}
