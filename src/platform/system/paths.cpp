#include "platform/system/paths.h"

#include "platform/system/savefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#ifndef ROVUZU_DATA_DIR
#define ROVUZU_DATA_DIR ""
#endif

namespace Platform::Paths {

namespace {
// the program folder and store, found once from the environment: every file path starts here
QString g_program;
QString g_store;

QString clean(const QString &p) { return QDir::cleanPath(QDir(p).absolutePath()); }

} // namespace

void reset()
{
    g_program.clear();
    g_store.clear();
}

QString programFolder()
{
    if (g_program.isEmpty()) {
        const QString env = qEnvironmentVariable("ROVUZU_HOME");
        if (!env.isEmpty())
            g_program = clean(env);
        else
            g_program = clean(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                              + QStringLiteral("/rovuzu"));
    }
    return g_program;
}

QString userStoreFolder()
{
    if (g_store.isEmpty()) {
        // A program folder of its own (tests, portable use) carries its own per-user store, so
        // that one run never reads another's settings.
        const QString env = qEnvironmentVariable("ROVUZU_HOME");
        if (!env.isEmpty())
            g_store = clean(env) + QStringLiteral("/.config");
        else
            g_store = clean(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                            + QStringLiteral("/rovuzu"));
    }
    return g_store;
}

QString installedDataFolder()
{
    const QString env = qEnvironmentVariable("ROVUZU_DATA");
    if (!env.isEmpty())
        return clean(env);
    if (QCoreApplication::instance()) {
        const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/../share/rovuzu");
        if (QFileInfo(beside).isDir())
            return clean(beside);
        const QString inBuild = QCoreApplication::applicationDirPath() + QStringLiteral("/share/rovuzu");
        if (QFileInfo(inBuild).isDir())
            return clean(inBuild);
    }
    return QStringLiteral(ROVUZU_DATA_DIR);
}

QString caseBlind(const QString &folder, const QString &relativeName)
{
    QString name = relativeName;
    name.replace(u'\\', u'/');
    const QStringList parts = name.split(u'/', Qt::SkipEmptyParts);
    QString cur = folder;
    for (int i = 0; i < parts.size(); ++i) {
        const QString exact = cur + u'/' + parts[i];
        if (QFileInfo::exists(exact)) {
            cur = exact;
            continue;
        }
        QDir d(cur);
        const QStringList entries = d.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        QString found;
        for (const QString &e : entries)
            if (e.compare(parts[i], Qt::CaseInsensitive) == 0) {
                found = e;
                break;
            }
        if (found.isEmpty()) {
            // nothing matches: the rest of the path as given
            for (int j = i; j < parts.size(); ++j)
                cur += u'/' + parts[j];
            return cur;
        }
        cur += u'/' + found;
    }
    return cur;
}

QString inProgram(const QString &relativeName) { return caseBlind(programFolder(), relativeName); }

QString unfinishedSavesFolder() { return inProgram(QStringLiteral(".unfinished")); }

QString besideExecutable(const QString &name) { return QCoreApplication::applicationDirPath() + u'/' + name; }

SeedResult prepareProgramFolder(const QString &programFolder, const QString &dataFolder)
{
    SeedResult r;
    QDir dir;
    // the folder holds the phone book, memos and settings: the owner's alone (the XDG rule for
    // private data); a folder that was there already is made private at start-up (makePrivate)
    const bool existed = QFileInfo(programFolder).isDir();
    if (!Platform::makeFolder(programFolder)
        || (!existed
            && !QFile::setPermissions(programFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))) {
        r.ok = false;
        r.error = QStringLiteral("The program folder %1 cannot be created.").arg(programFolder);
        r.errorArabic = QStringLiteral("تعذّر إنشاء مجلد البرنامج %1.").arg(programFolder);
        return r;
    }
    {
        QTemporaryFile probe(programFolder + QStringLiteral("/.write-test-XXXXXX"));
        if (!probe.open()) {
            r.ok = false;
            r.error = QStringLiteral("The program folder %1 cannot be written.").arg(programFolder);
            r.errorArabic = QStringLiteral("تعذّرت الكتابة في مجلد البرنامج %1.").arg(programFolder);
            return r;
        }
    }
    if (dataFolder.isEmpty() || !QFileInfo(dataFolder).isDir() || clean(dataFolder) == clean(programFolder))
        return r;

    QDirIterator it(dataFolder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    const QDir src(dataFolder);
    while (it.hasNext()) {
        const QString from = it.next();
        const QString rel = src.relativeFilePath(from);
        if (QFileInfo::exists(caseBlind(programFolder, rel)))
            continue;
        const QString to = programFolder + u'/' + rel;
        Platform::makeFolder(QFileInfo(to).absolutePath());
        // copied beside and renamed only when every byte is written: a half-copied file (a full
        // disk, a crash) never takes the real name
        QFile::remove(to + QStringLiteral(".part")); // what earlier versions left
        if (copyWhole(from, to)) {
            ++r.copied;
        } else {
            // a full disk: what was copied stays, the missing rest is copied at the next start
            r.ok = false;
            r.error = QStringLiteral("The program folder %1 cannot be written: %2 could not be copied.")
                          .arg(programFolder, rel);
            r.errorArabic =
                QStringLiteral("تعذّرت الكتابة في مجلد البرنامج %1: لم يُنسخ الملف %2.").arg(programFolder, rel);
            return r;
        }
    }
    return r;
}

} // namespace Platform::Paths
