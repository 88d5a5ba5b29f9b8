// Settings for a run on a game named on the command line: the game's
// installation record and the paths to its files answer from memory, so
// the run neither asks nor changes what the user has stored; every other
// value passes through to the underlying store.
#pragma once

#include "app/settings_store.h"

#include <set>

namespace pitwright {

class GameOverrideStore : public SettingsStore {
public:
    GameOverrideStore(SettingsStore& base, std::string gameFolder);

    std::optional<std::string> readString(SettingsPlace place,
                                          const std::string& name) const override;
    void writeString(SettingsPlace place, const std::string& name,
                     const std::string& value) override;
    std::optional<int> readInt(SettingsPlace place, const std::string& name) const override;
    void writeInt(SettingsPlace place, const std::string& name, int value) override;
    std::optional<std::string> readInstallDir() const override { return m_installDir; }
    bool writeInstallDir(const std::string& directory) override;

    // The values that name the game's files; a stored one would point this
    // run at another installation.
    static bool isGamePath(SettingsPlace place, const std::string& name);

private:
    SettingsStore& m_base;
    std::string m_installDir;
    MemorySettingsStore m_paths;
};

} // namespace pitwright
