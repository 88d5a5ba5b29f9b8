// The preview's models from the editor's car archive.
#pragma once

#include "game/editor.h"
#include "preview/model_lists.h"

namespace pitwright {

// Models from the editor's indexed car archive at the archive path the
// settings give now.
ModelReader archiveModelReader(const Editor& editor);

} // namespace pitwright
