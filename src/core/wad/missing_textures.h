// The missing-texture list as people see it: each line of the car archive's
// list split at its semicolon into the texture and its carshape, sorted
// without regard to case, the same rows in the window and in `dump`.
#pragma once

#include <string>
#include <vector>

namespace pitwright {

struct MissingTextureRow {
    std::string texture;  // "cp_ferrari.tex"
    std::string carshape; // "ferrari"; empty when the line holds no semicolon
    friend bool operator==(const MissingTextureRow&, const MissingTextureRow&) = default;
};

// Sorted by texture, then carshape, ignoring case; lines equal but for case
// keep byte order, and repeated lines stay side by side.
std::vector<MissingTextureRow> missingTextureRows(const std::vector<std::string>& lines);

// The row as the list's line: "cp_ferrari.tex;ferrari".
std::string missingTextureLine(const MissingTextureRow& row);

} // namespace pitwright
