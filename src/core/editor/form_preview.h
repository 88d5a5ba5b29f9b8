// The preview's scene driven by the form: the set-up that makes team 0 the
// previewed team from the Cockpit, and each picture, as the window's view and
// the command line both run them.
#pragma once

#include "editor/form.h"
#include "preview/scene.h"

namespace pitwright {

// The preview's models from the editor's indexed car archive, at the archive
// path the settings give now.
ModelReader archiveModelReader(const Editor& editor);

// With the context current: the scene's set-up, then team 0 refreshed, the
// settled count back to 0 and the Cockpit camera current.
void setupPreview(PreviewScene& scene, Form& form);

// One picture, after beginPicture: the settled count and the picture count
// grow by one, then the scene draws the form's preview state.
void drawPreview(PreviewScene& scene, Form& form);

} // namespace pitwright
