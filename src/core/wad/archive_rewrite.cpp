#include "wad/archive_rewrite.h"

#include "io/byte_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>

namespace pitwright {

namespace {

constexpr std::uint64_t kMaxOffset = std::numeric_limits<std::int32_t>::max();

Bytes directoryBytes(const std::vector<PlannedEntry>& plan) {
    Bytes out;
    out.reserve(static_cast<std::size_t>(WadDirectory::directoryEnd(plan.size())));
    putU32(out, static_cast<std::uint32_t>(plan.size()));
    for (const PlannedEntry& e : plan) {
        out.insert(out.end(), e.name.begin(), e.name.end());
        putU32(out, e.offset);
        putU32(out, e.size);
    }
    return out;
}

// Copies every entry's data from the old archive into the new one.
void copyEntries(std::FILE* from, std::FILE* to, const std::vector<PlannedEntry>& plan,
                 const std::string& file, const RewriteSeam& seam) {
    Bytes buffer(std::max<std::size_t>(seam.chunkSize, 1));
    std::uint64_t written = 0;
    for (const PlannedEntry& e : plan) {
        if (e.size == 0)
            continue;
        if (!seekTo(from, e.source) || !seekTo(to, e.offset))
            throw FileError(file, e.source, "cannot seek: " + systemReason());
        std::uint64_t left = e.size;
        while (left > 0) {
            std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(left, buffer.size()));
            if (std::fread(buffer.data(), 1, n, from) != n)
                throw FileError(file, e.source + (e.size - left),
                                "read failed while copying entry data (the file changed or "
                                "cannot be read)");
            if (seam.beforeChunk)
                seam.beforeChunk(written);
            if (std::fwrite(buffer.data(), 1, n, to) != n)
                throw FileError(file, "write failed: " + systemReason());
            left -= n;
            written += n;
        }
    }
}

} // namespace

void checkPlannedLayout(const fs::path& path, const std::vector<PlannedEntry>& plan) {
    const std::string file = displayName(path);
    const std::uint64_t dirEnd = WadDirectory::directoryEnd(plan.size());
    if (plan.size() > kMaxOffset || dirEnd > kMaxOffset)
        throw FileError(file, "the rewritten directory would be too large; nothing was written");
    std::vector<const PlannedEntry*> sorted;
    for (const PlannedEntry& e : plan) {
        if (e.offset < dirEnd || std::uint64_t{e.offset} + e.size > kMaxOffset)
            throw FileError(file, "the rewritten archive would place the data of \"" +
                                      wadFullName(e.name) + "\" outside its data area; nothing " +
                                      "was written");
        if (e.size > 0)
            sorted.push_back(&e);
    }
    std::sort(sorted.begin(), sorted.end(),
              [](const PlannedEntry* a, const PlannedEntry* b) { return a->offset < b->offset; });
    // Overlapping entries are kept only when they share the same old bytes.
    std::uint64_t clusterEnd = 0;
    std::int64_t clusterShift = 0;
    for (const PlannedEntry* e : sorted) {
        std::int64_t shift =
            static_cast<std::int64_t>(e->offset) - static_cast<std::int64_t>(e->source);
        if (e->offset < clusterEnd && shift != clusterShift)
            throw FileError(file, "entries of this archive share data in a way a rewrite cannot "
                                  "keep (\"" +
                                      wadFullName(e->name) + "\"); nothing was written");
        if (e->offset >= clusterEnd)
            clusterShift = shift;
        clusterEnd = std::max<std::uint64_t>(clusterEnd, std::uint64_t{e->offset} + e->size);
    }
}

fs::path writeRewrittenArchive(const fs::path& path, const std::vector<PlannedEntry>& plan,
                               const RewriteSeam& seam) {
    checkPlannedLayout(path, plan);
    std::error_code ec;
    fs::path target = fs::weakly_canonical(path, ec);
    if (ec)
        target = path;
    const std::string file = displayName(path);

    FileCloser source{std::fopen(target.string().c_str(), "rb")};
    if (!source.f)
        throw FileError(file, "cannot be opened: " + systemReason() + "; nothing was written");

    fs::path temp;
    FileCloser out{createTempBeside(target, temp)};
    try {
        Bytes head = directoryBytes(plan);
        if (std::fwrite(head.data(), 1, head.size(), out.f) != head.size())
            throw FileError(file, "write failed: " + systemReason());
        copyEntries(source.f, out.f, plan, file, seam);
        finishTemp(out, temp, target, target);
    } catch (const FileError& e) {
        discardTemp(out, temp);
        throw FileError(file, e.offset(), e.problem() + "; the archive was left as it was");
    } catch (...) {
        discardTemp(out, temp);
        throw;
    }
    return temp;
}

void rewriteArchive(const fs::path& path, const std::vector<PlannedEntry>& plan,
                    const RewriteSeam& seam) {
    const fs::path temp = writeRewrittenArchive(path, plan, seam);
    std::error_code ec;
    fs::path target = fs::weakly_canonical(path, ec);
    if (ec)
        target = path;
    try {
        renameOver(temp, target);
    } catch (const FileError& e) {
        fs::remove(temp, ec);
        throw FileError(displayName(path), e.offset(),
                        e.problem() + "; the archive was left as it was");
    }
}

} // namespace pitwright
