#include "platform/system/profilefile.h"

#include "platform/system/savefile.h"

#include <QFile>
#include <QStringDecoder>

#include <sys/stat.h>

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

bool sameName(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }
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

ProfileFile::Stamp ProfileFile::stampOnDisk() const
{
    Stamp st;
    struct stat sb {};
    if (::stat(QFile::encodeName(path_).constData(), &sb) != 0)
        return st;
    st.exists = true;
    st.device = sb.st_dev;
    st.inode = sb.st_ino;
    st.size = sb.st_size;
    st.mtimeNs = qint64(sb.st_mtim.tv_sec) * 1000000000 + sb.st_mtim.tv_nsec;
    st.ctimeNs = qint64(sb.st_ctim.tv_sec) * 1000000000 + sb.st_ctim.tv_nsec;
    return st;
}

void ProfileFile::loadNow() const
{
    lines_.clear();
    crlf_ = false;
    loaded_ = true;
    stamp_ = stampOnDisk();
    QFile f(path_);
    if (!f.open(QIODevice::ReadOnly))
        return;
    const QByteArray all = f.readAll();
    crlf_ = all.contains("\r\n");
    // NUL bytes and lone CRs in a damaged file are just part of a line.
    qsizetype from = 0;
    while (from < all.size()) {
        qsizetype nl = all.indexOf('\n', from);
        if (nl < 0)
            nl = all.size();
        qsizetype end = nl;
        if (end > from && all.at(end - 1) == '\r')
            --end;
        lines_.append(parse(all.mid(from, end - from)));
        from = nl + 1;
    }
}

const QList<ProfileFile::Line> &ProfileFile::lines() const
{
    // inside a batch the kept copy is the truth until it is saved
    if (!loaded_ || (!batch_ && stampOnDisk() != stamp_))
        loadNow();
    return lines_;
}

bool ProfileFile::store()
{
    if (batch_) {
        dirty_ = true;
        return true;
    }
    QByteArray bytes;
    const QByteArray eol = crlf_ ? "\r\n" : "\n";
    for (const Line &l : lines_) {
        bytes += l.raw;
        bytes += eol;
    }
    QString why;
    if (!saveWhole(path_, bytes, &why)) {
        error_ = why;
        loaded_ = false; // the file still holds what it held: read it again
        return false;
    }
    error_.clear();
    stamp_ = stampOnDisk();
    noteWriteSucceeded(path_);
    return true;
}

int ProfileFile::findKey(const QString &section, const QString &key) const
{
    const QList<Line> &ls = lines();
    bool inSection = false;
    for (int i = 0; i < ls.size(); ++i) {
        const Line &l = ls[i];
        if (l.kind == Line::Section)
            inSection = sameName(l.name, section);
        else if (inSection && l.kind == Line::Key && sameName(l.name, key))
            return i;
    }
    return -1;
}

QString ProfileFile::read(const QString &section, const QString &key, const QString &def, int maxChars) const
{
    const int i = findKey(section, key);
    const QString &v = i >= 0 ? lines_[i].value : def;
    return maxChars < 0 ? v : v.left(maxChars);
}

bool ProfileFile::contains(const QString &section, const QString &key) const { return findKey(section, key) >= 0; }

QStringList ProfileFile::sections() const
{
    QStringList out;
    for (const Line &l : lines())
        if (l.kind == Line::Section && !out.contains(l.name, Qt::CaseInsensitive))
            out << l.name;
    return out;
}

QStringList ProfileFile::keys(const QString &section) const
{
    QStringList out;
    bool inSection = false;
    for (const Line &l : lines()) {
        if (l.kind == Line::Section)
            inSection = sameName(l.name, section);
        else if (inSection && l.kind == Line::Key && !out.contains(l.name, Qt::CaseInsensitive))
            out << l.name;
    }
    return out;
}

bool ProfileFile::write(const QString &section, const QString &key, const QString &value)
{
    const QByteArray newLine = (key + u'=' + value).toUtf8();

    // The first occurrence of the key in any section of that name is the one readers see.
    const int at = findKey(section, key);
    if (at >= 0) {
        // an unchanged value is not saved again: the save would change nothing but the file's
        // time, and a value that a timer writes each minute would cost a flush each minute
        if (lines_[at].raw == newLine)
            return true;
        lines_[at] = parse(newLine);
    } else {
        // A new key goes after the last non-blank line of the first section of that name.
        int first = -1;
        for (int i = 0; i < lines_.size() && first < 0; ++i)
            if (lines_[i].kind == Line::Section && sameName(lines_[i].name, section))
                first = i;
        if (first < 0) {
            lines_.append(parse((u'[' + section + u']').toUtf8()));
            lines_.append(parse(newLine));
        } else {
            int last = first;
            for (int i = first + 1; i < lines_.size() && lines_[i].kind != Line::Section; ++i)
                if (!lines_[i].raw.trimmed().isEmpty())
                    last = i;
            lines_.insert(last + 1, parse(newLine));
        }
    }
    if (store())
        return true;
    reportWriteFailure(path_, error_);
    return false;
}

bool ProfileFile::removeKey(const QString &section, const QString &key)
{
    const int at = findKey(section, key);
    if (at < 0)
        return true;
    lines_.removeAt(at);
    if (store())
        return true;
    reportWriteFailure(path_, error_);
    return false;
}

bool ProfileFile::removeSection(const QString &section)
{
    QList<Line> kept;
    bool inSection = false;
    bool changed = false;
    for (const Line &l : lines()) {
        if (l.kind == Line::Section)
            inSection = sameName(l.name, section);
        if (inSection)
            changed = true;
        else
            kept.append(l);
    }
    if (!changed)
        return true;
    lines_ = kept;
    if (store())
        return true;
    reportWriteFailure(path_, error_);
    return false;
}

void ProfileFile::beginBatch()
{
    if (batch_)
        return;
    loadNow();
    batch_ = true;
    dirty_ = false;
}

bool ProfileFile::commitBatch()
{
    if (!batch_)
        return true;
    batch_ = false;
    if (!dirty_)
        return true;
    dirty_ = false;
    return store();
}

void ProfileFile::discardBatch()
{
    batch_ = false;
    dirty_ = false;
    loaded_ = false;
}

} // namespace Platform
