// The JSON view of the form: every field's text, the window state and what
// the preview is handed, for `dump --form`.
#pragma once

#include "set_json.h"

#include "editor/form.h"

namespace pitwright::cli {

Json formToJson(const Form& form);

} // namespace pitwright::cli
