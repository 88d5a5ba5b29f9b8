// The command line's overlays: team, camera set, tyre set and performance
// files, group defaults, team and driver operations, slot and season order
// choices and picture swaps, run on the imported
// set-up in the order given, through the same core calls as the window.
#pragma once

#include "editor/form.h"
#include "game/editor.h"

#include <CLI/CLI.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace pitwright::cli {

struct Overlay {
    std::string option; // "--team-file", ...
    std::string value;
};

struct OverlayOptions {
    std::vector<std::string> teamFiles, perfFiles, defaults, swapTeams, copyTeams, swapDrivers,
        changeDrivers, slots, seasonOrders, swapImages, swapPortraits, fields, pages;
    std::int64_t perfsButton = 0; // times pressed
};

void addOverlayOptions(CLI::App* cmd, OverlayOptions& opts);
// The overlays in the order they stood on the command line.
std::vector<Overlay> overlaysInOrder(const CLI::App* cmd);
// Runs one overlay through the form: --field as a person edits the field,
// the others as one bulk change whose values the fields then show. Throws
// ChangesError for arguments it cannot take; returns false when a file could
// not be applied or the form refused (its message was shown).
bool runOverlay(const Overlay& overlay, Form& form);

} // namespace pitwright::cli
