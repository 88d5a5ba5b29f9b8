/*
 * Connects the form to the preview scene. It provides a model reader that fetches car files from
 * the editor's archive, the one-time set-up of the scene, and the drawing of each picture. Set-up
 * resets the settled count to 0, and each drawn picture raises it by one before the scene renders.
 */
#include "editor/form_preview.h"

#include "app/text.h"
#include "preview/camera_codes.h"
#include "wad/car_archive.h"

namespace pitwright {

// The lambda captures the editor by reference, so the editor must outlive the reader. The
// archive's presence is checked on every read, so a missing archive gives NoArchive with its
// message. File names are lowercased before lookup, and a name not in the index returns the
// default-constructed entry.
ModelReader archiveModelReader(const Editor& editor) {
    return [&editor](const std::string& fileName) {
        ModelEntry entry;
        if (!archiveExists(editor.wadPath())) {
            entry.status = ModelEntry::Status::NoArchive;
            entry.message = kMsgCarsWadMissing;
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

void setupPreview(PreviewScene& scene, Form& form) {
    scene.GLControlSetup(form.preview(), form.settledCount());
    // The helmet position rule and the two swatch rules of team 0 each end
    // in the same refresh.
    form.carRefresh(0);
    // Back to 0, so the rules that test for a positive settled count stay idle until pictureDrawn
    // counts the first picture.
    form.editor().settledCount = 0;
    form.previewForPicture().cameraCode = kCockpitCode;
}

void drawPreview(PreviewScene& scene, Form& form) {
    // Runs before the render, so the scene already sees the raised settled count.
    form.pictureDrawn();
    scene.GLControlRender(form.previewForPicture(), form.settledCount());
}

} // namespace pitwright
