// The two performance file formats players exchange: the text format (.txt,
// INI-like) and the g4p format (line-numbered values in fixed sections).
// Loading fills the set as the entries would; saving writes from the set.
#pragma once

#include "app/settings_store.h"
#include "app/user_dialogs.h"
#include "io/file_io.h"
#include "model/team_set.h"
#include "perf/driver_ops.h"
#include "perf/perf_calc.h"

#include <string>
#include <string_view>

namespace pitwright {

inline constexpr const char* kPerfTextHeader = "** GP3edit - Performance File **";
inline constexpr const char* kPerfTextVersion = "213";
inline constexpr const char* kMsgPerfVersion =
    "File version is not 213. Some troubles can happen with this file.";
inline constexpr const char* kMsgNotPerfFile =
    "This file is not a performance file (or an unknown one :)";
inline constexpr const char* kStatusPerfLoaded = "Performance Datas loaded";
inline constexpr const char* kStatusPerfSaved = "Performance Data saved";

enum class PerfFormat { Text, G4p, Unknown };
// By the last three characters of the name, without regard to case.
PerfFormat perfFileFormat(std::string_view name);

// The text after the first "=", trailing spaces removed; empty when the line
// has no "=" (callers treat that as a fault of the file).
std::optional<std::string> readg4p(std::string_view line);
// Takes the next field off a comma list: the text before the first comma as
// it stands, or the whole rest with trailing spaces removed.
std::string readperf(std::string& list);

// Loads a performance file's text into the set, marking the driver values it
// changes. On success: status "Performance Datas loaded", the name list is
// rebuilt (selections kept) and the calculator runs. A line without "=",
// a file that ends early or a value that is not an integer stops loading
// with a message naming the file and the line; what was read before stays.
bool loadPerformanceFile(std::string_view content, const std::string& fileName, PerfFormat format,
                         TeamSet& set, DriverEditState& state, PerfList& list,
                         UserDialogs& dialogs);

// The most a performance file can hold: a few hundred short lines of names
// and numbers fit many times over.
inline constexpr std::uint64_t kMaxPerfFileSize = 256 * 1024;
// Reads the file and loads it by the last three letters of its name; any
// other name gives "This file is not a performance file (or an unknown one :)".
// A file too large to be a performance file is refused with a message.
bool loadPerformanceFileAt(const fs::path& path, TeamSet& set, DriverEditState& state,
                           PerfList& list, UserDialogs& dialogs);

std::string perfTextFile(const TeamSet& set);
std::string perfG4pFile(const TeamSet& set);
// Writes the file in one go through an atomic replace; status on success.
bool savePerformanceFile(const fs::path& path, PerfFormat format, const TeamSet& set,
                         UserDialogs& dialogs);

// The File menu's commands, with their dialogs and remembered paths.
// currentFolder is the default start folder, with its trailing separator.
bool LoadPerformanceFile(SettingsStore& settings, UserDialogs& dialogs, TeamSet& set,
                         DriverEditState& state, PerfList& list, const std::string& currentFolder);
bool SavePerformanceFile(SettingsStore& settings, UserDialogs& dialogs, const TeamSet& set,
                         const std::string& currentFolder);

} // namespace pitwright
