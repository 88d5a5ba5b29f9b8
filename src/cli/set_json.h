// The JSON view of an imported set-up: what `dump` prints and what `--set`
// overlays. Overlays are checked whole before anything is changed.
#pragma once

#include "game/editor.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace pitwright::cli {

using Json = nlohmann::ordered_json;

// A refused CHANGES.json: the message names the key and what is wrong.
struct ChangesError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A team, driver or camera index from text: a whole number in 0..count-1.
std::optional<int> parseIndex(std::string_view text, int count);

Json toJson(const Editor& editor);
// Overlays changes onto the editor's TeamSet. Throws ChangesError, leaving
// the TeamSet untouched, for an unknown key, a value of the wrong type or
// out of range, or a read-only value that differs from the imported one.
void applyChanges(const Json& changes, Editor& editor);

} // namespace pitwright::cli
