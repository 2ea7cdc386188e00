/*
 * Keeps a registry-like tree in one profile file: a key is a section named by its full path, and a
 * value is a line in that section holding its type and its bytes in hex. Calls that take a root
 * refuse an unknown one, turn the path into a section name and check that the key is there before
 * they touch a value. Reads try the fixed machine facts before the file and convert the bytes
 * last. A key has to be created before values can be written to it.
 */
#include "platform/system/registry.h"
#include "platform/system/savefile.h"

#include "platform/system/codepage.h"
#include "platform/system/paths.h"
#include "platform/system/profilefile.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

namespace mRegistry {

namespace {

struct Stored {
    bool exists = false;
    int type = 0;
    QByteArray bytes; // raw value bytes as the registry keeps them (text with its NULs)
};

// An empty result marks an unsupported root. Callers test for it before building a section name,
// because an empty name has no backslash and sectionExists would take it for a root.
QString rootName(quint32 root)
{
    switch (root) {
    case HKEY_CURRENT_USER:
        return QStringLiteral("HKEY_CURRENT_USER");
    case HKEY_LOCAL_MACHINE:
        return QStringLiteral("HKEY_LOCAL_MACHINE");
    default:
        return {};
    }
}

// Names are kept in a profile file, whose lines give some characters a meaning of their own: a
// line break ends a line, "=" ends a key name, "]" a section name, a leading "[", ";" or "#"
// makes a section or a comment, and blanks around a name are trimmed. Such characters (and "%",
// the escape itself) are written as "%" with two hex digits, so every name reads back as it was
// written; names without them are stored as they are.
QString escapeName(const QString &name, bool valueName)
{
    QString out;
    const qsizetype n = name.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = name[i];
        const bool edge = i == 0 || i == n - 1;
        // With valueName set, "a=b" becomes "a%3Db" and a leading "@" becomes "%40"; in a key name
        // both stay as they are.
        const bool special = c.unicode() < 0x20 || c.unicode() == 0x7F || c == u'%' || c == u'[' || c == u']'
            || (valueName && c == u'=') || (edge && c.isSpace())
            || (i == 0 && (c == u';' || c == u'#' || (valueName && c == u'@')));
        if (special)
            out += QStringLiteral("%%1").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper();
        else
            out += c;
    }
    return out;
}

QString unescapeName(const QString &stored)
{
    QString out;
    for (qsizetype i = 0; i < stored.size(); ++i) {
        bool ok = false;
        // A "%" without two hex digits after it is copied unchanged, so "50%" stays "50%".
        const uint code = stored[i] == u'%' && i + 2 < stored.size() ? stored.mid(i + 1, 2).toUInt(&ok, 16) : 0;
        if (ok) {
            out += QChar(char16_t(code));
            i += 2;
        } else {
            out += stored[i];
        }
    }
    return out;
}

QString normalise(const QString &subKey)
{
    // Empty parts vanish: "/Software//App/" becomes "Software\App".
    QStringList parts = QString(subKey).replace(u'/', u'\\').split(u'\\', Qt::SkipEmptyParts);
    return parts.join(u'\\');
}

QString sectionOf(quint32 root, const QString &subKey)
{
    // Splitting comes before escaping, and escapeName leaves backslashes alone, so EnumSubKeys can
    // still cut a section name into levels.
    QStringList parts = normalise(subKey).split(u'\\', Qt::SkipEmptyParts);
    for (QString &p : parts)
        p = escapeName(p, false);
    return parts.isEmpty() ? rootName(root) : rootName(root) + u'\\' + parts.join(u'\\');
}

// The default value (empty name) is "@"; a value really named "@" is escaped, so the two differ.
QString valueKey(const QString &name) { return name.isEmpty() ? QStringLiteral("@") : escapeName(name, true); }

Platform::ProfileFile store() { return Platform::ProfileFile(storeFile()); }

QByteArray textBytes(const QString &s) { return Platform::toAnsi(s) + QByteArray(1, '\0'); }

// Machine-wide values of Windows that the program reads, answered from the Linux facts:
// - the product identifier is the machine id of systemd (/etc/machine-id);
// - user account control is on: a Linux desktop user is never an administrator without asking
//   (sudo / polkit);
// - the ANSI and OEM code pages are the Arabic ones (1256, 720): the program converts its ANSI
//   texts with windows-1256 whatever the locale.
Stored machineFact(const QString &section, const QString &name)
{
    Stored s;
    const auto is = [&](const char *sec, const char *val) {
        return section.compare(QLatin1String(sec), Qt::CaseInsensitive) == 0
            && name.compare(QLatin1String(val), Qt::CaseInsensitive) == 0;
    };
    if (is("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", "ProductId")) {
        // When this file cannot be read, exists stays false and readStored looks in the user's
        // store instead.
        QFile f(QStringLiteral("/etc/machine-id"));
        if (f.open(QIODevice::ReadOnly)) {
            s.exists = true;
            s.type = REG_SZ;
            s.bytes = textBytes(QString::fromLatin1(f.readAll().trimmed()));
        }
    } else if (is("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\System", "EnableLUA")) {
        s.exists = true;
        s.type = REG_DWORD;
        // The length is passed because the array would otherwise end at the first NUL; the four
        // bytes are 1 in little-endian order.
        s.bytes = QByteArray("\x01\0\0\0", 4);
    } else if (is("HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\Nls\\CodePage", "ACP")) {
        s = {true, REG_SZ, textBytes(QStringLiteral("1256"))};
    } else if (is("HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\Nls\\CodePage", "OEMCP")) {
        s = {true, REG_SZ, textBytes(QStringLiteral("720"))};
    }
    return s;
}

bool sectionExists(const QString &section)
{
    if (section.contains(u'\\') == false)
        return true; // a root always exists
    // The section itself must be present: a file holding only "...\A\B" does not make "...\A"
    // exist, which is why CreateKey writes each missing level.
    return store().sections().contains(section, Qt::CaseInsensitive);
}

Stored readStored(const QString &section, const QString &name)
{
    Stored fact = machineFact(section, name);
    if (fact.exists)
        return fact;
    Stored s;
    Platform::ProfileFile f = store();
    if (!f.contains(section, valueKey(name)))
        return s;
    // The -1 lifts the default cut at 249 characters. With that cut, "1:" would leave 247
    // characters of hex, and a text would lose everything past its first 123 bytes.
    const QString v = f.read(section, valueKey(name), QString(), -1);
    const int colon = v.indexOf(u':');
    if (colon <= 0)
        return s;
    s.exists = true;
    s.type = v.left(colon).toInt();
    s.bytes = QByteArray::fromHex(v.mid(colon + 1).toLatin1());
    return s;
}

bool machineKey(const QString &section)
{
    // These paths must match those in machineFact. A fact whose path is not listed here could be
    // read only if the file happened to hold that section, and WriteValue would not refuse its
    // key.
    static const char *keys[] = {
        "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion",
        "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\System",
        "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\Nls\\CodePage",
    };
    for (const char *k : keys)
        if (section.compare(QLatin1String(k), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool keyOpens(const QString &section) { return machineKey(section) || sectionExists(section); }

QVariant fromStored(const Stored &s, const QVariant &def)
{
    const qsizetype size = s.bytes.size();
    switch (s.type) {
    case REG_SZ:
    case REG_EXPAND_SZ: {
        if (size == 0)
            return def;
        QString text = Platform::fromAnsi(s.bytes.left(size - 1));
        if (s.type == REG_EXPAND_SZ) {
            // %NAME% references expanded from the environment; unknown ones stay as written
            QString out;
            int i = 0;
            while (i < text.size()) {
                // With HOME set to /home/u, "%HOME%/x" gives a = 0 and b = 5; the variable's text
                // replaces positions 0 to 5 and i moves to 6. A lone "%" has no partner, so the
                // rest is copied and the loop ends. "%%" encloses an empty name and stays.
                int a = text.indexOf(u'%', i);
                int b = a < 0 ? -1 : text.indexOf(u'%', a + 1);
                if (a < 0 || b < 0) {
                    out += text.mid(i);
                    break;
                }
                out += text.mid(i, a - i);
                const QString var = text.mid(a + 1, b - a - 1);
                if (!var.isEmpty() && qEnvironmentVariableIsSet(var.toLocal8Bit().constData()))
                    out += qEnvironmentVariable(var.toLocal8Bit().constData());
                else
                    out += text.mid(a, b - a + 1);
                i = b + 1;
            }
            text = out;
        }
        return text;
    }
    case REG_BINARY:
        return s.bytes;
    case REG_DWORD:
        // Fewer than four bytes would make the read run past the array. The result is signed, so
        // ff ff ff ff reads as -1.
        if (size < 4)
            return def;
        return QVariant::fromValue<qint32>(qFromLittleEndian<qint32>(s.bytes.constData()));
    case REG_MULTI_SZ: {
        if (size < 2)
            return def;
        // Only the two closing NULs are dropped; those between the strings stay in the returned
        // text. The test for an empty first string works on a copy because CutAtNul changes its
        // argument.
        QString text = Platform::fromAnsi(s.bytes.left(size - 2));
        QString first = text;
        CutAtNul(first);
        return first.isEmpty() ? def : QVariant(text);
    }
    default:
        return def;
    }
}

} // namespace

QString storeFile() { return Platform::Paths::userStoreFolder() + QStringLiteral("/registry.ini"); }

QString CutAtNul(QString &text)
{
    const int i = text.indexOf(QChar(0));
    if (i >= 0)
        text.truncate(i);
    return text;
}

qint32 CreateKey(quint32 root, const QString &subKey)
{
    // A bare root cannot be created, so an empty path fails here instead of being reported as
    // existing.
    if (rootName(root).isEmpty() || normalise(subKey).isEmpty())
        return 0;
    const QString section = sectionOf(root, subKey);
    if (keyOpens(section))
        return 2;
    Platform::makeFolder(Platform::Paths::userStoreFolder());
    Platform::ProfileFile f = store();
    // every missing level is created, as the registry does
    const QStringList parts = normalise(subKey).split(u'\\');
    QString path;
    for (const QString &p : parts) {
        // For "A\B\C" with only A present, A\B and then A\B\C are written, each with its own save.
        // If the second save fails, A\B stays in the file and the result is 0.
        path = path.isEmpty() ? p : path + u'\\' + p;
        const QString sec = sectionOf(root, path);
        // A value that a caller names "@@key" is stored as "%40@key", so it cannot collide with
        // the marker line.
        if (!sectionExists(sec)) {
            // an empty section needs a line to exist in the file
            if (!f.write(sec, QStringLiteral("@@key"), QStringLiteral("1")))
                return 0;
        }
    }
    return 1;
}

bool KeyExists(quint32 root, const QString &subKey)
{
    if (rootName(root).isEmpty())
        return false;
    return keyOpens(sectionOf(root, subKey));
}

QStringList EnumSubKeys(quint32 root, const QString &subKey)
{
    QStringList out;
    if (rootName(root).isEmpty())
        return out;
    const QString section = sectionOf(root, subKey);
    if (!keyOpens(section))
        return out;
    // The closing backslash keeps "App2" from passing as a child of "App".
    const QString prefix = section + u'\\';
    for (const QString &s : store().sections()) {
        if (!s.startsWith(prefix, Qt::CaseInsensitive))
            continue;
        // Only the first level below the key counts: "App\X\Y" followed by "App\x" gives a single
        // "X". Unescaping waits until after the cut because the prefix is compared in its stored
        // form.
        const QString child = unescapeName(s.mid(prefix.size()).section(u'\\', 0, 0));
        if (!child.isEmpty() && !out.contains(child, Qt::CaseInsensitive))
            out << child;
    }
    return out;
}

QVariant GetValueByType(quint32 root, const QString &subKey, const QString &valueName, int &type)
{
    if (rootName(root).isEmpty())
        return {};
    const QString section = sectionOf(root, subKey);
    if (!keyOpens(section))
        return {};
    const Stored s = readStored(section, valueName);
    // type carries the request in and the stored type out, so the request is saved before it is
    // overwritten. When the value is absent, type keeps what the caller passed.
    const int asked = type;
    QVariant v;
    if (s.exists)
        type = s.type;
    // The requested type picks the conversion even when the stored type differs. An absent value
    // gives an invalid QVariant for text and numbers but one zero byte for REG_BINARY.
    switch (asked) {
    case REG_SZ:
    case REG_EXPAND_SZ:
    case REG_MULTI_SZ:
        if (s.exists)
            v = Platform::fromAnsi(s.bytes); // no expansion here
        break;
    case REG_BINARY:
        v = s.exists ? s.bytes : QByteArray(1, '\0');
        break;
    case REG_DWORD:
        if (s.exists && s.bytes.size() >= 4)
            v = QVariant::fromValue<qint32>(qFromLittleEndian<qint32>(s.bytes.constData()));
        break;
    default:
        v = QVariant::fromValue<qint16>(-1);
        break;
    }
    // Text was decoded together with its terminator. One NUL comes off, so a REG_MULTI_SZ text,
    // written with two, keeps one.
    if (v.typeId() == QMetaType::QString) {
        QString t = v.toString();
        if (t.endsWith(QChar(0)))
            v = t.left(t.size() - 1);
    }
    return v;
}

QVariant ReadValue(quint32 root, const QString &subKey, const QString &valueName, const QVariant &def, bool *found)
{
    if (found)
        *found = false;
    if (rootName(root).isEmpty())
        return def;
    const QString section = sectionOf(root, subKey);
    if (!keyOpens(section))
        return def;
    const Stored s = readStored(section, valueName);
    if (!s.exists)
        return def;
    // Set before the conversion, so found is true even when fromStored falls back to def, as for a
    // REG_DWORD of two bytes.
    if (found)
        *found = true;
    return fromStored(s, def);
}

bool WriteValue(quint32 root, const QString &subKey, const QString &valueName, const QVariant &data, int type)
{
    if (rootName(root).isEmpty())
        return false;
    const QString section = sectionOf(root, subKey);
    // The backslash test refuses values directly under a root, which sectionExists alone would let
    // through.
    if (machineKey(section) || !sectionExists(section) || !section.contains(u'\\'))
        return false; // machine facts are read-only; a missing key is not created here
    QByteArray bytes;
    switch (type) {
    case REG_SZ:
    case REG_EXPAND_SZ:
        bytes = textBytes(data.toString());
        break;
    case REG_MULTI_SZ:
        bytes = Platform::toAnsi(data.toString()) + QByteArray(2, '\0');
        break;
    case REG_BINARY:
        bytes = data.toByteArray();
        break;
    case REG_DWORD: {
        bool ok = false;
        // Reading 64 bits lets unsigned numbers through: 4294967295 is stored as ff ff ff ff and
        // reads back as -1.
        const qint64 n = data.toLongLong(&ok);
        if (!ok)
            return false;
        bytes.resize(4);
        qToLittleEndian<qint32>(static_cast<qint32>(n), bytes.data());
        break;
    }
    default:
        return false;
    }
    Platform::ProfileFile f = store();
    // Hex leaves the profile parser no blanks to trim, quotes to strip or line breaks to split on.
    // A REG_SZ of "720" is saved as "1:37323000".
    return f.write(section, valueKey(valueName), QString::number(type) + u':' + QString::fromLatin1(bytes.toHex()));
}

} // namespace mRegistry
