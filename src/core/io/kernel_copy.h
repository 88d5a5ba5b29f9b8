// Copying a run of bytes from one open file to another inside the kernel, so
// that the bytes never pass through the program (and the file system may share
// the blocks instead of copying them).
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

namespace pitwright {

// Copies up to `size` bytes from `from` at fromOffset to `to` at toOffset,
// leaving both streams' positions alone; `to` is flushed first. Returns the
// bytes copied, 0 once the source has nothing more at fromOffset; std::nullopt,
// copying nothing, where the platform or the file system refuses such a copy,
// so the caller copies through a buffer of its own. Throws FileError naming
// `file` when the copy fails otherwise (a full disk, an I/O error).
std::optional<std::uint64_t> kernelCopy(std::FILE* from, std::uint64_t fromOffset, std::FILE* to,
                                        std::uint64_t toOffset, std::uint64_t size,
                                        const std::string& file);

} // namespace pitwright
