/*
 * FileError builds its what() text once and also keeps file, offset and problem apart, so that
 * callers can wrap the problem text in a new message.
 */
#include "io/file_error.h"

namespace pitwright {

namespace {
std::string describe(const std::string& file, std::uint64_t offset, const std::string& what) {
    // Example: "a.sav", offset 40 and "x" give "a.sav (offset 40): x". An empty name shows as
    // "data", and kNoOffset leaves out the offset part.
    std::string text = file.empty() ? std::string("data") : file;
    if (offset != FileError::kNoOffset)
        text += " (offset " + std::to_string(offset) + ")";
    return text + ": " + what;
}
} // namespace

FileError::FileError(std::string file, std::uint64_t offset, std::string what)
    : std::runtime_error(describe(file, offset, what)), m_file(std::move(file)), m_offset(offset),
      m_problem(std::move(what)) {}

FileError::FileError(std::string file, std::string what)
    : FileError(std::move(file), kNoOffset, std::move(what)) {}

} // namespace pitwright
