#pragma once
// The desktop entries through which the program appears in the applications menu and starts
// with the session.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace MainWindow {

// A value of a desktop entry's string key: backslash, newline, tab and CR escaped.
QString DesktopValue(const QString &value);
// One argument of Exec: quoted when it holds a reserved character, with the quoting rules'
// escapes, then escaped as a string value.
QString DesktopExecArg(const QString &arg);
// The entry of the program: name, its start command, icon name; autostart adds its key.
QString DesktopEntry(const QString &name, const QString &comment, const QStringList &command, const QString &icon,
                     bool autostart);

// Where this user's desktop finds entries: the data home (applications, icons) and the config
// home (autostart). A program folder of its own ($ROVUZU_HOME: tests, portable use) keeps them
// inside it, so that such a run never changes the user's desktop.
struct DesktopFolders {
    QString dataHome;
    QString configHome;
    static DesktopFolders forThisUser();
};
// The applications-menu entry, the autostart entry and the icon (PNG, 48 pixels) in the hicolor
// theme; each file replaced whole. False when any of them could not be written.
bool FixShortcuts(const DesktopFolders &folders, const QString &executable, const QByteArray &iconPng);
inline const QString DesktopFileName = QStringLiteral("rovuzu.desktop");

} // namespace MainWindow
