// The game's state file (driver numbers and names, team and engine names,
// tyre brand codes, checksum) and the executable's performance table.
#pragma once

#include "game/editor.h"
#include "io/byte_reader.h"
#include "io/file_io.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace pitwright {

namespace state_offsets {
inline constexpr std::uint32_t DriverNumbers = 96822; // 22 x 1
inline constexpr std::uint32_t BrandCodes = 96932;    // 11 x 4
inline constexpr std::uint32_t DriverNames = 97044;   // 22 x 24
inline constexpr std::uint32_t TeamNames = 97572;     // 11 x 13, then engine names
inline constexpr std::uint32_t EngineNames = 97715;   // 11 x 13
inline constexpr std::uint32_t DataEnd = 97858;
inline constexpr std::uint32_t DriverNameWidth = 24;
inline constexpr std::uint32_t TeamNameWidth = 13;
// The smallest state file we write into: every field plus a checksum that
// does not overlap them.
inline constexpr std::uint32_t MinimumSize = DataEnd + 4;
} // namespace state_offsets

inline constexpr const char* kMsgStateMissingImport =
    "Sorry but F1Gstate.sav file can't be found.\nTeam Performances and Images won't be loaded";

// Performance table contents (shown values), read from and written to the
// executable at the layout's offset.
void readPerfTable(ByteReader& r, TeamSet& set);
Bytes perfTableBytes(const TeamSet& set);

// Checksum over every byte but the last four.
std::uint32_t stateChecksum(std::span<const std::uint8_t> file);
inline constexpr const char* kMsgChecksumMismatch =
    "the checksum does not match the contents, so the file may be damaged. Its values are "
    "shown as read; Apply All would give it a new checksum.";

// The checksum a state file's contents give, and the one it stores.
struct StateChecksums {
    std::uint32_t computed = 0;
    std::uint32_t stored = 0;
    std::uint64_t size = 0;
};
StateChecksums stateFileChecksums(const fs::path& stateFile);

// Recomputes and stores the checksum; returns it.
std::uint32_t UpdateStateChecksum(const fs::path& stateFile);

// Appends text cut to width, zero-filled up to width.
void WriteFixedString(Bytes& out, std::string_view text, std::size_t width);

// Driver numbers and names, team and engine names from the state file's
// bytes; FileError when the file is too short for them.
void readStateNames(ByteReader& r, TeamSet& set);

// The state-file ranges WriteGameState changes (numbers and names). Given the
// file's current bytes, a name that reads as the one to write keeps its field
// as it stands, bytes after its end included.
std::vector<Patch> stateNamePatches(const TeamSet& set, std::span<const std::uint8_t> current = {});

// Import All step: names and numbers from the state file (message and no
// change when it is missing), then the performance table. Returns whether
// the state file was found.
bool ReadGameState(Editor& editor);

} // namespace pitwright
