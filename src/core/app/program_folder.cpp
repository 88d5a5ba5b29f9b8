#include "app/program_folder.h"

namespace pitwright {

fs::path programFolder(const char* argv0) {
    std::error_code ec;
    // Linux names the running executable here, however it was started.
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec || self.empty()) {
        if (!argv0 || !*argv0)
            return fs::current_path();
        self = fs::absolute(argv0, ec);
    }
    return self.parent_path();
}

} // namespace pitwright
