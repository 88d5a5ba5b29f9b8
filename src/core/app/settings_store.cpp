#include "app/settings_store.h"

namespace pitwright {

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

std::optional<int> MemorySettingsStore::readInt(SettingsPlace place, const std::string& name) const {
    auto it = m_ints.find({place, name});
    if (it == m_ints.end())
        return std::nullopt;
    return it->second;
}

void MemorySettingsStore::writeInt(SettingsPlace place, const std::string& name, int value) {
    m_ints[{place, name}] = value;
}

bool MemorySettingsStore::writeInstallDir(const std::string& directory) {
    if (!m_installWritable)
        return false;
    m_installDir = directory;
    return true;
}

} // namespace pitwright
