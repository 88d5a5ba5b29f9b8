// The file layer's platform calls on Windows: every name goes through the
// wide-character API, as narrow names are in the ANSI code page and lose
// whatever it cannot hold.
#ifdef _WIN32

#include "io/platform.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

namespace pitwright::platform {

namespace {

std::wstring wideMode(const char* mode) {
    std::wstring out;
    for (const char* c = mode; *c; ++c)
        out += static_cast<wchar_t>(*c);
    return out;
}

std::string utf8FromWide(const wchar_t* text) {
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1)
        return std::string();
    std::string out(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
    out.pop_back(); // the terminating zero
    return out;
}

bool heldByAnother(DWORD code) {
    return code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION;
}

std::string systemMessage(DWORD code) {
    if (heldByAnother(code))
        return "another program has it open (is the game running?)";
    wchar_t* text = nullptr;
    const DWORD n = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string out = n && text ? utf8FromWide(text) : "system error " + std::to_string(code);
    if (text)
        ::LocalFree(text);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == '.'))
        out.pop_back();
    return out;
}

// The system's code of the last failed call, 0 when it had none.
DWORD s_lastCode = 0;

// After a failed C library call: the system's code it saw.
DWORD crtSystemCode() {
    const unsigned long code = *::__doserrno();
    return code ? static_cast<DWORD>(code) : ::GetLastError();
}

} // namespace

std::FILE* openFile(const fs::path& path, const char* mode) {
    *::__doserrno() = 0;
    std::FILE* f = ::_wfopen(path.c_str(), wideMode(mode).c_str());
    s_lastCode = f ? 0 : crtSystemCode();
    return f;
}

std::FILE* createNewFile(const fs::path& path) {
    // The C runtime's fopen knows no "x": _O_EXCL makes the creation fail
    // when the name is taken, by a file or by anything else.
    *::__doserrno() = 0;
    const int fd =
        ::_wsopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                  _SH_DENYNO, _S_IREAD | _S_IWRITE);
    s_lastCode = fd < 0 ? crtSystemCode() : 0;
    if (fd < 0)
        return nullptr;
    std::FILE* f = ::_fdopen(fd, "wb");
    if (!f) {
        const int saved = errno;
        ::_close(fd);
        errno = saved;
    }
    return f;
}

bool seekTo(std::FILE* f, std::uint64_t pos) {
    if (pos > static_cast<std::uint64_t>(INT64_MAX))
        return false;
    return ::_fseeki64(f, static_cast<__int64>(pos), SEEK_SET) == 0;
}

long long tellPosition(std::FILE* f) {
    return static_cast<long long>(::_ftelli64(f));
}

bool flushToDisk(std::FILE* f) {
    if (std::fflush(f) != 0)
        return false;
    const HANDLE h = reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(f)));
    if (h == INVALID_HANDLE_VALUE || !::FlushFileBuffers(h)) {
        s_lastCode = ::GetLastError();
        errno = EIO;
        return false;
    }
    return true;
}

void startWriteBack(std::FILE*, std::uint64_t, std::uint64_t) {
    // Windows writes behind on its own; FlushFileBuffers at the end is the sync.
}

bool copyContents(std::FILE* in, std::FILE* out) {
    std::vector<char> buffer(std::size_t{1} << 20);
    while (true) {
        std::size_t n = std::fread(buffer.data(), 1, buffer.size(), in);
        if (n > 0 && std::fwrite(buffer.data(), 1, n, out) != n)
            return false;
        if (n < buffer.size())
            return !std::ferror(in);
    }
}

void syncFolder(const fs::path&) {
    // Renames are written through (below): they are on the disk already.
}

bool replaceByRename(const fs::path& from, const fs::path& to, std::string& reason) {
    // Write-through: the call returns once the new name is on the disk.
    if (::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    const DWORD code = ::GetLastError();
    // A file the game has open cannot be replaced; the system says "access
    // denied" for that as often as "sharing violation".
    if (code == ERROR_ACCESS_DENIED && fs::exists(to)) {
        const HANDLE h = ::CreateFileW(to.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE && heldByAnother(::GetLastError())) {
            reason = systemMessage(ERROR_SHARING_VIOLATION);
            return false;
        }
        if (h != INVALID_HANDLE_VALUE)
            ::CloseHandle(h);
    }
    reason = systemMessage(code);
    return false;
}

std::string lastFileError() {
    if (s_lastCode != 0 && heldByAnother(s_lastCode))
        return systemMessage(s_lastCode);
    return std::strerror(errno);
}

long long currentProcessId() {
    return static_cast<long long>(::GetCurrentProcessId());
}

bool processRunning(long long pid) {
    if (pid <= 0 || pid > static_cast<long long>(MAXDWORD))
        return false;
    const HANDLE h =
        ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    if (!h)
        return ::GetLastError() == ERROR_ACCESS_DENIED; // there, but not ours to look at
    DWORD code = 0;
    const bool running = ::GetExitCodeProcess(h, &code) && code == STILL_ACTIVE;
    ::CloseHandle(h);
    return running;
}

fs::path executablePath() {
    std::wstring buffer(MAX_PATH, L'\0');
    while (true) {
        const DWORD n =
            ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0)
            return fs::path();
        if (n < buffer.size())
            return fs::path(buffer.substr(0, n));
        if (buffer.size() > 32768)
            return fs::path();
        buffer.resize(buffer.size() * 2);
    }
}

std::vector<std::string> utf8Arguments(int argc, char** argv) {
    // main receives its arguments in the ANSI code page; the wide command
    // line holds every character.
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (!wide)
        return std::vector<std::string>(argv, argv + argc);
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i)
        out.push_back(utf8FromWide(wide[i]));
    ::LocalFree(wide);
    return out;
}

} // namespace pitwright::platform

#endif
