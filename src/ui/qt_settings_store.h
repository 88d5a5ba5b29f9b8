// The per-user settings on QSettings: on Windows the registry keys the game's
// tools share, elsewhere INI files in the user's configuration folder with
// the same key and value names.
#pragma once

#include "app/settings_store.h"

#include <QSettings>

#include <memory>

namespace pitwright {

class QtSettingsStore : public SettingsStore {
public:
    QtSettingsStore();
    ~QtSettingsStore() override;

    std::optional<std::string> readString(SettingsPlace place,
                                          const std::string& name) const override;
    void writeString(SettingsPlace place, const std::string& name,
                     const std::string& value) override;
    std::optional<int> readInt(SettingsPlace place, const std::string& name) const override;
    void writeInt(SettingsPlace place, const std::string& name, int value) override;
    std::optional<std::string> readInstallDir() const override;
    bool writeInstallDir(const std::string& directory) override;
    // Elsewhere than on Windows, the user's Wine prefixes.
    std::vector<std::filesystem::path> winePrefixes() const override;

    // Writes pending values to disk (QSettings also does so on destruction).
    void sync();
    QString programFile() const { return m_program->fileName(); }
    QString installRecordFile() const;

private:
    std::unique_ptr<QSettings> m_program;
};

} // namespace pitwright
