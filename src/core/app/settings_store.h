// The per-user settings and the game's own installation record, behind an
// interface: the window keeps them in QSettings, tests and the command line
// in memory.
#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace pitwright {

// Where a value lives: the program's key, or its "Pitwright" subkey.
enum class SettingsPlace { Key, Program };

inline constexpr const char* kSettingsKey = "Software\\Quenby's Tools";
inline constexpr const char* kSettingsSubkey = "Pitwright";
inline constexpr const char* kInstallRecordKey =
    "\\Software\\Infogrames\\Grand Prix 4\\1.00\\Install Dir";
inline constexpr const char* kInstallRecordValue = "Directory";

class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    virtual std::optional<std::string> readString(SettingsPlace place,
                                                  const std::string& name) const = 0;
    virtual void writeString(SettingsPlace place, const std::string& name,
                             const std::string& value) = 0;
    virtual std::optional<int> readInt(SettingsPlace place, const std::string& name) const = 0;
    virtual void writeInt(SettingsPlace place, const std::string& name, int value) = 0;

    // The game's installation record. readInstallDir is empty when the record
    // cannot be opened; writeInstallDir returns false when it cannot be written.
    virtual std::optional<std::string> readInstallDir() const = 0;
    virtual bool writeInstallDir(const std::string& directory) = 0;

    // The Wine prefixes whose own record of the game discovery reads, in
    // order, when ours names no game: the user's, found through the
    // environment, for the window; none where a run names its game.
    virtual std::vector<std::filesystem::path> winePrefixes() const { return {}; }

    std::string string(SettingsPlace place, const std::string& name,
                       const std::string& fallback) const {
        return readString(place, name).value_or(fallback);
    }
    int integer(SettingsPlace place, const std::string& name, int fallback) const {
        return readInt(place, name).value_or(fallback);
    }
};

class MemorySettingsStore : public SettingsStore {
public:
    std::optional<std::string> readString(SettingsPlace place,
                                          const std::string& name) const override;
    void writeString(SettingsPlace place, const std::string& name,
                     const std::string& value) override;
    std::optional<int> readInt(SettingsPlace place, const std::string& name) const override;
    void writeInt(SettingsPlace place, const std::string& name, int value) override;
    std::optional<std::string> readInstallDir() const override { return m_installDir; }
    bool writeInstallDir(const std::string& directory) override;
    std::vector<std::filesystem::path> winePrefixes() const override { return m_winePrefixes; }

    // Test hooks: a missing record, or one that refuses writes; Wine prefixes.
    void clearInstallDir() { m_installDir.reset(); }
    void setInstallRecordWritable(bool writable) { m_installWritable = writable; }
    void setWinePrefixes(std::vector<std::filesystem::path> prefixes) {
        m_winePrefixes = std::move(prefixes);
    }

private:
    std::map<std::pair<SettingsPlace, std::string>, std::string> m_strings;
    std::map<std::pair<SettingsPlace, std::string>, int> m_ints;
    std::optional<std::string> m_installDir;
    bool m_installWritable = true;
    std::vector<std::filesystem::path> m_winePrefixes;
};

// Default values of the program's settings.
namespace settings_defaults {
inline constexpr const char* PerfRatio = "10.3391";
inline constexpr int F1Year = 0;
// Copies of the game files as they were before our first change (NAME.orig).
inline constexpr int KeepOriginals = 1;
inline constexpr std::array<const char*, 6> VirtualCam = {"69", "-27", "65", "-90", "-39", "0"};
inline constexpr const char* VirtualCamNames[6] = {"VirtualCamX",     "VirtualCamY",
                                                   "VirtualCamZ",     "VirtualCamDir",
                                                   "VirtualCamPitch", "VirtualCamRoll"};
} // namespace settings_defaults

// The free camera's six texts when nothing was saved.
inline std::array<std::string, 6> defaultVirtualCam() {
    std::array<std::string, 6> texts;
    for (std::size_t i = 0; i < texts.size(); ++i)
        texts[i] = settings_defaults::VirtualCam[i];
    return texts;
}

// The team-file folders default to the working folder with a separator.
std::string defaultTeamPath();

// What the main window saves when it closes: the six virtual camera texts as
// typed, the ratio text and the index of the season order.
void saveOnClose(SettingsStore& settings, const std::array<std::string, 6>& virtualCam,
                 const std::string& perfRatio, int f1Year);

} // namespace pitwright
