/*
 * Replaces an archive's directory and moves entry data to new offsets without holding the archive
 * in memory. checkPlannedLayout refuses a plan before any file is opened. writeRewrittenArchive
 * then writes the count and directory into a temporary file beside the resolved archive, and
 * copyEntries streams each entry from its old source offset to its new one while WriteBehind
 * starts flushing finished ranges. rewriteArchive renames that file over the archive. A FileError
 * raised on the way is rethrown with the note that the archive was left as it was, after the
 * temporary file is discarded.
 */
#include "wad/archive_rewrite.h"

#include "io/byte_reader.h"
#include "io/kernel_copy.h"
#include "io/platform.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>

namespace pitwright {

namespace {

// Largest signed 32-bit value; the directory's end, every offset and the end of every entry's data
// must stay at or below it.
constexpr std::uint64_t kMaxOffset = std::numeric_limits<std::int32_t>::max();

Bytes directoryBytes(const std::vector<PlannedEntry>& plan) {
    Bytes out;
    out.reserve(static_cast<std::size_t>(WadDirectory::directoryEnd(plan.size())));
    // Layout: the 32-bit entry count, then for each entry its name field, new offset and size, in
    // plan order.
    putU32(out, static_cast<std::uint32_t>(plan.size()));
    for (const PlannedEntry& e : plan) {
        out.insert(out.end(), e.name.begin(), e.name.end());
        putU32(out, e.offset);
        putU32(out, e.size);
    }
    return out;
}

// Starts the disk writing the copied bytes while the copy goes on, a window
// at a time, so that the sync at the end has little left to wait for.
class WriteBehind {
public:
    explicit WriteBehind(std::FILE* to) : to_(to) {}
    // Grows one pending range of written bytes. A range that does not start where the last one
    // ended first flushes the pending one and starts anew. Once the pending range reaches kWindow
    // (8 MiB), it goes to startWriteBack. With 1 MiB chunks copied back to back, the eighth call
    // flushes 0..8 MiB and the next range starts at 8 MiB.
    void copied(std::uint64_t start, std::uint64_t end) {
        if (start != upTo_) {
            kick();
            from_ = start;
        }
        upTo_ = end;
        if (upTo_ - from_ >= kWindow)
            kick();
    }

private:
    static constexpr std::uint64_t kWindow = std::uint64_t{8} << 20;
    void kick() {
        if (upTo_ > from_)
            platform::startWriteBack(to_, from_, upTo_ - from_);
        from_ = upTo_;
    }
    std::FILE* to_;
    std::uint64_t from_ = 0;
    std::uint64_t upTo_ = 0;
};

// Copies every entry's data from the old archive into the new one, in chunks
// of the seam's size, through one buffer (or inside the kernel where the seam
// asks for that and the kernel takes the copy).
void copyEntries(std::FILE* from, std::FILE* to, const std::vector<PlannedEntry>& plan,
                 const std::string& file, const RewriteSeam& seam) {
    // At least one byte per chunk; a chunkSize of 0 would give n = 0, and done would never
    // advance.
    const std::size_t chunk = std::max<std::size_t>(seam.chunkSize, 1);
    Bytes buffer; // only once the kernel refuses
    // Once the kernel copy returns nothing, it is not tried again for the rest of the archive, and
    // every later chunk goes through the buffer.
    bool inKernel = seam.kernelCopy;
    WriteBehind behind(to);
    std::uint64_t written = 0;
    for (const PlannedEntry& e : plan) {
        bool positioned = false; // the streams stand where the buffered copy goes on
        std::uint64_t done = 0;
        while (done < e.size) {
            const std::size_t n =
                static_cast<std::size_t>(std::min<std::uint64_t>(e.size - done, chunk));
            if (seam.beforeChunk)
                seam.beforeChunk(written);
            std::uint64_t copied = 0;
            if (inKernel) {
                const auto r = kernelCopy(from, e.source + done, to, e.offset + done, n, file);
                inKernel = r.has_value();
                copied = r.value_or(0);
                // A kernel copy of zero bytes while bytes remain would repeat forever, so it is
                // treated as a failed read.
                if (inKernel && copied == 0)
                    throw FileError(file, e.source + done,
                                    "read failed while copying entry data (the file changed or "
                                    "cannot be read)");
            }
            if (!inKernel) {
                // The kernel copy works at explicit offsets and leaves the stream positions alone,
                // so both streams are seeked once per entry, or after a fallback in the middle of
                // one. After that, consecutive fread and fwrite calls keep them in place.
                if (!positioned && (!seekTo(from, e.source + done) || !seekTo(to, e.offset + done)))
                    throw FileError(file, e.source + done, "cannot seek: " + systemReason());
                positioned = true;
                buffer.resize(chunk);
                if (std::fread(buffer.data(), 1, n, from) != n)
                    throw FileError(file, e.source + done,
                                    "read failed while copying entry data (the file changed or "
                                    "cannot be read)");
                if (std::fwrite(buffer.data(), 1, n, to) != n)
                    throw FileError(file, "write failed: " + systemReason());
                copied = n;
            }
            behind.copied(e.offset + done, e.offset + done + copied);
            done += copied;
            written += copied;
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
        // Entries are grouped into clusters of overlapping ranges, and each cluster keeps the
        // shift (new offset minus old source) of its first entry. An overlap passes only with the
        // same shift, that is, the same old bytes landing at the same place. A at 100, size 50,
        // source 300 (shift -200) and B at 120, source 320 pass; B with source 500 (shift -380) is
        // refused.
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
    // The temporary file is made beside the resolved path, so for a symbolic link the link's
    // target is replaced, not the link. A path that cannot be resolved is used as given.
    fs::path target = fs::weakly_canonical(path, ec);
    if (ec)
        target = path;
    const std::string file = displayName(path);

    FileCloser source{platform::openFile(target, "rb")};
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
    // Resolved the same way as in writeRewrittenArchive, so the rename targets the file the
    // temporary one was made beside.
    fs::path target = fs::weakly_canonical(path, ec);
    if (ec)
        target = path;
    try {
        renameOverDurably(temp, target);
    } catch (const FileError& e) {
        fs::remove(temp, ec);
        throw FileError(displayName(path), e.offset(),
                        e.problem() + "; the archive was left as it was");
    }
}

} // namespace pitwright
