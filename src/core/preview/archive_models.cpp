/*
 * Gives the preview a reader that fetches a model's bytes from the editor's car archive, looking
 * each name up in lowercase.
 */
#include "preview/archive_models.h"

#include "app/text.h"
#include "wad/car_archive.h"

namespace pitwright {

ModelReader archiveModelReader(const Editor& editor) {
    // The editor is captured by reference, so it must outlive the returned reader; the archive
    // path is checked again on every call.
    return [&editor](const std::string& fileName) {
        ModelEntry entry;
        if (!archiveExists(editor.wadPath())) {
            entry.status = ModelEntry::Status::NoArchive;
            return entry;
        }
        auto index = editor.archive.FindEntry(toLowerAscii(fileName));
        if (!index)
            return entry;
        entry.status = ModelEntry::Status::Found;
        entry.bytes = editor.archive.readEntry(*index);
        return entry;
    };
}

} // namespace pitwright
