#pragma once
// The codec installer's work, without any window: the codec file carried as a resource is
// copied into the system folder of a Windows-style tree and registered in that tree's
// System.ini. The program (main.cpp) only chooses the tree and shows the outcome.
#include <QByteArray>
#include <QString>

namespace quendril {

// Name of the codec file in the system folder and the entry that registers it.
inline constexpr char kCodecFile[] = "L3codecp.acm";
inline constexpr char kDriversSection[] = "drivers32";
inline constexpr char kDriversKey[] = "msacm.l3codec";
inline constexpr char kDriversValue[] = "l3codecp.acm";

// The file name with every "." and "~" dropped: the name the file is carried under.
QString ResourceFileName(const QString &fileName);
// folder + file name, with one separator between them.
QString JoinPath(const QString &fileName, const QString &folder);
// Any entry at the path, whatever its kind.
bool FileExists(const QString &path);
// The entry of folder named name case-blind; folder/name when none matches.
QString FindCaseBlind(const QString &folder, const QString &name);

// The bytes of resource type/name (name matched case-blind); false when it is missing or empty.
bool LockResourceData(const QString &resourceName, const QString &resourceType, QByteArray &data);

// The Windows folder's temporary folder and system folder, each ending in "/"; existing
// folders are found case-blind ("Temp", "SYSTEM32").
QString GetWindowsTempDir(const QString &windowsFolder);
QString GetSystemDir(const QString &windowsFolder);

// The text of a profile file with key=value set in section: the section and the key are found
// case-blind, an earlier value is replaced, a missing key is added at the end of its section and a
// missing section at the end of the file. Every other line stays as it was, line ends included.
QByteArray SetProfileString(const QByteArray &text, const QByteArray &section, const QByteArray &key,
                            const QByteArray &value);

// Title of the installer's boxes: its file name without the extension, the first character kept
// and the rest lower-cased.
QString ApplicationTitle(const QString &programPath);

struct Outcome {
    enum Kind {
        Installed,      // copied and registered: the completion notice, exit 0
        CopyFailed,     // nothing registered, System.ini untouched: a failure notice, exit 2
        RegisterFailed, // System.ini could not be written: the application error box, exit 1
    };
    Kind kind = Installed;
    QString target; // the codec file in the system folder
    QString ini;    // the tree's System.ini
    QString detail; // why it failed (the system's words), empty after success
    int exitCode() const;
};

// Copies the carried codec into the tree's system folder, then registers it in System.ini. The
// registration is prepared first, so that a tree whose System.ini cannot be written has nothing
// copied into it, and committed only once the copy is complete; System.ini and the codec file
// are each replaced in one step, so a failure never leaves either half-written.
Outcome Install(const QString &windowsFolder);

// The notices, in both languages at once as the installer shows them.
QString CompletionText();
QString CopyFailureText(const Outcome &o);
// The application error box's text for a System.ini that cannot be written.
QString RegisterFailureText(const QString &moduleName);

} // namespace quendril
