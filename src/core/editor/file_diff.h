// What changed between two versions of a game file, as a person reads it:
// one row per window field whose shown value differs, read from both
// versions by the import's own readers and conversions. Changed bytes that
// no changed value explains (a checksum, a float written in its normal
// form, bytes no field covers) are rows of their own, so the list never
// hides a write and never invents one.
#pragma once

#include "game/exe_layout.h"
#include "io/file_io.h"

#include <span>
#include <string>
#include <vector>

namespace pitwright {

enum class ChangeKind {
    Value,         // a field's shown value differs
    Normalisation, // bytes differ, no shown value does
    EntryAdded,    // a car archive entry that is new
    EntryRemoved,  // a car archive entry that is gone
    EntryChanged,  // a car archive entry whose data differ
    Picture,       // a picture file that holds another file's picture
    ChangedOutside // a game file another program wrote since the import
};

// "value", "normalisation", "entry added", ...
const char* changeKindName(ChangeKind kind);

struct ChangeRow {
    std::string file;  // the game file's name: "GP4.exe", "f1gstate.sav", "33.gpi"
    std::string label; // "Team 4 helmet Z"
    std::string field; // the window field that shows it, "LMDHP24"; empty when none does
    std::string before;
    std::string after;
    ChangeKind kind = ChangeKind::Value;
    friend bool operator==(const ChangeRow&, const ChangeRow&) = default;
};

enum class GameFileKind { Executable, StateFile };

// The rows between two versions of the executable or the state file; texts
// are the core's (Windows-1252). FileError when a version is too short for
// the tables its reader reads. The executable's tables are read at layout's
// offsets.
std::vector<ChangeRow> diffGameFile(GameFileKind kind, const std::string& file,
                                    std::span<const std::uint8_t> before,
                                    std::span<const std::uint8_t> after, const ExeLayout& layout);

// The collision mesh entry's wheel records, before and after: a row per
// wheel position field (LMDTP1..12) whose shown value differs, a
// normalisation row for other changed bytes of the entry.
std::vector<ChangeRow> diffCollisionMesh(const std::string& file,
                                         std::span<const std::uint8_t> before,
                                         std::span<const std::uint8_t> after);

// "Team 4 helmet Z [LMDHP24]" style text of a row, without its file.
std::string describeRow(const ChangeRow& row);

} // namespace pitwright
