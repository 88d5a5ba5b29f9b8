// The preview's ties to the editor's data: the models read from the car
// archive, and a PreviewState for a team and camera taken straight from the
// TeamSet with the conversions the field rules use.
#pragma once

#include "game/editor.h"
#include "preview/model_lists.h"
#include "preview/preview_state.h"

namespace pitwright {

// Models from the editor's indexed car archive at the archive path the
// settings give now.
ModelReader archiveModelReader(const Editor& editor);

// The state a team refresh gives for team t with camera code `camera`:
// camera fields, wheel, helmet, steering wheel, T-cam, cockpit and dashboard
// positions, colours, brand and carshape, every model marked for reloading.
PreviewState previewStateFor(const Editor& editor, int team, int camera);

} // namespace pitwright
