/*
 * Copies a run of bytes between two open files with copy_file_range on POSIX systems, and always
 * declines on Windows. The offsets live in local variables that the kernel advances, so neither
 * stream's own position moves. A failure that only means the copy is not offered here returns
 * std::nullopt so the caller can copy through a buffer; any other failure throws.
 */
#include "io/kernel_copy.h"

#include "io/file_error.h"
#include "io/file_io.h"

#include <algorithm>
#include <cerrno>
#include <limits>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace pitwright {

#ifdef _WIN32

std::optional<std::uint64_t> kernelCopy(std::FILE*, std::uint64_t, std::FILE*, std::uint64_t,
                                        std::uint64_t, const std::string&) {
    // Declining every copy here sends each caller to its own buffered copy.
    return std::nullopt; // the buffered copy serves
}

#else

std::optional<std::uint64_t> kernelCopy(std::FILE* from, std::uint64_t fromOffset, std::FILE* to,
                                        std::uint64_t toOffset, std::uint64_t size,
                                        const std::string& file) {
    // Offsets beyond what off_t holds cannot be passed to the kernel, so such a copy is declined
    // rather than cut short.
    constexpr std::uint64_t kMaxOffset = std::numeric_limits<off_t>::max();
    if (fromOffset > kMaxOffset || toOffset > kMaxOffset)
        return std::nullopt;
    // What the stream still buffers must reach the file before the kernel
    // writes beside it.
    if (std::fflush(to) != 0)
        throw FileError(file, "write failed: " + systemReason());
    off_t in = static_cast<off_t>(fromOffset);
    off_t out = static_cast<off_t>(toOffset);
    // One call asks for at most half of size_t's range; the kernel may copy fewer bytes than
    // asked, and the count it returns tells the caller how far it got.
    const std::size_t n = static_cast<std::size_t>(
        std::min<std::uint64_t>(size, std::numeric_limits<std::size_t>::max() / 2));
    for (;;) {
        // The kernel reads and writes at in and out and advances those two variables, not the
        // descriptors' file offsets.
        const ssize_t copied = ::copy_file_range(fileno(from), &in, fileno(to), &out, n, 0);
        // A count of 0 means the source ends at fromOffset.
        if (copied >= 0)
            return static_cast<std::uint64_t>(copied);
        switch (errno) {
        case EINTR:
            // An interrupted call is simply made again; in and out still hold the offsets where it
            // stopped.
            continue;
        // Not offered here: an old kernel, another file system, a special file.
        case ENOSYS:
        case EXDEV:
        case EINVAL:
        case EOPNOTSUPP:
        case EBADF:
        case EPERM:
        case ETXTBSY:
            // Nothing was copied, so the caller's buffered copy can start from the same offsets.
            return std::nullopt;
        default:
            throw FileError(file, "write failed: " + systemReason());
        }
    }
}

#endif

} // namespace pitwright
