/*
 * Builds the text of a desktop entry and writes it, with the icon, into the user's data and config
 * folders. FixShortcuts drives the rest: DesktopEntry assembles the keys, passing plain values
 * through DesktopValue and each command argument through DesktopExecArg, and saveWhole puts the
 * bytes on disk. DesktopFolders::forThisUser supplies the folders that a caller can hand in.
 */
#include "mainwindow/desktopentries.h"

#include "platform/system/savefile.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace MainWindow {

// A raw newline would end the key's line and let the rest be read as another key, so control
// characters become two-character escapes.
QString DesktopValue(const QString &value)
{
    QString out;
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '\\':
            out += QStringLiteral("\\\\");
            break;
        case '\n':
            out += QStringLiteral("\\n");
            break;
        case '\t':
            out += QStringLiteral("\\t");
            break;
        case '\r':
            out += QStringLiteral("\\r");
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Two layers of escaping apply in a fixed order, quoting first and string escaping last. The
// argument a\b becomes "a\\b" in quotes, and DesktopValue then doubles both backslashes to four.
QString DesktopExecArg(const QString &arg)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    QString a = arg;
    a.replace(QLatin1Char('%'), QStringLiteral("%%")); // a field code otherwise
    // An empty argument needs quotes too, or it would vanish when the arguments are joined with
    // spaces.
    bool quote = a.isEmpty();
    for (const QChar c : a)
        quote = quote || reserved.contains(c);
    if (quote) {
        QString q;
        for (const QChar c : a) {
            if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
                q += QLatin1Char('\\');
            q += c;
        }
        a = QLatin1Char('"') + q + QLatin1Char('"');
    }
    return DesktopValue(a);
}

QString DesktopEntry(const QString &name, const QString &comment, const QStringList &command, const QString &icon,
                     bool autostart)
{
    QStringList exec;
    for (const QString &a : command)
        exec << DesktopExecArg(a);
    QString e = QStringLiteral("[Desktop Entry]\n"
                               "Type=Application\n"
                               "Version=1.0\n");
    e += QStringLiteral("Name=") + DesktopValue(name) + QLatin1Char('\n');
    e += QStringLiteral("Comment=") + DesktopValue(comment) + QLatin1Char('\n');
    e += QStringLiteral("Exec=") + exec.join(QLatin1Char(' ')) + QLatin1Char('\n');
    e += QStringLiteral("Icon=") + DesktopValue(icon) + QLatin1Char('\n');
    e += QStringLiteral("Terminal=false\n"
                        "Categories=Utility;\n");
    if (autostart)
        e += QStringLiteral("X-GNOME-Autostart-enabled=true\n");
    return e;
}

DesktopFolders DesktopFolders::forThisUser()
{
    // An unset and an empty variable both come back empty here, and both lead to the standard
    // locations.
    const QString own = qEnvironmentVariable("ROVUZU_HOME");
    if (!own.isEmpty())
        return {own + QStringLiteral("/.local/share"), own + QStringLiteral("/.config")};
    return {QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
            QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)};
}

namespace {
bool saveWhole(const QString &path, const QByteArray &bytes)
{
    // The parent folder must exist before the write; failing to make it counts as a failed save.
    if (!Platform::makeFolder(QFileInfo(path).absolutePath()))
        return false;
    // the desktop reads its entries and icons as any other user's program would: not private
    return Platform::saveWholeReported(path, bytes, nullptr,
                                       QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                           | QFileDevice::ReadOther);
}
} // namespace

bool FixShortcuts(const DesktopFolders &folders, const QString &executable, const QByteArray &iconPng)
{
    // An empty folder would turn the paths below into ones at the file system root.
    if (folders.dataHome.isEmpty() || folders.configHome.isEmpty() || executable.isEmpty())
        return false;
    const QString name = QStringLiteral("Qorvi Rovuzu");
    const QString comment = QStringLiteral("Prayer times");
    bool ok = saveWhole(folders.dataHome + QStringLiteral("/icons/hicolor/48x48/apps/rovuzu.png"), iconPng);
    // The save stands before "&& ok" so that it is still tried after an earlier one failed, while
    // ok remembers the failure.
    ok = saveWhole(folders.dataHome + QStringLiteral("/applications/") + DesktopFileName,
                   DesktopEntry(name, comment, {executable}, QStringLiteral("rovuzu"), false).toUtf8())
        && ok;
    ok = saveWhole(folders.configHome + QStringLiteral("/autostart/") + DesktopFileName,
                   DesktopEntry(name, comment, {executable}, QStringLiteral("rovuzu"), true).toUtf8())
        && ok;
    return ok;
}

} // namespace MainWindow
