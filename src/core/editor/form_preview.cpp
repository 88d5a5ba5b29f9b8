#include "editor/form_preview.h"

#include "preview/camera_codes.h"

namespace pitwright {

void setupPreview(PreviewScene& scene, Form& form) {
    scene.GLControlSetup(form.preview(), form.settledCount());
    // The helmet position rule and the two swatch rules of team 0 each end
    // in the same refresh.
    form.carRefresh(0);
    form.editor().settledCount = 0;
    form.previewForPicture().cameraCode = kCockpitCode;
}

void drawPreview(PreviewScene& scene, Form& form) {
    form.pictureDrawn();
    scene.GLControlRender(form.previewForPicture(), form.settledCount());
}

} // namespace pitwright
