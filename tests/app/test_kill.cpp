// The program killed at random moments while it saves its settings and the current city: every
// file is afterwards entirely the old or entirely the new one, and the program starts.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

namespace {

QByteArray readFile(const QString &p)
{
    QFile f(p);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Used for the save loop and the real program alike, so both work on the same temporary folder.
// The offscreen platform lets them run without a display.
QProcessEnvironment envFor(const QString &home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ROVUZU_HOME", home);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    return env;
}

} // namespace

TEST(Kill, EveryFileIsWholeOldOrNewAndTheProgramStarts)
{
    QTemporaryDir home, states;
    const QString ini = home.filePath("Rovuzu.ini");
    // A fixed seed repeats the same delays in each run, though the exact point a kill hits still
    // depends on the machine.
    QRandomGenerator rng(20240603);
    QByteArray state0, state1;
    int cityId = 0;
    int killedMidway = 0;
    for (int round = 0; round < 12; ++round) {
        QProcess loop;
        loop.setProcessEnvironment(envFor(home.path()));
        loop.start(QStringLiteral(ROVUZU_BUILD_DIR "/tests/app/saveloop"), {states.path()});
        ASSERT_TRUE(loop.waitForStarted());
        // The loop reports itself once it is set up, so the random delay starts there and the kill
        // does not merely hit the start-up.
        ASSERT_TRUE(loop.waitForReadyRead(60000)) << loop.readAllStandardError().toStdString();
        const QByteArray ready = loop.readAllStandardOutput();
        ASSERT_TRUE(ready.startsWith("ready ")) << ready.toStdString() << loop.readAllStandardError().toStdString();
        // The line carries the city's ID after the six characters of "ready ": from "ready 42" and
        // a line end, mid(6) and trimmed() leave 42.
        cityId = ready.mid(6).trimmed().toInt();
        // The two reference files are read in the first round only; later rounds are held against
        // the same bytes. They must differ, or the old-or-new check could not tell the states
        // apart.
        if (state0.isEmpty()) {
            state0 = readFile(states.filePath("state0.ini"));
            state1 = readFile(states.filePath("state1.ini"));
            ASSERT_NE(state0, state1);
        }
        // The upper bound is exclusive: 1 to 399 ms.
        QThread::msleep(rng.bounded(1, 400));
        ::kill(pid_t(loop.processId()), SIGKILL);
        loop.waitForFinished(10000);
        ASSERT_EQ(loop.exitStatus(), QProcess::CrashExit)
            << "the loop ended by itself: " << loop.readAllStandardError().toStdString();

        const QByteArray now = readFile(ini);
        EXPECT_TRUE(now == state0 || now == state1) << "round " << round << ":\n" << now.toStdString();
        // A leftover temporary file is no failure at this point. It is only counted, for the line
        // printed after the rounds.
        for (const QString &f : QDir(home.path()).entryList({"Rovuzu.ini.*"}, QDir::Files | QDir::Hidden))
            ++killedMidway, (void)f;

        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "check");
        db.setDatabaseName(home.filePath("Rovuzu.db"));
        ASSERT_TRUE(db.open());
        {
            // The inner block destroys the query before the connection is closed and removed; Qt
            // warns when a connection is removed while a query still uses it.
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec("PRAGMA integrity_check") && q.next());
            EXPECT_EQ(q.value(0).toString(), "ok");
            ASSERT_TRUE(q.exec(QString("SELECT c.Altitude, n.TwilightMin1 FROM Cities c JOIN Countries n "
                                       "ON n.ID = c.CountryID WHERE c.ID = %1")
                                   .arg(cityId))
                        && q.next());
            // One save changes both tables, so only the pairs 100/0 and 200/5 are whole. A pair
            // such as 200/0 would mean that half of a save was kept.
            const int altitude = q.value(0).toInt(), minutes = q.value(1).toInt();
            EXPECT_TRUE((altitude == 100 && minutes == 0) || (altitude == 200 && minutes == 5))
                << "round " << round << ": a city row and its country row of different saves: " << altitude << " / "
                << minutes;
        }
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase("check");
    }
    std::printf("%d kills left a temporary settings file behind\n", killedMidway);

    // the real program starts on what the kills left, and clears what a cut save left behind
    QFile(home.filePath("Debug.txt")).open(QIODevice::WriteOnly);
    const QByteArray before = readFile(ini);
    QProcess p;
    p.setProcessEnvironment(envFor(home.path()));
    p.start(QStringLiteral(ROVUZU_BUILD_DIR "/rovuzu"), {});
    ASSERT_TRUE(p.waitForStarted());
    bool started = false;
    // Up to 1500 looks 20 ms apart, about 30 seconds. Debug.txt was emptied just before the start,
    // so the word found comes from this run.
    for (int i = 0; i < 1500 && !started; ++i) {
        started = readFile(home.filePath("Debug.txt")).contains("Started");
        QThread::msleep(20);
    }
    EXPECT_TRUE(started) << readFile(home.filePath("Debug.txt")).toStdString();
    EXPECT_TRUE(QDir(home.path()).entryList({"Rovuzu.ini.*"}, QDir::Files | QDir::Hidden).isEmpty());
    // Starting must not rewrite the settings: the file still holds the bytes the last kill left.
    EXPECT_EQ(readFile(ini), before);
    p.terminate();
    EXPECT_TRUE(p.waitForFinished(10000));
}

int main(int argc, char **argv)
{
    // QProcess and the SQL driver plugins need an application object, so it exists before the
    // tests run.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
