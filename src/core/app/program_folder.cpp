/*
 * Finds the running program's folder from the system's executable path, falling back to argv0 made
 * absolute, or to the working folder when argv0 is absent or empty.
 */
#include "app/program_folder.h"

#include "io/platform.h"

namespace pitwright {

fs::path programFolder(const char* argv0) {
    std::error_code ec;
    fs::path self = platform::executablePath();
    if (self.empty()) {
        if (!argv0 || !*argv0)
            return fs::current_path();
        self = fs::absolute(pathFromUtf8(argv0), ec);
    }
    return self.parent_path();
}

} // namespace pitwright
