#include "io/file_io.h"

#include "app/text.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace pitwright {

std::string displayName(const fs::path& path) {
    return path.string();
}

std::string systemReason() {
    return std::strerror(errno);
}

namespace {

// Opens an existing regular file. A folder or device under a game file's name
// is refused here, before its "size" is believed.
std::FILE* openExisting(const fs::path& path, const char* mode, const char* purpose) {
    std::error_code ec;
    if (fs::exists(path, ec) && !fs::is_regular_file(path, ec))
        throw FileError(displayName(path), "is not a file; nothing was read or written");
    std::FILE* f = std::fopen(path.string().c_str(), mode);
    if (!f)
        throw FileError(displayName(path),
                        std::string("cannot be opened") + purpose + ": " + systemReason());
    return f;
}

std::uint64_t sizeOfOpen(std::FILE* f, const fs::path& path) {
    if (std::fseek(f, 0, SEEK_END) != 0)
        throw FileError(displayName(path), "cannot seek: " + systemReason());
    long end = std::ftell(f);
    if (end < 0)
        throw FileError(displayName(path), "cannot tell the size: " + systemReason());
    return static_cast<std::uint64_t>(end);
}

} // namespace

void clearReadOnly(const fs::path& path) {
    std::error_code ec;
    if (fs::exists(path, ec))
        fs::permissions(path, fs::perms::owner_write, fs::perm_options::add, ec);
}

std::uint64_t fileSizeOf(const fs::path& path) {
    std::error_code ec;
    auto size = fs::file_size(path, ec);
    if (ec)
        throw FileError(displayName(path), "cannot be read: " + ec.message());
    return size;
}

Bytes readFileRange(const fs::path& path, std::uint64_t offset, std::size_t size,
                    const char* what) {
    FileCloser file{openExisting(path, "rb", "")};
    std::uint64_t total = sizeOfOpen(file.f, path);
    if (offset > total || size > total - offset)
        throw FileError(displayName(path), offset,
                        std::string("file is too short for the ") + what + " (it holds " +
                            std::to_string(total) + " bytes, " + std::to_string(offset + size) +
                            " needed)");
    Bytes out(size);
    if (std::fseek(file.f, static_cast<long>(offset), SEEK_SET) != 0 ||
        (size && std::fread(out.data(), 1, size, file.f) != size))
        throw FileError(displayName(path), offset, "read failed: " + systemReason());
    return out;
}

Bytes readWholeFile(const fs::path& path) {
    FileCloser file{openExisting(path, "rb", "")};
    std::uint64_t total = sizeOfOpen(file.f, path);
    Bytes out(static_cast<std::size_t>(total));
    std::rewind(file.f);
    if (total && std::fread(out.data(), 1, out.size(), file.f) != out.size())
        throw FileError(displayName(path), "read failed: " + systemReason());
    return out;
}

void checkWritable(const fs::path& path, std::uint64_t minSize) {
    FileCloser file{openExisting(path, "r+b", " for writing")};
    std::uint64_t total = sizeOfOpen(file.f, path);
    if (total < minSize)
        throw FileError(displayName(path), "file is too short: it holds " + std::to_string(total) +
                                               " bytes, " + std::to_string(minSize) +
                                               " are needed; nothing was written");
}

void patchFile(const fs::path& path, const std::vector<Patch>& patches) {
    FileCloser file{openExisting(path, "r+b", " for writing")};
    std::uint64_t total = sizeOfOpen(file.f, path);
    for (const Patch& p : patches)
        if (p.offset > total || p.bytes.size() > total - p.offset)
            throw FileError(displayName(path), p.offset,
                            "write would pass the end of the file (" + std::to_string(total) +
                                " bytes); nothing was written");
    for (const Patch& p : patches) {
        if (p.bytes.empty())
            continue;
        if (std::fseek(file.f, static_cast<long>(p.offset), SEEK_SET) != 0 ||
            std::fwrite(p.bytes.data(), 1, p.bytes.size(), file.f) != p.bytes.size())
            throw FileError(displayName(path), p.offset, "write failed: " + systemReason());
    }
    if (std::fflush(file.f) != 0)
        throw FileError(displayName(path), "write failed: " + systemReason());
}

static void syncToDisk(std::FILE* f) {
#ifdef _WIN32
    ::_commit(::_fileno(f));
#else
    ::fsync(::fileno(f));
#endif
}

void saveFileAtomically(const fs::path& path, const Bytes& data) {
    fs::path dir = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    std::random_device rd;
    fs::path temp;
    std::FILE* f = nullptr;
    for (int attempt = 0; attempt < 8 && !f; ++attempt) {
        std::string name = ".";
        name += path.filename().string();
        name += ".pw" + std::to_string(rd()) + ".tmp";
        temp = dir / name;
        std::error_code ec;
        if (!fs::exists(temp, ec))
            f = std::fopen(temp.string().c_str(), "wb");
    }
    if (!f)
        throw FileError(displayName(path), "cannot create a temporary file: " + systemReason());
    bool ok = data.empty() || std::fwrite(data.data(), 1, data.size(), f) == data.size();
    ok = ok && std::fflush(f) == 0;
    std::string reason = ok ? std::string() : systemReason();
    if (ok)
        syncToDisk(f);
    std::fclose(f);
    std::error_code ec;
    if (ok) {
        fs::rename(temp, path, ec);
        if (ec) {
            ok = false;
            reason = ec.message();
        }
    }
    if (!ok) {
        fs::remove(temp, ec);
        throw FileError(displayName(path), "cannot be written: " + reason);
    }
}

std::optional<fs::path> findNoCase(const fs::path& dir, const std::string& name) {
    fs::path current = dir;
    for (const auto& part : fs::path(name)) {
        std::string want = part.string();
        if (want.empty() || want == "/")
            continue;
        std::error_code ec;
        if (fs::exists(current / want, ec)) {
            current /= want;
            continue;
        }
        std::optional<fs::path> found;
        for (fs::directory_iterator it(current, ec), end; !ec && it != end; it.increment(ec)) {
            if (equalsNoCase(it->path().filename().string(), want)) {
                found = it->path();
                break;
            }
        }
        if (!found)
            return std::nullopt;
        current = *found;
    }
    return current;
}

fs::path resolveNoCase(const fs::path& dir, const std::string& name) {
    auto found = findNoCase(dir, name);
    return found ? *found : dir / name;
}

} // namespace pitwright
