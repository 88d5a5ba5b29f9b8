// Fuzz seeds made by our writers: a test compares the committed seed files
// with what the code makes now, or writes them when PITWRIGHT_WRITE_CORPUS
// is set in the environment. Inline, since only test executables know the
// source folder (PITWRIGHT_SOURCE_DIR).
#pragma once

#include "io/file_io.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace pitwright::test {

using Seeds = std::vector<std::pair<std::string, Bytes>>;

// corpus: the folder name under tests/fuzz/corpus.
inline void checkOrWriteSeeds(const std::string& corpus, const Seeds& seeds) {
    const fs::path dir = fs::path(PITWRIGHT_SOURCE_DIR) / "tests/fuzz/corpus" / corpus;
    const bool write = std::getenv("PITWRIGHT_WRITE_CORPUS") != nullptr;
    if (write)
        fs::create_directories(dir);
    for (const auto& [name, bytes] : seeds) {
        if (write) {
            std::ofstream(dir / name, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()),
                       static_cast<std::streamsize>(bytes.size()));
            continue;
        }
        std::ifstream in(dir / name, std::ios::binary);
        ASSERT_TRUE(in) << "missing seed " << corpus << "/" << name;
        const Bytes stored((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(stored, bytes) << corpus << "/" << name;
    }
}

} // namespace pitwright::test
