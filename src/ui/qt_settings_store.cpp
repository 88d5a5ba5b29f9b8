/*
 * Keeps the program's settings in one QSettings object held for the store's lifetime, and reads or
 * writes the game's install directory through a second record opened anew on each call. On Windows
 * both live in the registry, the install record in its 32-bit view. Elsewhere both are
 * native-format files in the user scope. key() places program values under a subkey, while other
 * places use the bare name.
 */
#include "qt_settings_store.h"

#include "app/wine_prefixes.h"

namespace pitwright {

namespace {

const QString kOrganisation = QStringLiteral("Quenby's Tools");
const QString kApplication = QStringLiteral("Pitwright");

QString key(SettingsPlace place, const std::string& name) {
    QString n = QString::fromStdString(name);
    // Program values go into the subkey, so "Zoom" becomes kSettingsSubkey + "/Zoom"; any other
    // place keeps "Zoom" at the top of the key.
    return place == SettingsPlace::Program ? QString::fromLatin1(kSettingsSubkey) + '/' + n : n;
}

#ifdef Q_OS_WIN
// HKEY_LOCAL_MACHINE\Software\Infogrames\Grand Prix 4\1.00\Install Dir in the
// registry's 32-bit view, where the game's 32-bit installer keeps it (under
// Wow6432Node on a 64-bit Windows), read and written there by this 64-bit
// program too.
std::unique_ptr<QSettings> openInstallRecord() {
    return std::make_unique<QSettings>(
        QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\Infogrames\\Grand Prix 4\\1.00\\Install Dir"),
        QSettings::Registry32Format);
}
const QString kInstallValue = QStringLiteral("Directory");
#else
// $XDG_CONFIG_HOME/Infogrames/Grand Prix 4.conf, key 1.00/Install Dir/Directory
std::unique_ptr<QSettings> openInstallRecord() {
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       QStringLiteral("Infogrames"),
                                       QStringLiteral("Grand Prix 4"));
}
const QString kInstallValue = QStringLiteral("1.00/Install Dir/Directory");
#endif

} // namespace

// On Windows the object opens on the organisation's key rather than on the program's, so names
// without the subkey prefix land beside the program's subkey. Elsewhere it opens the application's
// own file.
QtSettingsStore::QtSettingsStore() {
#ifdef Q_OS_WIN
    // HKEY_CURRENT_USER\Software\Quenby's Tools, the program's values in its
    // subkey Pitwright.
    m_program = std::make_unique<QSettings>(
        QStringLiteral("HKEY_CURRENT_USER\\Software\\") + kOrganisation, QSettings::NativeFormat);
#else
    m_program = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                            kOrganisation, kApplication);
#endif
}

QtSettingsStore::~QtSettingsStore() = default;

std::optional<std::string> QtSettingsStore::readString(SettingsPlace place,
                                                       const std::string& name) const {
    QVariant v = m_program->value(key(place, name));
    if (!v.isValid())
        return std::nullopt;
    // A stored empty string comes back as an empty string, not as nullopt.
    return v.toString().toStdString();
}

void QtSettingsStore::writeString(SettingsPlace place, const std::string& name,
                                  const std::string& value) {
    m_program->setValue(key(place, name), QString::fromStdString(value));
}

std::optional<int> QtSettingsStore::readInt(SettingsPlace place, const std::string& name) const {
    QVariant v = m_program->value(key(place, name));
    bool ok = false;
    int i = v.toInt(&ok);
    // A value that is stored but is not a number, such as "abc", gives nullopt just as a missing
    // one does; "12" gives 12.
    if (!v.isValid() || !ok)
        return std::nullopt;
    return i;
}

void QtSettingsStore::writeInt(SettingsPlace place, const std::string& name, int value) {
    m_program->setValue(key(place, name), value);
}

std::optional<std::string> QtSettingsStore::readInstallDir() const {
    // A fresh record on each call reads what is stored now, including changes made after the store
    // was built.
    auto record = openInstallRecord();
    QVariant v = record->value(kInstallValue);
    if (!v.isValid())
        return std::nullopt;
    return v.toString().toStdString();
}

bool QtSettingsStore::writeInstallDir(const std::string& directory) {
    auto record = openInstallRecord();
    // Fails without trying to write when QSettings reports the record as not writable.
    if (!record->isWritable())
        return false;
    record->setValue(kInstallValue, QString::fromStdString(directory));
    record->sync();
    // Writing at once lets the status describe this write rather than a later one.
    return record->status() == QSettings::NoError;
}

std::vector<std::filesystem::path> QtSettingsStore::winePrefixes() const {
#ifdef Q_OS_WIN
    // The list is always empty on Windows.
    return {};
#else
    return pitwright::winePrefixes(currentWineEnvironment());
#endif
}

void QtSettingsStore::sync() {
    m_program->sync();
}

QString QtSettingsStore::installRecordFile() const {
    return openInstallRecord()->fileName();
}

} // namespace pitwright
