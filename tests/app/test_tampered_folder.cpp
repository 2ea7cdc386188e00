// The started program on a program folder that someone or something has tampered with: links
// planted in place of its files, a database damaged in its middle or not its own, and the
// temporary files of an export a crash cut short. Each is found at start, said by name, and
// nothing outside the folder, and no damaged file, is written to.
#include "platform/devices/password.h"
#include "platform/system/profilefile.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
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

QByteArray digest(const QString &p)
{
    return QCryptographicHash::hash(readFile(p), QCryptographicHash::Sha256);
}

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
    void start(QProcess &p) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ROVUZU_HOME", dir.path());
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

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
