#include "platform/system/savefile.h"

#include "platform/system/report.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace Platform {

namespace {
std::function<void(const QString &, const QString &)> failureSink;
QSet<QString> toldAbout;

QString keyOf(const QString &path)
{
    return QFileInfo(path).absoluteFilePath();
}
} // namespace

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

bool saveWhole(const QString &path, const QByteArray &data, QString *error, QFileDevice::Permissions permissions)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    // the mode is set before anything private is written
    if (permissions && !f.setPermissions(permissions)) {
        if (error)
            *error = f.errorString();
        f.cancelWriting();
        f.commit();
        return false;
    }
    if (f.write(data) != data.size() && f.error() == QFileDevice::NoError)
        f.cancelWriting();
    return finishSave(f, error);
}

int removeLeftoverTemporaries(const QString &folder, const QStringList &names)
{
    // a name of the list, then the six letters and digits a temporary file adds
    QStringList alternatives;
    for (const QString &n : names)
        alternatives << QRegularExpression::wildcardToRegularExpression(
                            n, QRegularExpression::UnanchoredWildcardConversion);
    const QRegularExpression leftover(QStringLiteral("^(?:%1)\\.[A-Za-z0-9]{6}$").arg(alternatives.join(u'|')),
                                      QRegularExpression::CaseInsensitiveOption);
    const QDir dir(folder);
    int removed = 0;
    for (const QString &n : dir.entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot))
        if (leftover.match(n).hasMatch() && QFile::remove(dir.filePath(n)))
            ++removed;
    return removed;
}

QString writeFailureText(const QString &path, const QString &reason, bool arabic)
{
    const QString name = QDir::toNativeSeparators(path);
    if (arabic)
        return QStringLiteral("تعذّرت كتابة الملف %1: %2. بقي الملف على محتواه السابق.").arg(name, reason);
    return QStringLiteral("The file %1 could not be written: %2. It keeps its previous content.")
        .arg(name, reason);
}

void setWriteFailureSink(std::function<void(const QString &, const QString &)> sink)
{
    failureSink = std::move(sink);
}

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
