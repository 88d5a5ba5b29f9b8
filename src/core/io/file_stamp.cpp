#include "io/file_stamp.h"

#include <chrono>
#include <ctime>

namespace pitwright {

std::optional<FileStamp> stampOf(const std::filesystem::path& path) {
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
}

std::string describeStamp(const std::optional<FileStamp>& stamp) {
    if (!stamp)
        return "missing";
    using namespace std::chrono;
    const std::filesystem::file_time_type time{
        std::filesystem::file_time_type::duration(stamp->modified)};
    const auto system = time_point_cast<seconds>(file_clock::to_sys(time));
    const std::time_t t = system_clock::to_time_t(system);
    std::tm utc{};
#ifdef _WIN32
    gmtime_s(&utc, &t);
#else
    gmtime_r(&t, &utc);
#endif
    char when[32];
    std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", &utc);
    return std::to_string(stamp->size) + " bytes, modified " + when + " UTC";
}

} // namespace pitwright
