// What a file looked like at a moment (its size and modification time), so a
// later look can tell whether another program has written it since.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace pitwright {

struct FileStamp {
    std::uint64_t size = 0;
    std::int64_t modified = 0; // the file system's clock, in its own ticks
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// Empty when no regular file is there (or it cannot be looked at).
std::optional<FileStamp> stampOf(const std::filesystem::path& path);

// "98304 bytes, modified 2026-12-13 07:55:54 UTC"; "missing" when empty.
std::string describeStamp(const std::optional<FileStamp>& stamp);

} // namespace pitwright
