// SPDX-License-Identifier: Apache-2.0
#include "app/AppSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
const char kShowScreenKey[] = "Settings/Show screen";
const char kWindowPosKey[] = "Settings/WindowPos";
const char kRecentFileArray[] = "Recent File List";
const char kRecentFileKey[] = "file";

// Makes the path absolute and removes "." and ".." parts, so "sub/../a.txt" and the full path of
// a.txt compare equal; symbolic links are not resolved and the comparison stays case-sensitive.
QString Canonical(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}
} // namespace

QString AppSettings::DefaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/TALO Risk Duzerizaz v6.0.0/Corvane.ini");
}

AppSettings::AppSettings(const QString& iniPath) : m_settings(iniPath, QSettings::IniFormat) {}

QString AppSettings::RecoveryFolder() const
{
    // The two locations are compared as QFileInfo objects rather than raw strings, so naming the
    // default file explicitly with --settings still counts as the user's own settings.
    if (QFileInfo(Path()) == QFileInfo(DefaultPath()))
        return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/recovery");
    return QFileInfo(Path()).absolutePath() + QStringLiteral("/recovery");
}

int AppSettings::ShowScreen() const
{
    return m_settings.value(kShowScreenKey, 0).toInt();
}

void AppSettings::SetShowScreen(int value)
{
    m_settings.setValue(kShowScreenKey, value);
    // Each setter syncs at once, so the value is on disk even if the program ends abruptly
    // afterwards.
    m_settings.sync();
}

std::optional<QString> AppSettings::WindowPos() const
{
    if (!m_settings.contains(kWindowPosKey))
        return std::nullopt;
    return m_settings.value(kWindowPosKey).toString();
}

void AppSettings::SetWindowPos(const QString& text)
{
    m_settings.setValue(kWindowPosKey, text);
    m_settings.sync();
}

QStringList AppSettings::RecentFiles() const
{
    QStringList files;
    // Reading an array moves QSettings' group and index state, so the mutable member is used
    // through a non-const reference.
    QSettings& settings = m_settings;
    const int size = settings.beginReadArray(kRecentFileArray);
    // At most kRecentFileCount entries are kept; empty entries are skipped and do not count, e.g.
    // stored ["", a, b, c, d, e] gives [a, b, c, d].
    for (int i = 0; i < size && files.size() < kRecentFileCount; ++i) {
        settings.setArrayIndex(i);
        const QString file = settings.value(kRecentFileKey).toString();
        if (!file.isEmpty())
            files.append(file);
    }
    settings.endArray();
    return files;
}

void AppSettings::SetRecentFiles(const QStringList& files)
{
    // The old array is removed first, so entries from a longer earlier list do not stay in the
    // file beyond the new size.
    m_settings.remove(kRecentFileArray);
    m_settings.beginWriteArray(kRecentFileArray);
    for (int i = 0; i < files.size() && i < kRecentFileCount; ++i) {
        m_settings.setArrayIndex(i);
        m_settings.setValue(kRecentFileKey, files[i]);
    }
    m_settings.endArray();
    m_settings.sync();
}

QStringList AddRecentFile(const QStringList& files, const QString& path)
{
    // Path is kept as given and only compared in canonical form. Example: files [B, A, C, D] and
    // path A give [A, B, C, D]; files [B, C, D, E] and path A give [A, B, C, D].
    QStringList result{path};
    const QString key = Canonical(path);
    for (const QString& file : files) {
        // The check comes before appending, so the result never exceeds kRecentFileCount, counting
        // path itself.
        if (result.size() == AppSettings::kRecentFileCount)
            break;
        if (Canonical(file) != key)
            result.append(file);
    }
    return result;
}
