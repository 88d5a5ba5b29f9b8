/*
 * Takes a file's size and modification time as a FileStamp and turns one back into readable text.
 * On POSIX the time is nanoseconds since 1970. On Windows it is the file clock's own ticks, which
 * describeStamp turns back through file_clock.
 */
#include "io/file_stamp.h"

#include <chrono>
#include <ctime>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace pitwright {

// POSIX: one stat for the size and the time, in nanoseconds since 1970.
// Windows: the file system's own clock, through the standard library.
std::optional<FileStamp> stampOf(const std::filesystem::path& path) {
#ifndef _WIN32
    struct stat st {};
    // A failed stat or anything but a regular file, such as a folder, gives an empty stamp.
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    // For example, tv_sec 2 and tv_nsec 5 give 2000000005.
    return FileStamp{static_cast<std::uint64_t>(st.st_size),
                     static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 +
                         st.st_mtim.tv_nsec};
#else
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return std::nullopt;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec)
        return std::nullopt;
    const auto time = std::filesystem::last_write_time(path, ec);
    if (ec)
        return std::nullopt;
    return FileStamp{size, static_cast<std::int64_t>(time.time_since_epoch().count())};
#endif
}

std::string describeStamp(const std::optional<FileStamp>& stamp) {
    if (!stamp)
        return "missing";
    using namespace std::chrono;
#ifndef _WIN32
    // Integer division drops the fraction: 2000000005 becomes second 2.
    const std::time_t t = static_cast<std::time_t>(stamp->modified / 1000000000);
#else
    const std::filesystem::file_time_type time{
        std::filesystem::file_time_type::duration(stamp->modified)};
    const std::time_t t =
        system_clock::to_time_t(time_point_cast<seconds>(file_clock::to_sys(time)));
#endif
    std::tm utc{};
#ifdef _WIN32
    gmtime_s(&utc, &t);
#else
    gmtime_r(&t, &utc);
#endif
    char when[32];
    // The formatted time is 19 characters plus its terminator, well within 32.
    std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", &utc);
    return std::to_string(stamp->size) + " bytes, modified " + when + " UTC";
}

} // namespace pitwright
