/*
 * Implements the settings helpers and the in-memory store. Values sit in two maps keyed by place
 * and name, so one name may hold a string and an int at once, and a name under Key is a separate
 * entry from the same name under Program.
 */
#include "app/settings_store.h"
#include "io/platform.h"

#include <filesystem>

namespace pitwright {

// If the working folder cannot be read, the path is empty and the result is the separator alone.
std::string defaultTeamPath() {
    std::error_code ec;
    std::string cwd = pathToUtf8(std::filesystem::current_path(ec));
    return cwd + static_cast<char>(std::filesystem::path::preferred_separator);
}

// Names come from VirtualCamNames in index order, so virtualCam[0] is written as VirtualCamX and
// virtualCam[5] as VirtualCamRoll.
void saveOnClose(SettingsStore& settings, const std::array<std::string, 6>& virtualCam,
                 const std::string& perfRatio, int f1Year) {
    for (int i = 0; i < 6; ++i)
        settings.writeString(SettingsPlace::Program, settings_defaults::VirtualCamNames[i],
                             virtualCam[i]);
    settings.writeString(SettingsPlace::Program, "PerfRatio", perfRatio);
    settings.writeInt(SettingsPlace::Program, "F1Year", f1Year);
}

std::optional<std::string> MemorySettingsStore::readString(SettingsPlace place,
                                                           const std::string& name) const {
    auto it = m_strings.find({place, name});
    if (it == m_strings.end())
        return std::nullopt;
    return it->second;
}

void MemorySettingsStore::writeString(SettingsPlace place, const std::string& name,
                                      const std::string& value) {
    m_strings[{place, name}] = value;
}

std::optional<int> MemorySettingsStore::readInt(SettingsPlace place,
                                                const std::string& name) const {
    auto it = m_ints.find({place, name});
    if (it == m_ints.end())
        return std::nullopt;
    return it->second;
}

void MemorySettingsStore::writeInt(SettingsPlace place, const std::string& name, int value) {
    m_ints[{place, name}] = value;
}

// A refused write leaves the stored folder as it was; a record cleared by clearInstallDir comes
// back only through a successful write.
bool MemorySettingsStore::writeInstallDir(const std::string& directory) {
    if (!m_installWritable)
        return false;
    m_installDir = directory;
    return true;
}

} // namespace pitwright
