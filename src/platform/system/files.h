#pragma once
// CommonMethods: small shared file, path, text and shell services.
// Paths are Linux paths; the path splitters also know "\" so that texts written in the
// Windows form (stored paths, URLs) split the same way.
#include <QByteArray>
#include <QString>

namespace Platform {
class TimerHub;
}

namespace CommonMethods {

bool FileExists(const QString &path);
bool IsFolder(const QString &path);
// state true waits while the file exists, false while it is missing; limit in seconds
// (negative: no limit, 0: one check), on hub's waits. The last FileExists result.
bool WaitForFile(Platform::TimerHub &hub, const QString &path, bool state, float limitSeconds);
QString GetFolderPart(const QString &path);
QString GetFileName(const QString &pathOrUrl);
QString TrimNulls(QString &text);
QString FirstWord(const QString &text);
QString StripQuotes(const QString &text);
bool IsSingleByteText(const QString &text);
qint16 WordToInteger(qint32 value);
// Typed time to "HH:mm": the minutes are read as a decimal fraction (4:5 is 04:50).
// An unreadable time gives the empty text.
QString NormalizeTime(const QString &time);
qint32 DecodeLink(double &linkValue, qint32 rowId);
// The window handle is not needed here; kept for callers that pass one.
void CopyToClipboard(quintptr window, const QString &text);

// Shell folder numbers the program uses.
constexpr int CSIDL_DESKTOP = 0;
constexpr int CSIDL_PROGRAMS = 2;
constexpr int CSIDL_PERSONAL = 5;
constexpr int CSIDL_STARTUP = 7;
constexpr int CSIDL_DESKTOPDIRECTORY = 16;
constexpr int CSIDL_COMMON_PROGRAMS = 23;
constexpr int CSIDL_COMMON_STARTUP = 24;
constexpr int CSIDL_COMMON_DESKTOPDIRECTORY = 25;
constexpr int CSIDL_APPDATA = 26;
constexpr int CSIDL_LOCAL_APPDATA = 28;
// The user's folder standing for the shell folder; empty for a number without one.
QString GetSpecialFolder(int csidl);

// Copies a file or a folder (with its content) to destination; a folder copied onto an
// existing folder arrives inside it under its own name. Existing files are overwritten, each by
// a rename of its finished copy, so a failed copy keeps the old file. 0 on success, otherwise a
// non-zero code: DE_DESTSUBTREE (nothing copied) for a folder copied into itself.
constexpr qint32 DE_DESTSUBTREE = 0x76;
qint32 CopyFiles(const QString &source, const QString &destination);

// SHA-256 of a file in lower-case hex; empty when it cannot be read.
QByteArray Sha256OfFile(const QString &path);

// Shortcuts are XDG desktop entries in the user's folders: the group "\Startup" of the
// programs menu is the autostart folder, "..\..\Desktop" the desktop, any other group a folder
// of the applications menu. Nothing is written outside the user's folders, whatever the
// private flag says. RemoveShortcut: 1 removed, 0 nothing to remove or not allowed.
qint32 RemoveShortcut(const QString &groupFolder, const QString &linkName);
void CreateShortcut(const QString &targetPath, const QString &groupFolder, const QString &arguments,
                    const QString &linkName, qint16 privateFlag, const QString &parentLocation);
// The desktop entry file a shortcut lives in; empty when the group or name is not allowed.
QString ShortcutFile(const QString &groupFolder, const QString &linkName);

// The serial of the volume holding root (a Linux path; a drive form such as "C:\" means the
// root file system): the first 32 bits of the file system's UUID, else of the machine id.
quint32 GetVolumeSerial(const QString &root);
// The first 32 bits of a file-system UUID ("3f2a...-..." or a FAT "ABCD-1234"); 0 when none.
quint32 SerialFromUuid(const QString &uuid);

// The process runs with administrator rights: its effective user id is root's.
bool CanWriteCommonStartup();
bool IsUACEnabled();
bool InIDE();

} // namespace CommonMethods
