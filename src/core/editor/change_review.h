// The list of changes a person checks: what Apply All would write into the
// game, computed in memory from the editor's values without touching the
// game, and what the game's files hold now against their kept originals.
// The window's review dialog and pitwright-cli show the same rows.
#pragma once

#include "editor/file_diff.h"
#include "editor/form.h"

#include <string>
#include <vector>

namespace pitwright {

inline constexpr const char* kStatusNothingToApply =
    "Nothing to apply: the game's files already hold every value.";
inline constexpr const char* kChangedOutsideLabel = "Changed by another program since the import";

struct ChangeList {
    std::vector<ChangeRow> rows;
    bool empty() const { return rows.empty(); }
    // The game files another program wrote since the import, by name.
    std::vector<std::string> changedOutside() const;
    // Nothing Apply All would write: no rows, or only files another program
    // changed.
    bool nothingToApply() const;
};

// The ReviewBeforeApply setting: on unless set to 0.
bool reviewBeforeApplyOn(const SettingsStore& settings);
void setReviewBeforeApply(SettingsStore& settings, bool on);

// What Apply All would change, from the editor's data as they stand (their
// fields already collected). Reads the executable and the state file once
// each, the archive's directory and collision mesh only. FileError when
// Apply All would refuse to write (its own message), or a file cannot be
// read or is too short for its tables.
// Apply All's first steps are taken on the editor's data and taken back.
ChangeList plannedChanges(Editor& editor);
// The same from the form's texts, as Apply All would collect them; the
// editor's data are left as they were. ConversionError names a text that
// does not convert.
ChangeList reviewChanges(Form& form);

// What the game's files hold now against their kept NAME.orig originals;
// empty when no original was kept.
ChangeList changesSinceOriginals(const SettingsStore& settings,
                                 const GameInstallation& installation);

// The size and time of every game file Apply All may write, taken after an
// import and after each of our own writes.
void stampGameFiles(Editor& editor);
// One row per stamped game file whose size or time differs now.
std::vector<ChangeRow> filesChangedOutside(const Editor& editor);

enum class ApplyGate {
    Proceed,     // write
    NothingToDo, // the game already holds every value: the status says so
    Cancelled    // the user kept a file another program changed
};
// Apply All's first look, its fields collected: nothing to write, or files
// changed by another program (the user is asked before they are written
// over). A list that cannot be computed lets Apply All's own checks speak.
ApplyGate gateApply(Editor& editor);

} // namespace pitwright
