// The file layer's platform calls on POSIX systems.
#ifndef _WIN32

#include "io/platform.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/fs.h>
#include <sys/ioctl.h>
#endif

namespace pitwright::platform {

std::FILE* openFile(const fs::path& path, const char* mode) {
    return std::fopen(path.c_str(), mode);
}

std::FILE* createNewFile(const fs::path& path) {
    // O_EXCL with O_CREAT makes the call fail when the name already exists, even as a symbolic
    // link. O_CLOEXEC keeps the descriptor out of any child the program starts. The mode 0666 is
    // narrowed by the process umask.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return nullptr;
    std::FILE* f = ::fdopen(fd, "wb");
    if (!f) {
        // The errno from fdopen is kept across close, so lastFileError reports why the stream
        // could not be made rather than anything close did.
        const int saved = errno;
        ::close(fd);
        errno = saved;
    }
    return f;
}

bool seekTo(std::FILE* f, std::uint64_t pos) {
    // A position beyond off_t's range is refused here instead of being cast into a wrong or
    // negative offset.
    if (pos > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max()))
        return false;
    return ::fseeko(f, static_cast<off_t>(pos), SEEK_SET) == 0;
}

long long tellPosition(std::FILE* f) {
    // ftello returns -1 on failure, and the cast keeps that -1 as the header promises.
    return static_cast<long long>(::ftello(f));
}

bool flushToDisk(std::FILE* f) {
    // The C library's buffer must reach the kernel before fsync, or the last bytes written would
    // not be synced; a failed flush skips the fsync.
    return std::fflush(f) == 0 && ::fsync(::fileno(f)) == 0;
}

void startWriteBack(std::FILE* f, std::uint64_t offset, std::uint64_t length) {
#ifdef __linux__
    constexpr std::uint64_t kMax = static_cast<std::uint64_t>(std::numeric_limits<off_t>::max());
    // The range must fit in off_t once the offset is added. The flush puts the stream's buffered
    // bytes in the kernel so that the hinted range includes them.
    if (offset > kMax || length > kMax - offset || std::fflush(f) != 0)
        return;
    // Errors surface at the final sync, which every caller makes.
    ::sync_file_range(::fileno(f), static_cast<off_t>(offset), static_cast<off_t>(length),
                      SYNC_FILE_RANGE_WRITE);
#else
    (void)f;
    (void)offset;
    (void)length;
#endif
}

bool copyContents(std::FILE* in, std::FILE* out) {
#ifdef __linux__
    // A shared-block clone, else the kernel's copy, else the plain way below.
    const int from = ::fileno(in);
    const int to = ::fileno(out);
    // FICLONE works only on file systems that can share blocks between files; elsewhere it fails
    // and the copies below are tried.
    if (::ioctl(to, FICLONE, from) == 0)
        return true;
    struct stat st {};
    if (::fstat(from, &st) == 0) {
        // The kernel copy uses the descriptors' own file offsets (the null pointers), so both
        // files are taken to be at their start, as the header requires.
        off_t left = st.st_size;
        bool kernel = true;
        while (left > 0) {
            ssize_t n =
                ::copy_file_range(from, nullptr, to, nullptr, static_cast<std::size_t>(left), 0);
            // A count of 0 (the source ended before st_size) or an error both hand the work to the
            // buffered copy.
            if (n <= 0) {
                kernel = false;
                break;
            }
            left -= n;
        }
        if (kernel)
            return true;
        // Start again from a clean slate.
        if (::ftruncate(to, 0) != 0)
            return false;
        std::rewind(in);
        std::rewind(out);
    }
#endif
    // The buffer is 1 MiB, reused for every read.
    std::vector<char> buffer(std::size_t{1} << 20);
    while (true) {
        std::size_t n = std::fread(buffer.data(), 1, buffer.size(), in);
        if (n > 0 && std::fwrite(buffer.data(), 1, n, out) != n)
            return false;
        // A short read means end of file or an error, and ferror tells them apart. An empty source
        // returns true on the first pass, having written nothing.
        if (n < buffer.size())
            return !std::ferror(in);
    }
}

void syncFolder(const fs::path& folder) {
    // An empty folder stands for the current directory, the parent of a bare file name. Failures
    // to open or sync are ignored, as the function returns nothing.
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool replaceByRename(const fs::path& from, const fs::path& to, std::string& reason) {
    // POSIX rename replaces an existing target in one step: other processes see either the old
    // file or the new one.
    if (::rename(from.c_str(), to.c_str()) == 0)
        return true;
    reason = lastFileError();
    return false;
}

std::string lastFileError() {
    return std::strerror(errno);
}

long long currentProcessId() {
    return static_cast<long long>(::getpid());
}

bool processRunning(long long pid) {
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max())
        return false;
    // Signal 0 sends nothing and only checks that the process exists. EPERM means it exists but
    // belongs to another user, so it still counts as running. A pid of 0 or below would address
    // process groups, so those are refused first.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

fs::path executablePath() {
    std::error_code ec;
    // Linux names the running executable here, however it was started.
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    // A failed symlink read yields an empty path, as the header promises for a system that does
    // not say.
    return ec ? fs::path() : self;
}

std::vector<std::string> utf8Arguments(int argc, char** argv) {
    // POSIX hands main the bytes as they were given, so they are taken as UTF-8 unchanged.
    return std::vector<std::string>(argv, argv + argc);
}

} // namespace pitwright::platform

#endif
