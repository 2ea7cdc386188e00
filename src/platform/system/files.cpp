/*
 * Holds helpers for files, paths, shortcuts and small text or number conversions. A copy runs from
 * CopyFiles through copyTree, which recurses into folders and hands each other entry that is no
 * link to copyFileSafely. Shortcuts are desktop entries: CreateShortcut and RemoveShortcut both
 * get their path from ShortcutFile, so the same group and name lead to the same file. The volume
 * serial comes from a disk's UUID, or from the machine's id when no disk gives one.
 */
#include "platform/system/files.h"

#include "platform/numbers/numbers.h"
#include "platform/system/registry.h"
#include "platform/system/savefile.h"
#include "platform/system/timerhub.h"

#include <QClipboard>
#include <QCryptographicHash>
#include <QCursor>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStorageInfo>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace CommonMethods {

namespace {

// A null character would end the path early in the system's C calls, so such a path is refused
// like an empty one.
bool badPath(const QString &path) { return path.isEmpty() || path.contains(QChar(0)); }

// lastIndexOf gives -1 for a separator that does not occur, so the larger result is the last of
// either kind, or -1 when there is none.
qsizetype lastSeparator(const QString &path) { return std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/')); }

QString applicationsFolder() { return QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation); }

QString autostartFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart");
}

QString desktopFolder() { return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation); }

// Quoting of one argument of an Exec line of a desktop entry. A literal "%" is written "%%", as
// a lone one starts a field code that the desktop replaces.
QString execQuote(const QString &arg)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_./:@%+=,-]+$"));
    QString q = arg;
    // An empty argument does not match either and is written as "", so it keeps its place among
    // the arguments.
    if (!plain.match(arg).hasMatch()) {
        // Backslashes are doubled first; done later, this would also double the ones added before
        // the other marks. For a$b the steps give "a\$b" and, after the last doubling, "a\\$b".
        q.replace(u'\\', QStringLiteral("\\\\"));
        q.replace(u'"', QStringLiteral("\\\""));
        q.replace(u'`', QStringLiteral("\\`"));
        q.replace(u'$', QStringLiteral("\\$"));
        q = u'"' + q + u'"';
        // the desktop-entry reader unescapes backslashes once more
        q.replace(u'\\', QStringLiteral("\\\\"));
    }
    // This applies to unquoted arguments too: 50% matches the plain pattern and still has to
    // become 50%%.
    q.replace(u'%', QStringLiteral("%%"));
    return q;
}

// A desktop entry is read line by line: a line break, or any other control character, in a
// value would end it or start a key of its own.
bool hasControl(const QString &text)
{
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return true;
    return false;
}

bool copyFileSafely(const QString &src, const QString &dst);

bool copyTree(const QString &src, const QString &dst)
{
    QFileInfo si(src);
    // Links are tested first because isDir follows them. A link to a folder is made again as a
    // link, so a link pointing back up the tree cannot make the recursion endless. A link already
    // standing at the destination counts as done.
    if (si.isSymLink())
        return QFile::link(si.symLinkTarget(), dst) || QFileInfo(dst).isSymLink();
    if (si.isDir()) {
        if (!Platform::makeFolder(dst))
            return false;
        // Hidden brings in the dot files, and System the links whose target is gone, which a plain
        // listing leaves out.
        const QStringList entries =
            QDir(src).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        // The first failure ends the copy; what was copied before it stays.
        for (const QString &e : entries)
            if (!copyTree(src + u'/' + e, dst + u'/' + e))
                return false;
        return true;
    }
    return copyFileSafely(src, dst);
}

// The new content goes to a temporary file beside the destination and replaces it by a rename,
// so a copy that fails halfway leaves the old file as it was.
bool copyFileSafely(const QString &src, const QString &dst)
{
    const QFileInfo di(dst);
    if (di.isDir() && !di.isSymLink())
        return false;
    return Platform::copyWhole(src, dst, nullptr, QFileInfo(src).permissions());
}

// The path as it will be once made: the existing part with its links resolved, the rest as given.
QString resolvedPath(const QString &path)
{
    QString at = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QString rest;
    // canonicalFilePath gives nothing for a path that does not exist, so the missing tail is moved
    // to `rest` part by part. If /a/link leads to /b, then /a/link/new/x splits into /a/link and
    // /new/x, and the result is /b/new/x.
    while (!at.isEmpty() && !QFileInfo::exists(at)) {
        const qsizetype i = at.lastIndexOf(u'/');
        if (i < 0)
            break;
        rest = at.mid(i) + rest;
        at = at.left(i);
    }
    const QString base = at.isEmpty() ? QString() : QFileInfo(at).canonicalFilePath();
    return base + rest;
}

} // namespace

bool FileExists(const QString &path)
{
    if (badPath(path))
        return false;
    QFileInfo fi(path);
    // exists() follows links, so a link whose target is gone counts as no file.
    return fi.exists() && !fi.isDir();
}

bool IsFolder(const QString &path)
{
    if (badPath(path))
        return false;
    return QFileInfo(path).isDir();
}

bool WaitForFile(Platform::TimerHub &hub, const QString &path, bool state, float limitSeconds)
{
    // `state` is the state to wait out, not the one hoped for: true waits for the file to go,
    // false for it to appear. The result is the last state seen, so a result equal to `state`
    // means that the wait ended without a change.
    bool r = FileExists(path);
    // The limit is rounded to hundredths of a second: 0.256 gives 26 hundredths, or 260 ms. Any
    // negative limit is passed on as -1.
    const qint64 limitMs = limitSeconds < 0 ? -1 : static_cast<qint64>(std::llround(limitSeconds * 100.0)) * 10;
    hub.waitUntil(
        [&] {
            r = FileExists(path);
            return r != state;
        },
        limitMs);
    return r;
}

QString GetFolderPart(const QString &path)
{
    // The separator itself is dropped: "C:\a\b.txt" gives "C:\a".
    const qsizetype i = lastSeparator(path);
    return i < 0 ? QString() : path.left(i);
}

QString GetFileName(const QString &pathOrUrl)
{
    const qsizetype i = lastSeparator(pathOrUrl);
    return i < 0 ? pathOrUrl : pathOrUrl.mid(i + 1);
}

QString TrimNulls(QString &text)
{
    // Only nulls at the end go, and the caller's own text is changed as well as returned.
    while (!text.isEmpty() && text.back() == QChar(0))
        text.chop(1);
    return text;
}

QString FirstWord(const QString &text)
{
    const QString t = text.trimmed();
    const qsizetype i = t.indexOf(u' ');
    return i < 0 ? t : t.left(i);
}

QString StripQuotes(const QString &text)
{
    const QString t = text.trimmed();
    // The length test keeps a single quote mark from being taken as both the opening and the
    // closing one. One pair is removed, not nested ones.
    if (t.size() >= 2 && t.front() == u'"' && t.back() == u'"')
        return t.mid(1, t.size() - 2);
    return t;
}

bool IsSingleByteText(const QString &text)
{
    for (QChar c : text)
        if (c.unicode() > 0xFF)
            return false;
    return true;
}

qint16 WordToInteger(qint32 value)
{
    // Keeps the low 16 bits and reads them as signed: 65535 gives -1, 40000 gives -25536 and 65536
    // gives 0.
    return static_cast<qint16>(static_cast<quint16>(static_cast<quint32>(value) & 0xFFFFu));
}

// Reads the time as a decimal number whose hundredths are the minutes: "8:30" becomes 8.30, then
// 830, then "08:30". A single digit after the mark therefore counts as tens: "8:5" gives "08:50".
// Text without leading digits gives "00:00", and a time out of range gives an empty string.
QString NormalizeTime(const QString &time)
{
    // leading digits and one decimal point, as the number reader takes them
    const QString t = QString(time).replace(u':', u'.').trimmed();
    static const QRegularExpression num(QStringLiteral("^\\d*\\.?\\d*"));
    const QString n = num.match(t).captured(0);
    bool ok = false;
    const double v = n.isEmpty() || n == QLatin1String(".") ? 0.0 : n.toDouble(&ok);
    if (!n.isEmpty() && n != QLatin1String(".") && !ok)
        return {};
    // "00.00": two decimals, rounded half to even on the hundredths
    const std::int32_t cents = Common::ClampInt32(v * 100.0);
    // The split relies on the rounding above: 0.29 * 100 is slightly below 29 in binary and would
    // lose a minute if cut off.
    const int hours = cents / 100;
    const int minutes = cents % 100;
    // "7:75" gives 775 and fails on its minutes; "24:00" fails on its hours.
    if (hours > 23 || minutes > 59)
        return {};
    return QStringLiteral("%1:%2").arg(hours, 2, 10, QLatin1Char('0')).arg(minutes, 2, 10, QLatin1Char('0'));
}

// Splits linkValue into its upper and lower 32 bits, leaves the lower part in linkValue and mixes
// both with rowId. For 8589934597 and row 3 the halves are 2 and 5: 2 << 16 is 131072, or-ed with
// 2 ^ 3 = 1 gives 131073, and xor 5 gives 131076.
qint32 DecodeLink(double &linkValue, qint32 rowId)
{
    // floor, unlike truncation, keeps the lower part between 0 and 2^32 for a negative value too.
    const double high = std::floor(linkValue / 4294967296.0);
    const double low = linkValue - high * 4294967296.0;
    linkValue = low;
    const qint32 h = static_cast<qint32>(static_cast<qint64>(high));
    // The step through 64 bits is needed because the lower part can exceed the signed 32-bit
    // range; the second cast then keeps its bit pattern.
    const qint32 l = static_cast<qint32>(static_cast<qint64>(low));
    const qint32 shifted = static_cast<qint32>(static_cast<quint32>(h) << 16);
    return (shifted | (h ^ rowId)) ^ l;
}

void CopyToClipboard(quintptr, const QString &text)
{
    // The clipboard belongs to a GUI application; in a program without one the call does nothing.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    if (QClipboard *c = QGuiApplication::clipboard())
        c->setText(text);
}

QString GetSpecialFolder(int csidl)
{
    // The folders common to all users map to the current user's own ones, and an id not listed
    // gives an empty string.
    switch (csidl) {
    case CSIDL_DESKTOP:
    case CSIDL_DESKTOPDIRECTORY:
    case CSIDL_COMMON_DESKTOPDIRECTORY:
        return desktopFolder();
    case CSIDL_PROGRAMS:
    case CSIDL_COMMON_PROGRAMS:
        return applicationsFolder();
    case CSIDL_STARTUP:
    case CSIDL_COMMON_STARTUP:
        return autostartFolder();
    case CSIDL_PERSONAL:
        return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    case CSIDL_APPDATA:
        return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    case CSIDL_LOCAL_APPDATA:
        return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    default:
        return {};
    }
}

// Gives 0 when all was copied, 1 when copying failed, 2 when a path is unusable or the source is
// missing, and DE_DESTSUBTREE when a folder would land in itself.
qint32 CopyFiles(const QString &source, const QString &destination)
{
    if (badPath(source) || badPath(destination))
        return 2;
    QFileInfo si(source);
    // exists() is false for a link whose target is gone; the second test lets it through, since
    // copyTree copies the link itself.
    if (!si.exists() && !si.isSymLink())
        return 2;
    const bool wait = qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
    if (wait)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QString target = destination;
    // An existing folder as destination receives the source under its own name: /a/x copied to /b
    // becomes /b/x.
    if (QFileInfo(destination).isDir())
        target = destination + u'/' + si.fileName();
    if (si.isDir() && !si.isSymLink()) {
        // a folder copied into itself would copy its own copy again, without end
        const QString from = si.canonicalFilePath();
        const QString to = resolvedPath(target);
        // Both paths have their links resolved, so a link cannot hide that the target lies inside
        // the source. The added slash keeps /data/ab from passing as a part of /data/a.
        if (to == from || to.startsWith(from + u'/'))
            return DE_DESTSUBTREE;
    }
    const bool ok = copyTree(source, target);
    if (wait)
        QGuiApplication::restoreOverrideCursor();
    return ok ? 0 : 1;
}

QByteArray Sha256OfFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash h(QCryptographicHash::Sha256);
    // The file is read through the hash in blocks, so its size does not matter for memory. An
    // empty result means it could not be opened or read; an empty file still has a hash.
    if (!h.addData(&f))
        return {};
    return h.result().toHex();
}

QString ShortcutFile(const QString &groupFolder, const QString &linkName)
{
    const QString name = StripQuotes(linkName);
    // The name must be a single path component, or the entry could land outside the folder chosen
    // below.
    if (name.isEmpty() || name.contains(u'/') || name.contains(u'\\') || name == QLatin1String(".")
        || name == QLatin1String("..") || name.contains(QChar(0)))
        return {};
    // walk the group from the programs menu, which lies two levels below the user's profile
    QStringList at{QStringLiteral("Start Menu"), QStringLiteral("Programs")};
    const QStringList parts = QString(groupFolder).replace(u'\\', u'/').split(u'/', Qt::SkipEmptyParts);
    for (const QString &p : parts) {
        if (p == QLatin1String("."))
            continue;
        if (p == QLatin1String("..")) {
            // A group that climbs above the profile has no place here and gives an empty path.
            if (at.isEmpty())
                return {};
            at.removeLast();
            continue;
        }
        at << p;
    }
    // Three places are known. "..\..\Desktop" empties the list and leaves Desktop, the desktop
    // folder; "Startup" gives the autostart folder; any other group below Programs, such as
    // "Tools", becomes a subfolder of the applications folder. Everything else gives an empty
    // path.
    QString folder;
    if (at.size() == 1 && at[0].compare(QLatin1String("Desktop"), Qt::CaseInsensitive) == 0)
        folder = desktopFolder();
    else if (at.size() == 3 && at[0] == QLatin1String("Start Menu") && at[1] == QLatin1String("Programs")
             && at[2].compare(QLatin1String("Startup"), Qt::CaseInsensitive) == 0)
        folder = autostartFolder();
    else if (at.size() >= 2 && at[0] == QLatin1String("Start Menu") && at[1] == QLatin1String("Programs"))
        folder = applicationsFolder()
            + QStringList(at.mid(2)).join(u'/').prepend(at.size() > 2 ? QStringLiteral("/") : QString());
    else
        return {};
    return folder + u'/' + name + QStringLiteral(".desktop");
}

qint32 RemoveShortcut(const QString &groupFolder, const QString &linkName)
{
    const QString file = ShortcutFile(groupFolder, linkName);
    // A shortcut that is not there gives 0, the same as one that could not be removed.
    if (file.isEmpty() || !QFileInfo::exists(file))
        return 0;
    return QFile::remove(file) ? 1 : 0;
}

void CreateShortcut(const QString &targetPath, const QString &groupFolder, const QString &arguments,
                    const QString &linkName, qint16, const QString &)
{
    const QString file = ShortcutFile(groupFolder, linkName);
    const QString target = StripQuotes(targetPath);
    if (file.isEmpty() || target.isEmpty())
        return;
    const QString name = StripQuotes(linkName);
    // The arguments are split first and quoted one by one, so each keeps its bounds under the
    // desktop's quoting rules.
    const QStringList args = QProcess::splitCommand(arguments);
    if (hasControl(target) || hasControl(name) || std::any_of(args.begin(), args.end(), hasControl))
        return;
    QStringList exec{execQuote(target)};
    for (const QString &a : args)
        exec << execQuote(a);
    // A group below Programs may name a subfolder that does not exist yet.
    Platform::makeFolder(QFileInfo(file).absolutePath());
    // Both values go into a single arg() call, which fills the places in one pass; with two calls
    // a "%2" inside the name would be replaced as well.
    const QString entry = QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=%2\nTerminal=false\n")
                              .arg(name, exec.join(u' '));
    // the desktop reads its entries as any other user's program would: not private
    QString why;
    if (!Platform::saveWhole(file, entry.toUtf8(), &why,
                             QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                 | QFileDevice::ReadOther))
        Platform::reportWriteFailure(file, why);
}

// Takes the first eight hexadecimal digits and skips hyphens: "1A2B-3C4D" gives 0x1A2B3C4D. 0
// stands for no serial: too few digits, or another character before the eighth.
quint32 SerialFromUuid(const QString &uuid)
{
    QString hex;
    for (QChar c : uuid) {
        if (c.isDigit() || (c.toLower() >= u'a' && c.toLower() <= u'f'))
            hex += c;
        else if (c != u'-')
            return 0;
        if (hex.size() == 8)
            break;
    }
    if (hex.size() < 8)
        return 0;
    return hex.toUInt(nullptr, 16);
}

quint32 GetVolumeSerial(const QString &root)
{
    QString path = root;
    // A root that is no absolute Unix path, such as "C:\", stands for the root file system.
    if (path.isEmpty() || !path.startsWith(u'/'))
        path = QStringLiteral("/");
    const QStorageInfo si(path);
    if (si.isValid()) {
        // The entries in by-uuid are links named after the UUID. Both sides are resolved to the
        // real device, so a volume mounted under an alias is still found.
        const QString device = QFileInfo(QString::fromLocal8Bit(si.device())).canonicalFilePath();
        QDirIterator it(QStringLiteral("/dev/disk/by-uuid"), QDir::Files | QDir::System);
        while (!device.isEmpty() && it.hasNext()) {
            it.next();
            if (it.fileInfo().canonicalFilePath() == device) {
                // A UUID that yields 0 does not end the search.
                if (const quint32 s = SerialFromUuid(it.fileName()))
                    return s;
            }
        }
    }
    // With no usable UUID the serial comes from the machine's id and is then the same for every
    // root.
    QFile f(QStringLiteral("/etc/machine-id"));
    if (f.open(QIODevice::ReadOnly))
        return SerialFromUuid(QString::fromLatin1(f.readAll().trimmed()));
    return 0;
}

// Only root counts as able to write the startup folder shared by all users.
bool CanWriteCommonStartup() { return ::geteuid() == 0; }

bool IsUACEnabled()
{
    int type = mRegistry::REG_DWORD;
    const QVariant v = mRegistry::GetValueByType(
        mRegistry::HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\System"),
        QStringLiteral("EnableLUA"), type);
    // A missing value counts as off.
    return v.isValid() && v.toInt() == 1;
}

bool InIDE() { return false; }

} // namespace CommonMethods
