#include "platform/system/savefile.h"

#include "platform/system/report.h"

#include <QAtomicInteger>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QTemporaryFile>

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

namespace {
std::function<void(const QString &, const QString &)> failureSink;
QSet<QString> toldAbout;

QString keyOf(const QString &path) { return QFileInfo(path).absoluteFilePath(); }
} // namespace

namespace {
// A link planted where the program keeps a file (its ini, its log, a download) would carry the
// program's writes to wherever it points: a save or an append never goes through one.
bool isLink(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

QString linkRefused()
{
    return QStringLiteral("it is a link to another file, and the program never writes through a link");
}

QStringList g_kept;

QString cleanAbsolute(const QString &path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

// The kept folders as given and as the system resolves them (SQLite names its attached files by
// their resolved paths); a folder made after it was set is resolved when it is there.
QStringList keptForms()
{
    QStringList forms;
    for (const QString &k : std::as_const(g_kept)) {
        forms << k;
        const QString real = QFileInfo(k).canonicalFilePath();
        if (!real.isEmpty() && real != k)
            forms << real;
    }
    return forms;
}

// selfAnywhere: path itself is refused as a link wherever it is (a file the program writes);
// otherwise only below a kept folder (a folder made outside, as the desktop's, may be a link the
// user keeps)
QString firstLink(const QString &path, bool selfAnywhere)
{
    const QString abs = cleanAbsolute(path);
    const QStringList kept = keptForms();
    bool below = false;
    for (const QString &root : kept) {
        if (!abs.startsWith(root + u'/'))
            continue;
        below = true;
        const QStringList parts = abs.mid(root.size() + 1).split(u'/', Qt::SkipEmptyParts);
        QString level = root;
        for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
            level += u'/' + parts[i];
            if (isLink(level))
                return level;
        }
    }
    // a kept folder is the user's choice of place, unless it lies in another one (the settings
    // store in a program folder of its own)
    if (!below && kept.contains(abs))
        return {};
    if ((below || selfAnywhere) && isLink(abs))
        return abs;
    return {};
}

mode_t modeOf(QFileDevice::Permissions p)
{
    mode_t m = 0;
    if (p & QFileDevice::ReadOwner)
        m |= S_IRUSR;
    if (p & QFileDevice::WriteOwner)
        m |= S_IWUSR;
    if (p & QFileDevice::ExeOwner)
        m |= S_IXUSR;
    if (p & QFileDevice::ReadGroup)
        m |= S_IRGRP;
    if (p & QFileDevice::WriteGroup)
        m |= S_IWGRP;
    if (p & QFileDevice::ExeGroup)
        m |= S_IXGRP;
    if (p & QFileDevice::ReadOther)
        m |= S_IROTH;
    if (p & QFileDevice::WriteOther)
        m |= S_IWOTH;
    if (p & QFileDevice::ExeOther)
        m |= S_IXOTH;
    return m;
}
} // namespace

void setKeptFolders(const QStringList &folders)
{
    g_kept.clear();
    for (const QString &f : folders)
        if (!f.isEmpty())
            g_kept << cleanAbsolute(f);
}

QString linkOnTheWay(const QString &path) { return firstLink(path, true); }

QString linkRefusal(const QString &path, const QString &link)
{
    if (link == cleanAbsolute(path))
        return linkRefused();
    return QStringLiteral("the folder %1 on its way is a link to another folder, and the program never writes "
                          "through a link")
        .arg(link);
}

namespace {
QString g_notesFolder;

// A note names the file being saved. It is not synced: the program's crash keeps what was
// written (a crash of the whole system may lose a note, and leave that one temporary file).
QString noteSaving(const QString &target)
{
    if (g_notesFolder.isEmpty())
        return {};
    static QAtomicInteger<quint64> counter;
    const QString note = g_notesFolder + QStringLiteral("/%1-%2").arg(::getpid()).arg(++counter);
    if (!linkOnTheWay(note).isEmpty())
        return {}; // the notes' folder was swapped for a link since the start
    const QByteArray bytes = QFileInfo(target).absoluteFilePath().toUtf8();
    const int fd =
        ::open(QFile::encodeName(note).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return {};
    const bool whole = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    ::close(fd);
    if (!whole) {
        ::unlink(QFile::encodeName(note).constData());
        return {};
    }
    return note;
}

void dropNote(QString &note)
{
    if (!note.isEmpty())
        ::unlink(QFile::encodeName(note).constData());
    note.clear();
}

// The temporary files of saves of exactly these names in folder: the name, a dot and the six
// letters and digits a temporary file adds. With notBefore, only files changed since then go
// (a user's "Times.pdf.backup" from before the save stays).
int removeTemporariesOf(const QString &folder, const QStringList &patterns, const QDateTime &notBefore = {})
{
    if (patterns.isEmpty())
        return 0;
    const QRegularExpression leftover(QStringLiteral("^(?:%1)\\.[A-Za-z0-9]{6}$").arg(patterns.join(u'|')),
                                      QRegularExpression::CaseInsensitiveOption);
    const QDir dir(folder);
    int removed = 0;
    for (const QString &n : dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (!leftover.match(n).hasMatch())
            continue;
        if (notBefore.isValid() && QFileInfo(dir.filePath(n)).lastModified() < notBefore)
            continue;
        if (QFile::remove(dir.filePath(n)))
            ++removed;
    }
    return removed;
}
} // namespace

QString setUnfinishedSavesFolder(const QString &folder)
{
    g_notesFolder.clear();
    if (folder.isEmpty())
        return {};
    QString why;
    if (!makeFolder(folder, &why))
        return why;
    g_notesFolder = folder;
    return {};
}

int removeUnfinishedSaves(const QString &folder)
{
    // a link in the notes' place would have every file where it points taken for a note and
    // removed
    if (!firstLink(folder, false).isEmpty())
        return 0;
    int removed = 0;
    const QDir dir(folder);
    for (const QString &n : dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        const QString note = dir.filePath(n);
        QFile f(note);
        const QFileInfo noted(note);
        if (!noted.isSymLink() && f.open(QIODevice::ReadOnly)) {
            const QFileInfo target(QString::fromUtf8(f.read(1 << 16)));
            f.close();
            // the temporary file is made just after its note (a second's grace for coarse clocks)
            if (target.isAbsolute() && !target.fileName().isEmpty())
                removed += removeTemporariesOf(target.absolutePath(), {QRegularExpression::escape(target.fileName())},
                                               noted.lastModified().addSecs(-1));
        }
        QFile::remove(note);
    }
    return removed;
}

namespace {
// Checks the writer's state, flushes and syncs, then commits; on any failure cancels so that the
// old file stays.
bool finishSave(QSaveFile &f, QString *error)
{
    QString why;
    bool ok = f.isOpen() && f.error() == QFileDevice::NoError;
    if (ok && !f.flush())
        ok = false;
    if (ok && f.handle() >= 0 && ::fsync(f.handle()) != 0) {
        // a file system that allocates late reports a full disk only here
        why = QString::fromLocal8Bit(std::strerror(errno));
        ok = false;
    }
    if (ok && f.error() != QFileDevice::NoError)
        ok = false;
    if (ok && f.commit())
        return true;
    if (why.isEmpty())
        why = f.errorString();
    if (f.isOpen()) {
        f.cancelWriting();
        f.commit(); // drops the temporary file now rather than at destruction
    }
    if (error)
        *error = why;
    return false;
}
} // namespace

namespace {
// Writes all of size bytes. Qt hands back a short count without an error when the disk fills
// in the middle of a write; the next write of the rest then fails with the system's reason.
bool writeAll(QFileDevice &f, const char *data, qint64 size, QString *why)
{
    while (size > 0) {
        const qint64 n = f.write(data, size);
        if (n <= 0) {
            *why = f.error() != QFileDevice::NoError ? f.errorString() : QString::fromLocal8Bit(std::strerror(ENOSPC));
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}
} // namespace

SaveStream::SaveStream(const QString &path, QFileDevice::Permissions permissions)
    : path_(path), permissions_(permissions)
{}

SaveStream::~SaveStream() { cancel(); }

void SaveStream::fail(const QString &why)
{
    if (!failed_)
        error_ = why;
    failed_ = true;
    if (file_ && file_->isOpen()) {
        file_->cancelWriting();
        file_->commit(); // drops the temporary file now
    }
    file_.reset();
    dropNote(note_);
}

bool SaveStream::open()
{
    failed_ = false;
    error_.clear();
    // QSaveFile would write beside the link's target and rename onto it; once the name is no
    // link here, the rename replaces whatever is at the name, never what it points to
    if (const QString link = linkOnTheWay(path_); !link.isEmpty()) {
        fail(linkRefusal(path_, link));
        return false;
    }
    file_ = std::make_unique<QSaveFile>(path_);
    note_ = noteSaving(path_);
    if (!file_->open(QIODevice::WriteOnly)) {
        fail(file_->errorString());
        return false;
    }
    // the mode is set before anything private is written
    if (permissions_ && !file_->setPermissions(permissions_)) {
        fail(file_->errorString());
        return false;
    }
    return true;
}

bool SaveStream::write(const char *data, qint64 size)
{
    if (failed_ || !file_)
        return false;
    QString why;
    if (!writeAll(*file_, data, size, &why)) {
        fail(why);
        return false;
    }
    return true;
}

bool SaveStream::commit()
{
    if (failed_ || !file_) {
        if (!failed_)
            error_ = QStringLiteral("not open");
        return false;
    }
    QString why;
    const bool ok = finishSave(*file_, &why);
    file_.reset();
    dropNote(note_);
    if (!ok) {
        failed_ = true;
        error_ = why;
    }
    return ok;
}

void SaveStream::cancel()
{
    if (file_ && file_->isOpen()) {
        file_->cancelWriting();
        file_->commit();
    }
    file_.reset();
    dropNote(note_);
}

GrowingFile::GrowingFile(const QString &path, QFileDevice::Permissions permissions)
    : path_(path), permissions_(permissions)
{}

GrowingFile::~GrowingFile() { close(); }

bool GrowingFile::open(bool append)
{
    failed_ = false;
    error_.clear();
    file_.reset();
    const auto refuse = [this](const QString &why) {
        error_ = why;
        failed_ = true;
        file_.reset();
        return false;
    };
    if (const QString link = linkOnTheWay(path_); !link.isEmpty())
        return refuse(linkRefusal(path_, link));
    const QByteArray native = QFile::encodeName(path_);
    struct stat before;
    const bool existed = ::lstat(native.constData(), &before) == 0;
    if (existed && S_ISLNK(before.st_mode))
        return refuse(linkRefused());
    // O_NOFOLLOW: a link put there after the look above is refused too; O_NONBLOCK: a pipe put
    // in the file's place does not hang the program (it is refused below)
    const int fd =
        ::open(native.constData(),
               O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | (append ? O_APPEND : O_TRUNC), 0600);
    if (fd < 0)
        return refuse(errno == ELOOP ? linkRefused() : QString::fromLocal8Bit(std::strerror(errno)));
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return refuse(QStringLiteral("it is not an ordinary file"));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!existed && permissions_ && ::fchmod(fd, modeOf(permissions_)) != 0) {
        const QString why = QString::fromLocal8Bit(std::strerror(errno));
        ::close(fd);
        return refuse(why);
    }
    file_ = std::make_unique<QFile>();
    // unbuffered: every write reaches the system at once, so its failure is seen where it happens
    if (!file_->open(
            fd, QIODevice::Unbuffered | QIODevice::WriteOnly | (append ? QIODevice::Append : QIODevice::OpenMode()),
            QFileDevice::AutoCloseHandle)) {
        const QString why = file_->errorString();
        ::close(fd);
        return refuse(why);
    }
    size_ = st.st_size;
    return true;
}

bool GrowingFile::write(const char *data, qint64 size)
{
    if (failed_ || !file_)
        return false;
    QString why;
    if (!writeAll(*file_, data, size, &why)) {
        error_ = why;
        failed_ = true;
        // a piece is there whole or not at all
        file_->resize(size_);
        return false;
    }
    size_ += size;
    return true;
}

bool GrowingFile::finish()
{
    if (failed_ || !file_)
        return false;
    if (::fsync(file_->handle()) != 0) {
        error_ = file_->error() != QFileDevice::NoError ? file_->errorString()
                                                        : QString::fromLocal8Bit(std::strerror(errno));
        failed_ = true;
        return false;
    }
    return true;
}

void GrowingFile::close()
{
    if (file_)
        file_->close();
    file_.reset();
}

void GrowingFile::discard()
{
    close();
    QFile::remove(path_);
}

bool appendWhole(const QString &path, const QByteArray &data, QString *error, QFileDevice::Permissions permissions)
{
    GrowingFile f(path, permissions);
    if (f.open(true) && f.write(data)) {
        f.close();
        return true;
    }
    if (error)
        *error = f.error();
    return false;
}

bool saveWhole(const QString &path, const QByteArray &data, QString *error, QFileDevice::Permissions permissions)
{
    SaveStream f(path, permissions);
    if (f.open() && f.write(data) && f.commit())
        return true;
    if (error)
        *error = f.error();
    return false;
}

bool saveWholeReported(const QString &path, const QByteArray &data, QString *error,
                       QFileDevice::Permissions permissions)
{
    QString why;
    if (saveWhole(path, data, &why, permissions)) {
        noteWriteSucceeded(path);
        return true;
    }
    reportWriteFailure(path, why);
    if (error)
        *error = why;
    return false;
}

bool copyWhole(const QString &from, const QString &to, QString *error, QFileDevice::Permissions permissions)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly)) {
        if (error)
            *error = in.errorString();
        return false;
    }
    SaveStream out(to, permissions);
    if (!out.open()) {
        if (error)
            *error = out.error();
        return false;
    }
    // read to the end the system reports, not to the size it announces (files under /proc say 0)
    QByteArray block(1 << 16, Qt::Uninitialized);
    for (;;) {
        const qint64 n = in.read(block.data(), block.size());
        if (n < 0) {
            if (error)
                *error = in.errorString();
            return false;
        }
        if (n == 0 || !out.write(block.constData(), n))
            break;
    }
    if (out.commit())
        return true;
    if (error)
        *error = out.error();
    return false;
}

bool makeFolder(const QString &path, QString *error)
{
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // the missing folders, the deepest first
    QStringList missing;
    for (QString level = clean; !level.isEmpty() && !QFileInfo(level).exists();) {
        missing.prepend(level);
        const QString up = QFileInfo(level).absolutePath();
        if (up == level)
            break;
        level = up;
    }
    // a folder of the program's own that is a link leads elsewhere
    if (const QString link = firstLink(clean, false); !link.isEmpty()) {
        if (error)
            *error = QStringLiteral("it is reached through a link, and the program never writes through a link (%1)")
                         .arg(link);
        return false;
    }
    for (const QString &level : std::as_const(missing)) {
        const QByteArray native = QFile::encodeName(level);
        if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
            if (error)
                *error = QString::fromLocal8Bit(std::strerror(errno)) + QStringLiteral(" (") + level + u')';
            return false;
        }
    }
    if (!QFileInfo(clean).isDir()) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(ENOTDIR)) + QStringLiteral(" (") + clean + u')';
        return false;
    }
    return true;
}

WrittenBeside::WrittenBeside(const QString &path, QFileDevice::Permissions permissions)
    : path_(path), permissions_(permissions)
{}

WrittenBeside::~WrittenBeside() { cancel(); }

bool WrittenBeside::open()
{
    cancel();
    error_.clear();
    if (const QString link = linkOnTheWay(path_); !link.isEmpty()) {
        error_ = linkRefusal(path_, link);
        return false;
    }
    // the same name form as every other save's temporary file, so that a crash's leftover is
    // found at the next start
    note_ = noteSaving(path_);
    QTemporaryFile t(path_ + QStringLiteral(".XXXXXX"));
    t.setAutoRemove(false);
    if (!t.open()) {
        error_ = t.errorString();
        dropNote(note_);
        return false;
    }
    temp_ = t.fileName();
    t.close();
    return true;
}

void WrittenBeside::cancel()
{
    if (!temp_.isEmpty())
        QFile::remove(temp_);
    temp_.clear();
    dropNote(note_);
}

bool WrittenBeside::commit(const std::function<bool(const QByteArray &)> &whole)
{
    if (temp_.isEmpty()) {
        if (error_.isEmpty())
            error_ = QString::fromLocal8Bit(std::strerror(ENOENT));
        return false;
    }
    const auto fail = [this](const QString &why) {
        error_ = why;
        cancel();
        return false;
    };
    QFile f(temp_);
    if (!f.open(QIODevice::ReadOnly))
        return fail(f.errorString());
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return fail(f.errorString());
    // a writer that does not check its own writes leaves a cut file on a full disk
    if (bytes.isEmpty() || (whole && !whole(bytes)))
        return fail(QString::fromLocal8Bit(std::strerror(ENOSPC)));
    if (::fsync(f.handle()) != 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    f.close();
    if (permissions_ && !QFile::setPermissions(temp_, permissions_))
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    if (const QString link = linkOnTheWay(path_); !link.isEmpty())
        return fail(linkRefusal(path_, link));
    if (std::rename(QFile::encodeName(temp_).constData(), QFile::encodeName(path_).constData()) != 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    temp_.clear();
    dropNote(note_);
    return true;
}

bool isWholePdf(const QByteArray &bytes)
{
    return bytes.startsWith("%PDF-") && bytes.right(32).trimmed().endsWith("%%EOF");
}

int removeLeftoverTemporaries(const QString &folder, const QStringList &names)
{
    QStringList alternatives;
    for (const QString &n : names)
        alternatives << QRegularExpression::wildcardToRegularExpression(
            n, QRegularExpression::UnanchoredWildcardConversion);
    return removeTemporariesOf(folder, alternatives);
}

int removeLeftoverParts(const QString &folder)
{
    int removed = 0;
    QDirIterator it(folder, {QStringLiteral("*.part")}, QDir::Files | QDir::Hidden | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        if (QFile::remove(it.next()))
            ++removed;
    return removed;
}

int makePrivate(const QString &folder, const QStringList &leave)
{
    int changed = 0;
    QStringList left;
    for (const QString &l : leave)
        left << QDir::cleanPath(QFileInfo(l).absoluteFilePath()) + u'/';
    const auto isLeft = [&left](const QString &path) {
        const QString p = QDir::cleanPath(path) + u'/';
        for (const QString &l : std::as_const(left))
            if (p.startsWith(l))
                return true;
        return false;
    };
    const auto fix = [&changed](const QString &path, bool dir) {
        struct stat st;
        const QByteArray p = QFile::encodeName(path);
        if (::lstat(p.constData(), &st) != 0 || S_ISLNK(st.st_mode) || st.st_uid != ::geteuid())
            return;
        const mode_t wanted = dir ? 0700 : 0600;
        if ((st.st_mode & 07777) != wanted && ::chmod(p.constData(), wanted) == 0)
            ++changed;
    };
    if (!QFileInfo(folder).isDir())
        return 0;
    fix(folder, true);
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!isLeft(path))
            fix(path, it.fileInfo().isDir());
    }
    return changed;
}

QString writeFailureText(const QString &path, const QString &reason, bool arabic)
{
    const QString name = QDir::toNativeSeparators(path);
    if (arabic)
        return QStringLiteral("تعذّرت كتابة الملف %1: %2. بقي الملف على محتواه السابق.").arg(name, reason);
    return QStringLiteral("The file %1 could not be written: %2. It keeps its previous content.").arg(name, reason);
}

void setWriteFailureSink(std::function<void(const QString &, const QString &)> sink) { failureSink = std::move(sink); }

void reportWriteFailure(const QString &path, const QString &reason)
{
    logLine(QStringLiteral("write failed: %1: %2").arg(path, reason));
    const QString key = keyOf(path);
    if (toldAbout.contains(key))
        return;
    toldAbout.insert(key);
    if (failureSink)
        failureSink(path, reason);
}

void noteWriteSucceeded(const QString &path)
{
    if (!toldAbout.isEmpty())
        toldAbout.remove(keyOf(path));
}

} // namespace Platform
