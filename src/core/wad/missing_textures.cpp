/*
 * Splits each missing-texture line at its first semicolon and sorts the rows by their lower-cased
 * texture and carshape, then by the exact bytes. The stable sort keeps identical lines in their
 * input order.
 */
#include "wad/missing_textures.h"

#include "io/ascii_case.h"

#include <algorithm>
#include <tuple>

namespace pitwright {

std::vector<MissingTextureRow> missingTextureRows(const std::vector<std::string>& lines) {
    std::vector<MissingTextureRow> rows;
    rows.reserve(lines.size());
    for (const std::string& line : lines) {
        // Only the first semicolon splits, so "a;b;c" gives the carshape "b;c". A line "x;"
        // rebuilds as "x".
        const auto semicolon = line.find(';');
        if (semicolon == std::string::npos)
            rows.push_back({line, {}});
        else
            rows.push_back({line.substr(0, semicolon), line.substr(semicolon + 1)});
    }
    auto key = [](const MissingTextureRow& r) {
        return std::make_tuple(toLowerAscii(r.texture), toLowerAscii(r.carshape), r.texture,
                               r.carshape);
    };
    std::stable_sort(
        rows.begin(), rows.end(),
        [&](const MissingTextureRow& a, const MissingTextureRow& b) { return key(a) < key(b); });
    return rows;
}

std::string missingTextureLine(const MissingTextureRow& row) {
    return row.carshape.empty() ? row.texture : row.texture + ";" + row.carshape;
}

} // namespace pitwright
