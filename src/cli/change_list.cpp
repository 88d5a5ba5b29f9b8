/*
 * Prints a ChangeList as an indented JSON array of row objects, or as text with a header line per
 * file followed by indented rows. Every game text is converted from Windows-1252 to UTF-8 on
 * output.
 */
#include "change_list.h"

#include "set_json.h"

#include "app/text_encoding.h"

namespace pitwright::cli {

void printChanges(std::ostream& out, const ChangeList& list, bool json) {
    if (json) {
        Json rows = Json::array();
        for (const ChangeRow& row : list.rows)
            rows.push_back({{"file", cp1252ToUtf8(row.file)},
                            {"label", cp1252ToUtf8(row.label)},
                            {"field", row.field},
                            {"before", cp1252ToUtf8(row.before)},
                            {"after", cp1252ToUtf8(row.after)},
                            {"kind", changeKindName(row.kind)}});
        out << rows.dump(2) << '\n';
        return;
    }
    const std::string* file = nullptr;
    for (const ChangeRow& row : list.rows) {
        // Rows are not sorted here, so a file that comes back after another file's rows gets a
        // second header.
        if (!file || *file != row.file) {
            file = &row.file;
            out << cp1252ToUtf8(row.file) << '\n';
        }
        out << "  " << cp1252ToUtf8(describeRow(row));
        // Plain value changes get no kind suffix; every other kind is named in brackets.
        if (row.kind != ChangeKind::Value)
            out << " (" << changeKindName(row.kind) << ")";
        out << ": " << cp1252ToUtf8(row.before) << " -> " << cp1252ToUtf8(row.after) << '\n';
    }
}

} // namespace pitwright::cli
