// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QSettings>
#include <QString>
#include <QStringList>

#include <optional>

// The program's per-user settings: an INI file under the application key
// "TALO Risk Duzerizaz v6.0.0". Section "Settings" holds "Show screen" (0 shows the start-up
// screen, 1 starts in the evaluation window) and "WindowPos" (see WindowPlacement.h); the
// "Recent File List" array holds up to four recent patient files, the newest first.
class AppSettings {
public:
    static constexpr int kRecentFileCount = 4;

    // The settings file under the user's configuration folder (the test folder when
    // QStandardPaths' test mode is on).
    static QString DefaultPath();

    explicit AppSettings(const QString& iniPath = DefaultPath());

    QString Path() const { return m_settings.fileName(); }
    // Where the recovery copies of unsaved patient lists are kept: "recovery" in the program's
    // data folder for the user's own settings, beside the settings file for any other.
    QString RecoveryFolder() const;

    // 1 when the start-up screen is turned off; 0 when the value is missing.
    int ShowScreen() const;
    void SetShowScreen(int value);

    // The stored "WindowPos" text; nullopt when missing.
    std::optional<QString> WindowPos() const;
    void SetWindowPos(const QString& text);

    QStringList RecentFiles() const;
    void SetRecentFiles(const QStringList& files);

    void Sync() { m_settings.sync(); }

private:
    mutable QSettings m_settings; // reading an array moves its group cursor
};

// The recent-file list after opening or saving path: path first, no duplicate (compared as
// absolute paths), at most AppSettings::kRecentFileCount entries.
QStringList AddRecentFile(const QStringList& files, const QString& path);
