// The started program on a program folder that someone or something has tampered with: links
// planted in place of its files, a database damaged in its middle or not its own, and the
// temporary files of an export a crash cut short. Each is found at start, said by name, and
// nothing outside the folder, and no damaged file, is written to.
#include "platform/devices/password.h"
#include "platform/system/profilefile.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray readFile(const QString &p)
{
    QFile f(p);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

void writeFile(const QString &p, const QByteArray &b)
{
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(b);
}

QByteArray digest(const QString &p) { return QCryptographicHash::hash(readFile(p), QCryptographicHash::Sha256); }

bool waitFor(const std::function<bool()> &done, int ms)
{
    for (int i = 0; i < ms / 50; ++i) {
        if (done())
            return true;
        QThread::msleep(50);
    }
    return done();
}

void plantLink(const QString &target, const QString &at)
{
    QFile::remove(at);
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(at).constData()), 0);
}

class Home {
public:
    Home() { writeFile(path("Debug.txt"), {}); }
    QString path(const QString &name) const { return dir.filePath(name); }
    QByteArray log() const { return readFile(path("Debug.txt")); }
    void start(QProcess &p, const QString &installedData = {}) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ROVUZU_HOME", dir.path());
        if (!installedData.isEmpty())
            env.insert("ROVUZU_DATA", installedData);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.remove("DBUS_SESSION_BUS_ADDRESS");
        p.setProcessEnvironment(env);
        p.setStandardErrorFile(errors.filePath("stderr"), QIODevice::Append);
        p.start(QStringLiteral(ROVUZU_BUILD_DIR "/rovuzu"), {});
        ASSERT_TRUE(p.waitForStarted());
    }
    // A first start that seeds the folder, then an ordinary stop.
    void seed() const
    {
        QProcess p;
        start(p);
        ASSERT_TRUE(waitFor([&] { return log().contains("Started"); }, 60000)) << log().toStdString();
        // the folder is seeded once started; a stop slowed by a busy machine changes nothing
        p.terminate();
        if (!p.waitForFinished(60000))
            p.kill();
        p.waitForFinished(10000);
    }
    // what the program said on its error stream, all starts together
    QByteArray said() const { return readFile(errors.filePath("stderr")); }
    QTemporaryDir dir, errors;
};

void stop(QProcess &p)
{
    p.terminate();
    if (!p.waitForFinished(60000))
        p.kill();
    p.waitForFinished(10000);
}

} // namespace

TEST(TamperedFolder, LinksPlantedInPlaceOfItsFilesAreNeverWrittenThroughAndSaid)
{
    Home home;
    home.seed();
    QTemporaryDir outside;
    // the settings file and the log point at another user's files; the old stored password in
    // the settings makes the start move it into the secret file, which is a link too (the
    // settings saved through Apply: the full-disk tests' program)
    {
        Platform::ProfileFile ini(home.path("Rovuzu.ini"));
        ini.write("Messages", "User", "ali");
        ini.write("Messages", "Pass", EncryptDecrypt::EncodePassword("pw"));
    }
    writeFile(outside.filePath("ini"), readFile(home.path("Rovuzu.ini")));
    writeFile(outside.filePath("log"), "not a log\n");
    writeFile(outside.filePath("secrets"), "not secrets\n");
    QDir().mkpath(home.path(".config"));
    plantLink(outside.filePath("ini"), home.path("Rovuzu.ini"));
    plantLink(outside.filePath("log"), home.path("Debug.txt"));
    plantLink(outside.filePath("secrets"), home.path(".config/secrets"));
    const QByteArray before[] = {digest(outside.filePath("ini")), digest(outside.filePath("log")),
                                 digest(outside.filePath("secrets"))};

    QProcess p;
    home.start(p);
    const auto told = [&](const char *file) {
        return home.said().contains(QByteArray(file) + " could not be written: it is a link");
    };
    EXPECT_TRUE(waitFor([&] { return told("Debug.txt"); }, 60000)) << home.said().toStdString();
    EXPECT_TRUE(waitFor([&] { return told("secrets"); }, 30000)) << home.said().toStdString();
    // the program goes on; a while later still nothing went through
    QThread::msleep(3000);
    EXPECT_EQ(p.state(), QProcess::Running);
    stop(p);
    EXPECT_EQ(digest(outside.filePath("ini")), before[0]);
    EXPECT_EQ(digest(outside.filePath("log")), before[1]);
    EXPECT_EQ(digest(outside.filePath("secrets")), before[2]);
    for (const char *f : {"Rovuzu.ini", "Debug.txt", ".config/secrets"})
        EXPECT_TRUE(QFileInfo(home.path(f)).isSymLink()) << f;
}

namespace {

// What is at a path, without following links: each file's inode and bytes, so that a file
// replaced by a rename counts as written even when its bytes came back the same.
QMap<QString, QString> snapshot(const QString &folder)
{
    QMap<QString, QString> files;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        struct stat st;
        ::lstat(QFile::encodeName(p).constData(), &st);
        files.insert(p, QString::number(qulonglong(st.st_ino)) + u' ' + QString::fromLatin1(digest(p).toHex()));
    }
    return files;
}

} // namespace

// The main database, the notes of unfinished saves and the settings store, each moved out of
// the folder and a link put in its place: the start says which and through what, and nothing
// where the link points is written or removed. The main database ends the start; the folders
// leave the program going without them.
TEST(TamperedFolder, ADatabaseOrAFolderOfItsOwnSwappedForALinkIsSaidAndNothingGoesThrough)
{
    struct Case {
        const char *name; // moved outside, a link left in its place
        const char *said; // in the log or on the error stream
        bool ends;        // the start ends
    };
    const Case cases[] = {
        {"Rovuzu.db", "Rovuzu.db\" is a link to another file, and the program never writes through a link", true},
        {".unfinished", ".unfinished could not be written: it is reached through a link", false},
        {".config", "could not be written: the folder %1/.config on its way is a link", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Home home;
        home.seed();
        QTemporaryDir outside;
        const QString moved = outside.filePath("moved");
        ASSERT_TRUE(QDir().rename(home.path(c.name), moved));
        if (QFileInfo(moved).isDir()) // what a link to a folder in use may hold
            writeFile(moved + "/someone else's.txt", "not the program's\n");
        ASSERT_EQ(::symlink(QFile::encodeName(moved).constData(), QFile::encodeName(home.path(c.name)).constData()), 0);
        const QMap<QString, QString> before = snapshot(outside.path());
        ASSERT_FALSE(before.isEmpty());

        const QByteArray said = QString::fromLatin1(c.said).replace("%1", home.dir.path()).toUtf8();
        const auto told = [&] { return home.said().contains(said) || home.log().contains(said); };
        QProcess p;
        home.start(p);
        if (c.ends) {
            const bool ended = p.waitForFinished(60000);
            EXPECT_TRUE(ended) << home.log().toStdString();
            if (!ended)
                stop(p);
            EXPECT_EQ(p.exitCode(), 1) << "the start ends";
            EXPECT_TRUE(home.log().contains("MsgBox [DB Error  ( 0 )]")) << home.log().toStdString();
        } else {
            ASSERT_TRUE(waitFor([&] { return home.log().count("Started") == 2; }, 60000)) << home.log().toStdString();
            // a while later, with the settings saved once a minute and at the stop
            QThread::msleep(2000);
            EXPECT_EQ(p.state(), QProcess::Running);
            stop(p);
        }
        EXPECT_TRUE(told()) << said.toStdString() << "\n" << home.said().toStdString() << home.log().toStdString();
        EXPECT_EQ(snapshot(outside.path()), before) << "nothing where the link points was written or removed";
        EXPECT_TRUE(QFileInfo(home.path(c.name)).isSymLink()) << "the link is left for the user to see";
    }
}

TEST(TamperedFolder, ADatabaseDamagedInItsMiddleIsReportedByNameAndLeftAsItIs)
{
    Home home;
    home.seed();
    const QString db = home.path("Rovuzu.db");
    ASSERT_GT(QFileInfo(db).size(), (1 << 20) + (64 << 10));
    {
        QFile f(db);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(1 << 20);
        QByteArray noise(64 << 10, Qt::Uninitialized);
        QRandomGenerator rng(56);
        for (char &c : noise)
            c = char(rng.bounded(256));
        f.write(noise);
    }
    const QByteArray before = digest(db);
    QProcess p;
    home.start(p);
    ASSERT_TRUE(p.waitForFinished(60000)) << home.log().toStdString();
    EXPECT_EQ(p.exitCode(), 1) << "the start ends";
    EXPECT_TRUE(home.log().contains("MsgBox [DB Error  ( 0 )]")) << home.log().toStdString();
    EXPECT_TRUE(home.log().contains(QFile::encodeName(db) + "\" is damaged")) << home.log().toStdString();
    EXPECT_EQ(digest(db), before) << "nothing was written to the damaged file";
}

TEST(TamperedFolder, AStoriesDatabaseOfAnotherProgramIsSaidAndLeftUnchanged)
{
    Home home;
    home.seed();
    const QString db = home.path("Stories.db");
    QFile::remove(db);
    {
        QSqlDatabase d = QSqlDatabase::addDatabase("QSQLITE", "foreign");
        d.setDatabaseName(db);
        ASSERT_TRUE(d.open());
        QSqlQuery q(d);
        ASSERT_TRUE(q.exec("CREATE TABLE Notes (ID INTEGER PRIMARY KEY, Body TEXT)"));
        ASSERT_TRUE(q.exec("INSERT INTO Notes (Body) VALUES ('someone else''s')"));
    }
    QSqlDatabase::removeDatabase("foreign");
    const QByteArray before = digest(db);
    QProcess p;
    home.start(p);
    ASSERT_TRUE(waitFor([&] { return home.log().count("Started") == 2; }, 60000)) << home.log().toStdString();
    stop(p);
    EXPECT_TRUE(home.log().contains("MsgBox [DB Error  ( 9 )]")) << home.log().toStdString();
    EXPECT_TRUE(home.log().contains(QFile::encodeName(db) + "\" is not one of this program's databases"))
        << home.log().toStdString();
    EXPECT_EQ(digest(db), before) << "no UserDic table, no change at all";
}

TEST(TamperedFolder, TheTemporaryFilesOfAnExportCutShortGoAtTheNextStart)
{
    Home home;
    home.seed();
    // what a kill in the middle of the timetable export leaves: the workbook's temporary file
    // with its note, and one an older version left without a note
    QDir().mkpath(home.path(".unfinished"));
    writeFile(home.path(".unfinished/4242-1"), QFile::encodeName(home.path("Times.xls")));
    writeFile(home.path("Times.xls.Zx81Qp"), "PK half a workbook");
    writeFile(home.path("Times.xls.Ab12Cd"), "PK an older half");
    writeFile(home.path("Times.xls"), "the last whole export");
    QProcess p;
    home.start(p);
    ASSERT_TRUE(waitFor([&] { return home.log().count("Started") == 2; }, 60000)) << home.log().toStdString();
    stop(p);
    EXPECT_EQ(QDir(home.path(".")).entryList({"Times.xls*"}, QDir::Files | QDir::Hidden), QStringList{"Times.xls"});
    EXPECT_EQ(readFile(home.path("Times.xls")), "the last whole export");
    EXPECT_TRUE(QDir(home.path(".unfinished")).isEmpty());
}

// A kill in the middle of the first start's copying of the installed files: the file being
// copied was noted as every save is, and the next start removes what the copy left (its
// temporary file, where the file system cannot make one without a name) with the note.
TEST(TamperedFolder, WhatASeedingCutShortLeftGoesAtTheNextStart)
{
    Home home;
    QTemporaryDir data;
    {
        // sparse: read at once, but written whole, so that the copy lasts long enough to be cut
        QFile f(data.filePath("Large.bin"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(qint64(256) << 20));
    }
    const auto copying = [&] {
        const QDir notes(home.path(".unfinished"));
        for (const QString &n : notes.entryList(QDir::Files | QDir::Hidden))
            if (readFile(notes.filePath(n)).endsWith("/Large.bin"))
                return true;
        return false;
    };
    QProcess p;
    home.start(p, data.path());
    bool noted = false;
    for (QDeadlineTimer t(60000); !t.hasExpired() && p.state() == QProcess::Running;) {
        if ((noted = copying()))
            break;
        QThread::msleep(2);
    }
    ASSERT_TRUE(noted) << "the copy was noted while it ran";
    ::kill(pid_t(p.processId()), SIGKILL);
    p.waitForFinished(10000);
    EXPECT_FALSE(QFileInfo::exists(home.path("Large.bin"))) << "the cut copy never took the file's name";

    QProcess again;
    home.start(again);
    ASSERT_TRUE(waitFor([&] { return home.log().count("Started") == 1; }, 60000)) << home.log().toStdString();
    stop(again);
    EXPECT_EQ(QDir(home.path(".")).entryList({"Large.bin*"}, QDir::AllEntries | QDir::Hidden), QStringList());
    EXPECT_FALSE(copying());
    EXPECT_TRUE(QDir(home.path(".unfinished")).isEmpty());
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
