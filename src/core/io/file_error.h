// The one error type of every game-file and exchange-file reader and writer:
// it names the file, the offset and what was expected, so the user sees
// exactly which file is wrong and where.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace pitwright {

class FileError : public std::runtime_error {
public:
    static constexpr std::uint64_t kNoOffset = ~std::uint64_t{0};

    FileError(std::string file, std::uint64_t offset, std::string what);
    FileError(std::string file, std::string what);

    const std::string& file() const { return m_file; }
    std::uint64_t offset() const { return m_offset; }
    const std::string& problem() const { return m_problem; }

private:
    std::string m_file;
    std::uint64_t m_offset;
    std::string m_problem;
};

} // namespace pitwright
