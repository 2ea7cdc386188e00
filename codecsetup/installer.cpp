/*
 * Installs a codec carried in the program's own resources into a Windows folder tree and registers
 * it in that tree's System.ini. Install drives the work: it prepares the changed ini text in a
 * pending save, copies the codec through a temporary file into the system folder, and commits the
 * ini last. Names in the tree are looked up without regard to letter case, so existing files and
 * folders are reused however they are spelled. The result travels in an Outcome, which the text
 * functions at the end and exitCode turn into messages and a process result.
 */
#include "installer.h"

#include "platform/system/savefile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <vector>

namespace quendril {

// Drops the dots and tildes from a file name to get the name its resource is stored under:
// "ab~1.acm" becomes "ab1acm".
QString ResourceFileName(const QString &fileName)
{
    QString out;
    for (const QChar c : fileName)
        if (c != u'.' && c != u'~')
            out += c;
    return out;
}

// The file name comes first and the folder second. An empty folder gives "/name", a path at the
// root, not a relative one.
QString JoinPath(const QString &fileName, const QString &folder)
{
    return folder.endsWith(u'/') ? folder + fileName : folder + u'/' + fileName;
}

// QFileInfo::exists follows links, so a link whose target is gone would count as absent; the
// second test makes it count as taken.
bool FileExists(const QString &path) { return QFileInfo(path).exists() || QFileInfo(path).isSymLink(); }

// The exact spelling wins, then the first entry that differs in case alone: asked for "System.ini"
// it finds "SYSTEM.INI". With no match the exact path is returned although nothing is there, so
// callers can use it to create the file.
QString FindCaseBlind(const QString &folder, const QString &name)
{
    const QString exact = JoinPath(name, folder);
    if (FileExists(exact))
        return exact;
    const QStringList entries =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return JoinPath(e, folder);
    return exact;
}

// The type is the folder below ":/" and the name is matched without regard to case. An empty
// resource counts as a failure, like a missing or unreadable one, and data is then left empty.
bool LockResourceData(const QString &resourceName, const QString &resourceType, QByteArray &data)
{
    data.clear();
    const QString folder = QStringLiteral(":/") + resourceType;
    QString path;
    QDirIterator it(folder, QDir::Files);
    while (it.hasNext()) {
        const QString candidate = it.next();
        if (QFileInfo(candidate).fileName().compare(resourceName, Qt::CaseInsensitive) == 0) {
            path = candidate;
            break;
        }
    }
    if (path.isEmpty())
        return false;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    data = f.readAll();
    return !data.isEmpty();
}

namespace {

// The folder named name inside the Windows folder, made when it is missing. The Windows folder
// itself is never made here: a tree that is not there is not one to install into.
QString subFolder(const QString &windowsFolder, const QString &name)
{
    QString folder = FindCaseBlind(windowsFolder, name);
    if (!QFileInfo(folder).isDir() && QFileInfo(windowsFolder).isDir())
        Platform::makeFolder(JoinPath(QFileInfo(folder).fileName(), windowsFolder));
    // The path is returned whether or not the folder exists by now. JoinPath accepts the closing
    // slash without doubling it.
    return folder + u'/';
}

QByteArray trimmed(const QByteArray &line) { return line.trimmed(); }

} // namespace

QString GetWindowsTempDir(const QString &windowsFolder) { return subFolder(windowsFolder, QStringLiteral("TEMP")); }

QString GetSystemDir(const QString &windowsFolder) { return subFolder(windowsFolder, QStringLiteral("system32")); }

// Works on text alone and returns the whole new content; no file is touched. The key is replaced
// in the first section of that name, or added to it, or the section is appended with the key.
// Section and key are compared without regard to case, and other lines keep their bytes.
QByteArray SetProfileString(const QByteArray &text, const QByteArray &section, const QByteArray &key,
                            const QByteArray &value)
{
    struct Line {
        QByteArray body;
        QByteArray end;
    };
    // Each line keeps its own end beside its body, so joining them gives the input back even when
    // line ends are mixed. "a=1\r\n" is split into "a=1" and "\r\n"; a last line without an end
    // gets an empty one.
    std::vector<Line> lines;
    for (qsizetype pos = 0; pos < text.size();) {
        qsizetype nl = text.indexOf('\n', pos);
        if (nl < 0) {
            lines.push_back({text.mid(pos), {}});
            break;
        }
        qsizetype bodyEnd = nl;
        if (bodyEnd > pos && text[bodyEnd - 1] == '\r')
            --bodyEnd;
        lines.push_back({text.mid(pos, bodyEnd - pos), text.mid(bodyEnd, nl + 1 - bodyEnd)});
        pos = nl + 1;
    }
    // Added lines follow the text: a bare line feed if it has those and no "\r\n", otherwise
    // "\r\n", which is also the choice for an empty text.
    const QByteArray eol = text.contains('\n') && !text.contains("\r\n") ? QByteArray("\n") : QByteArray("\r\n");
    const QByteArray entry = key + '=' + value;

    // Blanks around and inside the brackets are ignored, so "[ abc ]" names "abc". Without a
    // closing bracket the rest of the line is the name.
    auto isHeader = [](const QByteArray &body, QByteArray *name) {
        const QByteArray t = trimmed(body);
        if (!t.startsWith('['))
            return false;
        const qsizetype close = t.indexOf(']');
        *name = trimmed(close < 0 ? t.mid(1) : t.mid(1, close - 1));
        return true;
    };
    auto sameName = [](const QByteArray &a, const QByteArray &b) { return a.compare(b, Qt::CaseInsensitive) == 0; };

    qsizetype sectionStart = -1;  // index of the header line
    qsizetype lastInSection = -1; // last line of the section that is not blank
    for (qsizetype i = 0; i < qsizetype(lines.size()); ++i) {
        QByteArray name;
        if (isHeader(lines[i].body, &name)) {
            // The next header ends the section, so a later section of the same name is not
            // searched.
            if (sectionStart >= 0)
                break;
            if (sameName(name, section)) {
                sectionStart = i;
                lastInSection = i;
            }
            continue;
        }
        if (sectionStart < 0)
            continue;
        const QByteArray t = trimmed(lines[i].body);
        // Blank lines don't move lastInSection, so a new entry lands before the blank lines that
        // part this section from the next.
        if (t.isEmpty())
            continue;
        lastInSection = i;
        const qsizetype eq = lines[i].body.indexOf('=');
        if (!t.startsWith(';') && eq >= 0 && sameName(trimmed(lines[i].body.left(eq)), key)) {
            // The key keeps the spelling it has in the file, while blanks around the equals sign
            // go: "WAVE = a.drv" set to "b.drv" becomes "WAVE=b.drv". The line end stays as it
            // was.
            lines[i].body = trimmed(lines[i].body.left(eq)) + '=' + value;
            QByteArray out;
            for (const Line &l : lines)
                out += l.body + l.end;
            return out;
        }
    }

    std::vector<Line> added;
    qsizetype at;
    if (sectionStart >= 0) {
        at = lastInSection + 1;
        added.push_back({entry, eol});
    } else {
        at = qsizetype(lines.size());
        added.push_back({'[' + section + ']', eol});
        added.push_back({entry, eol});
    }
    // a last line without its line end gets one before anything follows it
    if (at > 0 && lines[at - 1].end.isEmpty())
        lines[at - 1].end = eol;
    lines.insert(lines.begin() + at, added.begin(), added.end());
    QByteArray out;
    for (const Line &l : lines)
        out += l.body + l.end;
    return out;
}

// Only the last suffix is cut off, then all but the first letter is lowered: "/x/SETUP.EXE" gives
// "Setup".
QString ApplicationTitle(const QString &programPath)
{
    const QString base = QFileInfo(programPath).completeBaseName();
    return base.left(1) + base.mid(1).toLower();
}

int Outcome::exitCode() const
{
    switch (kind) {
    case Installed:
        return 0;
    case RegisterFailed:
        return 1;
    case CopyFailed:
        return 2;
    }
    // Reached only if kind holds a value outside the cases above; it then counts as a failed copy.
    return 2;
}

namespace {

// Writes the carried codec to the temporary file and moves it over the target; false with the
// reason in why when any step fails. Both go through the checked save: a short write or a failed
// sync keeps the old file. The temporary file never outlives the call.
bool ExtractResourceToFile(const QString &resourceName, const QString &resourceType, const QString &tempFolder,
                           const QString &target, QString &why)
{
    QByteArray data;
    if (!LockResourceData(resourceName, resourceType, data)) {
        why = QStringLiteral("the installer carries no codec");
        return false;
    }
    const QString temp = JoinPath(QStringLiteral("tmp.zip"), tempFolder);
    QString err;
    if (!Platform::saveWhole(temp, data, &err)) {
        why = err + QStringLiteral(" (") + temp + u')';
        QFile::remove(temp);
        return false;
    }

    // an earlier codec marked read-only is replaced all the same
    if (FileExists(target)) {
        // Adds the owner's write permission to those already set, leaving the others as they are.
        const QFileDevice::Permissions p = QFile::permissions(target);
        if (!(p & QFileDevice::WriteOwner))
            QFile::setPermissions(target, p | QFileDevice::WriteOwner);
    }
    bool copied = false;
    {
        // The inner block closes this file before it is removed below, which matters on systems
        // that refuse to remove an open file.
        QFile in(temp);
        if (!in.open(QIODevice::ReadOnly)) {
            why = in.errorString() + QStringLiteral(" (") + temp + u')';
        } else {
            const QByteArray bytes = in.readAll();
            // The target is written only when the temporary copy matches the resource byte for
            // byte. Every failing branch sets why, and copied turns true in the last one alone.
            if (bytes != data)
                why = QStringLiteral("the codec read back differs") + QStringLiteral(" (") + temp + u')';
            else if (!Platform::saveWhole(target, bytes, &err))
                why = err + QStringLiteral(" (") + target + u')';
            else
                copied = true;
        }
    }
    QFile::remove(temp);
    return copied;
}

} // namespace

// The order matters: a failure before the commit leaves System.ini as it was. The successful path
// never sets kind, so a new Outcome has to start out as Installed.
Outcome Install(const QString &windowsFolder)
{
    Outcome o;
    o.ini = FindCaseBlind(windowsFolder, QStringLiteral("System.ini"));

    // The new System.ini is written beside the old one before anything is copied: a tree
    // that cannot take it gets nothing.
    QByteArray old;
    {
        // A missing System.ini is treated as empty and gets just the section and its entry. One
        // that exists but can't be read stops the installation, since building on empty text would
        // lose its content.
        QFile f(o.ini);
        if (f.exists() && f.open(QIODevice::ReadOnly))
            old = f.readAll();
        else if (f.exists()) {
            o.kind = Outcome::RegisterFailed;
            o.detail = f.errorString();
            return o;
        }
    }
    Platform::SaveStream ini(o.ini);
    const QByteArray text = SetProfileString(old, kDriversSection, kDriversKey, kDriversValue);
    if (!ini.open() || !ini.write(text)) {
        o.kind = Outcome::RegisterFailed;
        o.detail = ini.error();
        return o;
    }

    const QString systemDir = GetSystemDir(windowsFolder);
    // An existing codec is found under its own spelling and replaced, so no second file differing
    // in case appears beside it.
    o.target = FindCaseBlind(systemDir, QString::fromLatin1(kCodecFile));
    const QString resource = ResourceFileName(QString::fromLatin1(kCodecFile));
    if (!ExtractResourceToFile(resource, QStringLiteral("APPL"), GetWindowsTempDir(windowsFolder), o.target,
                               o.detail)) {
        ini.cancel(); // registered only once the codec is in place
        o.kind = Outcome::CopyFailed;
        return o;
    }
    // If this fails, the codec is already in the system folder and stays there; the result reports
    // the failed registration.
    if (!ini.commit()) {
        o.kind = Outcome::RegisterFailed;
        o.detail = ini.error();
        return o;
    }
    return o;
}

QString CompletionText()
{
    return QStringLiteral("انتهى تثبيت الدعم لضغط الصوت") + QStringLiteral("\n\n")
        + QStringLiteral("Installation for sound Compression is complete");
}

// The detail is filled into the English sentence alone, because arg binds to the last literal
// before the parts are joined.
QString CopyFailureText(const Outcome &o)
{
    return QStringLiteral("لم يتم تثبيت الدعم لضغط الصوت") + QStringLiteral("\n\n")
        + QStringLiteral("Installation for sound Compression has failed: %1").arg(o.detail);
}

QString RegisterFailureText(const QString &moduleName)
{
    // The address is where the installer's work begins, in the form the error box has always
    // used: hexadecimal digits, no prefix.
    const auto address = reinterpret_cast<quintptr>(&Install);
    // The address is padded to two digits per pointer byte, so with 8-byte pointers 4012A0 is
    // shown as 00000000004012A0. This message doesn't end in a full stop, so one is added as the
    // fifth argument.
    const QString message = QStringLiteral("Unable to write to %1").arg(QStringLiteral("System.ini"));
    return QStringLiteral("Exception %1 in module %2 at %3.\n%4%5")
        .arg(QStringLiteral("EIniFileException"), moduleName,
             QString::number(address, 16).toUpper().rightJustified(int(sizeof(void *)) * 2, u'0'), message,
             message.endsWith(u'.') ? QString() : QStringLiteral("."));
}

} // namespace quendril
