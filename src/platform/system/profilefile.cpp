#include "platform/system/profilefile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace Platform {

namespace {
QString decode(const QByteArray &bytes)
{
    // New files are UTF-8; a line that is not (an old ANSI file, stray binary) is taken byte for
    // byte so that it still round-trips unchanged when the file is written again.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString s = utf8.decode(bytes);
    if (!utf8.hasError())
        return s;
    return QString::fromLatin1(bytes);
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}
} // namespace

ProfileFile::ProfileFile(QString path) : path_(std::move(path)) {}

ProfileFile::Line ProfileFile::parse(const QByteArray &raw)
{
    Line l;
    l.raw = raw;
    QByteArray t = raw.trimmed();
    if (t.isEmpty() || t.startsWith(';') || t.startsWith('#'))
        return l;
    if (t.startsWith('[')) {
        int close = t.indexOf(']');
        if (close > 0) {
            l.kind = Line::Section;
            l.name = decode(t.mid(1, close - 1)).trimmed();
        }
        return l;
    }
    int eq = t.indexOf('=');
    if (eq <= 0)
        return l;
    l.kind = Line::Key;
    l.name = decode(t.left(eq)).trimmed();
    QString v = decode(t.mid(eq + 1)).trimmed();
    if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    l.value = v;
    return l;
}

QList<ProfileFile::Line> ProfileFile::load(bool *crlf) const
{
    QList<Line> lines;
    QFile f(path_);
    if (crlf)
        *crlf = false;
    if (!f.open(QIODevice::ReadOnly))
        return lines;
    QByteArray all = f.readAll();
    if (crlf)
        *crlf = all.contains("\r\n");
    // NUL bytes and lone CRs in a damaged file are just part of a line.
    const QList<QByteArray> parts = all.split('\n');
    for (int i = 0; i < parts.size(); ++i) {
        QByteArray p = parts[i];
        if (i == parts.size() - 1 && p.isEmpty())
            break; // the file ended with a line break
        if (p.endsWith('\r'))
            p.chop(1);
        lines.append(parse(p));
    }
    return lines;
}

bool ProfileFile::save(const QList<Line> &lines, bool crlf) const
{
    QSaveFile f(path_);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const QByteArray eol = crlf ? "\r\n" : "\n";
    for (const Line &l : lines) {
        f.write(l.raw);
        f.write(eol);
    }
    return f.commit();
}

QString ProfileFile::read(const QString &section, const QString &key, const QString &def,
                          int maxChars) const
{
    const QList<Line> lines = load();
    bool inSection = false;
    for (const Line &l : lines) {
        if (l.kind == Line::Section)
            inSection = sameName(l.name, section);
        else if (inSection && l.kind == Line::Key && sameName(l.name, key))
            return maxChars < 0 ? l.value : l.value.left(maxChars);
    }
    return maxChars < 0 ? def : def.left(maxChars);
}

bool ProfileFile::contains(const QString &section, const QString &key) const
{
    const QList<Line> lines = load();
    bool inSection = false;
    for (const Line &l : lines) {
        if (l.kind == Line::Section)
            inSection = sameName(l.name, section);
        else if (inSection && l.kind == Line::Key && sameName(l.name, key))
            return true;
    }
    return false;
}

QStringList ProfileFile::sections() const
{
    QStringList out;
    for (const Line &l : load())
        if (l.kind == Line::Section && !out.contains(l.name, Qt::CaseInsensitive))
            out << l.name;
    return out;
}

QStringList ProfileFile::keys(const QString &section) const
{
    QStringList out;
    bool inSection = false;
    for (const Line &l : load()) {
        if (l.kind == Line::Section)
            inSection = sameName(l.name, section);
        else if (inSection && l.kind == Line::Key && !out.contains(l.name, Qt::CaseInsensitive))
            out << l.name;
    }
    return out;
}

bool ProfileFile::write(const QString &section, const QString &key, const QString &value)
{
    bool crlf = false;
    QList<Line> lines = load(&crlf);
    const QByteArray newLine = (key + u'=' + value).toUtf8();

    // The first occurrence of the key in any section of that name is the one readers see.
    bool inSection = false;
    for (int i = 0; i < lines.size(); ++i) {
        const Line &l = lines[i];
        if (l.kind == Line::Section)
            inSection = sameName(l.name, section);
        else if (inSection && l.kind == Line::Key && sameName(l.name, key)) {
            lines[i] = parse(newLine);
            return save(lines, crlf);
        }
    }

    // A new key goes after the last non-blank line of the first section of that name.
    int first = -1;
    for (int i = 0; i < lines.size() && first < 0; ++i)
        if (lines[i].kind == Line::Section && sameName(lines[i].name, section))
            first = i;
    if (first < 0) {
        lines.append(parse((u'[' + section + u']').toUtf8()));
        lines.append(parse(newLine));
        return save(lines, crlf);
    }
    int last = first;
    for (int i = first + 1; i < lines.size() && lines[i].kind != Line::Section; ++i)
        if (!lines[i].raw.trimmed().isEmpty())
            last = i;
    lines.insert(last + 1, parse(newLine));
    return save(lines, crlf);
}

bool ProfileFile::removeKey(const QString &section, const QString &key)
{
    bool crlf = false;
    QList<Line> lines = load(&crlf);
    bool inSection = false;
    for (int i = 0; i < lines.size(); ++i) {
        const Line &l = lines[i];
        if (l.kind == Line::Section)
            inSection = sameName(l.name, section);
        else if (inSection && l.kind == Line::Key && sameName(l.name, key)) {
            lines.removeAt(i);
            return save(lines, crlf);
        }
    }
    return true;
}

bool ProfileFile::removeSection(const QString &section)
{
    bool crlf = false;
    QList<Line> lines = load(&crlf);
    QList<Line> kept;
    bool inSection = false;
    bool changed = false;
    for (const Line &l : lines) {
        if (l.kind == Line::Section)
            inSection = sameName(l.name, section);
        if (inSection)
            changed = true;
        else
            kept.append(l);
    }
    return changed ? save(kept, crlf) : true;
}

} // namespace Platform
