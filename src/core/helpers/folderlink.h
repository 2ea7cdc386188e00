#pragma once
// A folder named in a notice opens with a click: the notice carries the folder as a link, and
// the click hands it to the desktop's file manager.
#include <QString>
#include <QUrl>

namespace Common {

// Opens a folder in the desktop's file manager, through Qt's desktop services (a test stands in
// for the file manager with a handler of "file" links of its own, so that none starts).
bool OpenFolder(const QString &folder);

// A link clicked in a notice: a local folder is opened; false for anything else, which the
// caller handles as before.
bool OpenFolderLink(const QUrl &url);

// Whether a plain text names the program folder (so that it is worth showing as a link).
bool NamesProgramFolder(const QString &plain);
// The plain text as rich text for a label or a page: escaped, line ends kept, and the program
// folder's path, where the text names it, a link that opens it.
QString WithFolderLink(const QString &plain);

} // namespace Common
