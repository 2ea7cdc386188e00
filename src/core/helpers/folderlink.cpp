/*
 * Shows the program folder inside a notice as a link and opens it on a click. WithFolderLink
 * writes the path as a file URL, and OpenFolderLink accepts such a URL only while it names an
 * existing folder.
 */
#include "core/helpers/folderlink.h"

#include "platform/system/paths.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

namespace Common {

namespace {
// The program folder as the notices name it.
QString shownFolder() { return QDir::toNativeSeparators(Platform::Paths::programFolder()); }
} // namespace

bool OpenFolder(const QString &folder) { return QDesktopServices::openUrl(QUrl::fromLocalFile(folder)); }

bool OpenFolderLink(const QUrl &url)
{
    if (!url.isLocalFile() || !QFileInfo(url.toLocalFile()).isDir())
        return false;
    OpenFolder(url.toLocalFile());
    return true;
}

bool NamesProgramFolder(const QString &plain)
{
    const QString folder = shownFolder();
    return !folder.isEmpty() && plain.contains(folder);
}

QString WithFolderLink(const QString &plain)
{
    QString html = plain.toHtmlEscaped();
    const QString folder = shownFolder();
    if (!folder.isEmpty()) {
        // The text is escaped already, so the folder is looked up in its escaped form; a path with
        // an ampersand would not match otherwise.
        const QString escaped = folder.toHtmlEscaped();
        html.replace(
            escaped,
            QStringLiteral("<a href=\"%1\">%2</a>")
                .arg(QUrl::fromLocalFile(Platform::Paths::programFolder()).toString(QUrl::FullyEncoded).toHtmlEscaped(),
                     escaped));
    }
    // Pairs go first; otherwise each would leave its carriage return behind.
    html.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    html.replace(u'\n', QStringLiteral("<br>"));
    return html;
}

} // namespace Common
