/*
 * Makes a randomly named folder under PITWRIGHT_TEST_TMP, or else the system temp folder, and
 * deletes it with its contents on destruction.
 */
#include "support/temp_dir.h"

#include <cstdlib>
#include <random>

namespace pitwright::test {

TempDir::TempDir() {
    const char* root = std::getenv("PITWRIGHT_TEST_TMP");
    std::filesystem::path base =
        root ? std::filesystem::path(root) : std::filesystem::temp_directory_path();
    std::random_device rd;
    m_path = base / ("pw-" + std::to_string(rd()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(m_path);
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(m_path, ec);
}

} // namespace pitwright::test
