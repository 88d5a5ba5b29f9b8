/*
 * Walks every Wine prefix of the current environment and reads the game's records from each one.
 * Each record is printed as a text line or collected as a JSON object, together with the build
 * byte read from its executable when there is one. Read failures are gathered as problems and
 * printed after the listing, so one bad prefix or file does not hide the others. The exit status
 * says only whether any record pointed at an existing executable.
 */
#include "find_game.h"

#include "app/wine_prefixes.h"
#include "game/exe_layout.h"

#include <nlohmann/json.hpp>

#include <iostream>

namespace pitwright::cli {

namespace {

// Reads the single byte at kBuildByteOffset. A FileError becomes a problem and an empty result, so
// the record is still listed, marked as having an unreadable build byte.
std::optional<int> buildByte(const fs::path& exe, std::vector<std::string>& problems) {
    try {
        return readFileRange(exe, kBuildByteOffset, 1, "the build byte")[0];
    } catch (const FileError& e) {
        problems.push_back(e.what());
        return std::nullopt;
    }
}

std::string describe(const WineGameRecord& r, const std::string& exeName,
                     std::optional<int> build) {
    // When the drive is not mapped in the prefix there is no folder, so the raw directory from the
    // registry is shown instead.
    std::string where = r.folder.empty() ? r.directory : r.folder.string();
    std::string what;
    // Checked from the outermost failure inward: unmapped drive, missing folder, absent
    // executable. Only then are the file name and build byte shown.
    if (r.folder.empty())
        what = "its drive is not in the prefix";
    else if (!r.folderExists)
        what = "the folder is missing";
    else if (!r.executable)
        what = "no " + exeName + " there";
    else
        what = r.executable->filename().string() +
               (build ? ", build byte " + std::to_string(*build) : ", build byte unreadable");
    return where + ": " + what + " (" + (r.prefix / "system.reg").string() + ", " + r.key + " = " +
           r.directory + ")";
}

nlohmann::json toJson(const WineGameRecord& r, std::optional<int> build) {
    auto pathOrNull = [](const std::optional<fs::path>& p) {
        return p ? nlohmann::json(p->string()) : nlohmann::json(nullptr);
    };
    return {
        {"prefix", r.prefix.string()},
        {"registry", (r.prefix / "system.reg").string()},
        {"key", r.key},
        {"directory", r.directory},
        {"folder", r.folder.empty() ? nlohmann::json(nullptr) : nlohmann::json(r.folder.string())},
        {"folder_exists", r.folderExists},
        {"executable", pathOrNull(r.executable)},
        {"build_byte", build ? nlohmann::json(*build) : nlohmann::json(nullptr)}};
}

} // namespace

int findGameCommand(const std::string& exeName, bool json) {
    std::vector<std::string> problems;
    nlohmann::json list = nlohmann::json::array();
    bool found = false;
    for (const fs::path& prefix : winePrefixes(currentWineEnvironment())) {
        for (const WineGameRecord& record : readWineGameRecords(prefix, exeName, problems)) {
            std::optional<int> build;
            // Only a record with an executable counts as found or gets its byte read; the other
            // records are still printed.
            if (record.executable) {
                found = true;
                build = buildByte(*record.executable, problems);
            }
            if (json)
                list.push_back(toJson(record, build));
            else
                std::cout << describe(record, exeName, build) << '\n';
        }
    }
    if (json)
        std::cout << list.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    for (const std::string& problem : problems)
        std::cerr << "message: " << problem << "; passed over\n";
    if (!found)
        std::cerr << "message: no Wine prefix holds the game's record with " << exeName
                  << " in its folder\n";
    // 2 when nothing was found, even if records were listed.
    return found ? 0 : 2;
}

} // namespace pitwright::cli
