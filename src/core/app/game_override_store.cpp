/*
 * Routes settings for a run whose game is named on the command line. The three game-path strings
 * are read and written in an in-memory store owned by this object, and every other string and
 * every int passes to the base store. The installation record lives in a member set from the given
 * folder, so neither the paths nor the record ever reach the base store.
 */
#include "app/game_override_store.h"

namespace pitwright {

GameOverrideStore::GameOverrideStore(SettingsStore& base, std::string gameFolder)
    : m_base(base), m_installDir(std::move(gameFolder)) {}

// Only names under SettingsPlace::Key match, compared exactly, so the same name under Program, or
// with other letter case, goes to the base store.
bool GameOverrideStore::isGamePath(SettingsPlace place, const std::string& name) {
    return place == SettingsPlace::Key &&
           (name == "GP4Path" || name == "CarsWadPath" || name == "GpiPath");
}

std::optional<std::string> GameOverrideStore::readString(SettingsPlace place,
                                                         const std::string& name) const {
    if (isGamePath(place, name))
        return m_paths.readString(place, name);
    return m_base.readString(place, name);
}

void GameOverrideStore::writeString(SettingsPlace place, const std::string& name,
                                    const std::string& value) {
    if (isGamePath(place, name))
        m_paths.writeString(place, name, value);
    else
        m_base.writeString(place, name, value);
}

std::optional<int> GameOverrideStore::readInt(SettingsPlace place, const std::string& name) const {
    return m_base.readInt(place, name);
}

void GameOverrideStore::writeInt(SettingsPlace place, const std::string& name, int value) {
    m_base.writeInt(place, name, value);
}

// Only the in-memory folder is replaced; the base store's record is left as it was, which is why
// this reports success every time.
bool GameOverrideStore::writeInstallDir(const std::string& directory) {
    m_installDir = directory;
    return true;
}

} // namespace pitwright
