// Messages waiting for the notifier outlive the program: an SMS and an e-mail are queued while
// their peers refuse, the program is killed (-9), then stopped the ordinary way, and each message
// is still waiting; once the peers answer, the next start sends each exactly once.
#include "core/database/outbox.h"
#include "../messaging/peers.h"
#include "platform/devices/password.h"
#include "platform/system/profilefile.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>

namespace {

const QString kProgram = QStringLiteral(ROVUZU_BUILD_DIR "/rovuzu");

QByteArray readFile(const QString &p)
{
    QFile f(p);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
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

class Home {
public:
    Home()
    {
        QFile(dir.filePath("Debug.txt")).open(QIODevice::WriteOnly); // the log is kept
    }
    QString path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }
    QByteArray log() const { return readFile(path("Debug.txt")); }

    bool start(QProcess &p) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ROVUZU_HOME", dir.path());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.remove("DBUS_SESSION_BUS_ADDRESS"); // the password in the program's own secret file
        p.setProcessEnvironment(env);
        const qsizetype before = log().count("Started");
        p.start(kProgram, {});
        return p.waitForStarted() && waitFor([&] { return log().count("Started") > before; }, 60000);
    }
    void messages(const QString &smtp, const QString &service) const
    {
        Platform::ProfileFile ini(path("Rovuzu.ini"));
        const QString s = QStringLiteral("Messages");
        ini.write(s, "Mobile", "962790000001");
        ini.write(s, "User", "ali");
        ini.write(s, "Email", "you@example.org");
        ini.write(s, "SMTP", smtp);
        ini.write(s, "SMS Service", service);
        // the stored form of an older version: the program moves it into its secret file
        ini.write(s, "Pass", EncryptDecrypt::EncodePassword("pw"));
    }
    // The messages waiting in the main database's outbox.
    QStringList waiting() const
    {
        QStringList out;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "outbox-check");
            db.setDatabaseName(path("Rovuzu.db"));
            if (db.open()) {
                Outbox::Store box("outbox-check");
                for (const Outbox::Item &i : box.pending(Outbox::Kind::SMS))
                    out << "SMS " + i.message;
                for (const Outbox::Item &i : box.pending(Outbox::Kind::Email))
                    out << "Email " + i.message;
            }
        }
        QSqlDatabase::removeDatabase("outbox-check");
        return out;
    }
    bool queue(Outbox::Kind kind, const QString &text) const
    {
        bool ok = false;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "outbox-add");
            db.setDatabaseName(path("Rovuzu.db"));
            ok = db.open() && Outbox::Store("outbox-add").add(kind, text, QDateTime::currentDateTime());
        }
        QSqlDatabase::removeDatabase("outbox-add");
        return ok;
    }
    QTemporaryDir dir;
};

} // namespace

TEST(OutboxKill, QueuedMailAndSmsSurviveAKillAndAStopAndLeaveOnceEach)
{
    Home home;
    ASSERT_TRUE(home.dir.isValid());
    {
        // the first start makes the program folder and its database
        QProcess first;
        ASSERT_TRUE(home.start(first)) << home.log().toStdString();
        first.terminate();
        ASSERT_TRUE(first.waitForFinished(20000));
    }
    // the memos' hand-over: one SMS and one e-mail wait in the outbox
    ASSERT_TRUE(home.queue(Outbox::Kind::SMS, "memo by SMS"));
    ASSERT_TRUE(home.queue(Outbox::Kind::Email, "memo by mail"));
    const QStringList both = {"SMS memo by SMS", "Email memo by mail"};

    // peers that refuse: the notifier takes both, tries soon after its start, fails, and dies
    home.messages("127.0.0.1:1", "http://127.0.0.1:1");
    {
        QProcess killed;
        ASSERT_TRUE(home.start(killed)) << home.log().toStdString();
        ASSERT_TRUE(waitFor(
            [&] { return home.log().contains("SMS not sent") && home.log().contains("Email not sent"); }, 30000))
            << home.log().toStdString();
        ::kill(pid_t(killed.processId()), SIGKILL);
        killed.waitForFinished(10000);
        EXPECT_EQ(killed.exitStatus(), QProcess::CrashExit);
    }
    EXPECT_EQ(home.waiting(), both);
    {
        // an ordinary stop keeps them too
        QProcess stopped;
        const qsizetype failures = home.log().count("SMS not sent");
        ASSERT_TRUE(home.start(stopped)) << home.log().toStdString();
        ASSERT_TRUE(waitFor([&] { return home.log().count("SMS not sent") > failures; }, 30000));
        stopped.terminate();
        ASSERT_TRUE(stopped.waitForFinished(20000));
    }
    EXPECT_EQ(home.waiting(), both);

    // the peers answer now: each message leaves once, and the outbox is empty
    Peer mail(QStringLiteral("smtp"));
    Peer web(QStringLiteral("web"));
    ASSERT_NE(mail.port(), 0);
    ASSERT_NE(web.port(), 0);
    home.messages(mail.address(), QStringLiteral("http://%1").arg(web.address()));
    const auto sms = [&] {
        QStringList texts;
        for (const QJsonObject &o : web.received())
            if (o[QStringLiteral("path")].toString().startsWith(QLatin1String("/default2.asp")))
                texts << o[QStringLiteral("fields")].toObject()[QStringLiteral("message")].toArray().first().toString();
        return texts;
    };
    for (int round = 0; round < 2; ++round) {
        QProcess p;
        ASSERT_TRUE(home.start(p)) << home.log().toStdString();
        // the stop comes once the program has struck both off: a stop in the moment between the
        // server taking a message and its answer reaching the program leaves that message to be
        // sent again, as it must after any stop the program cannot tell from a lost answer
        if (round == 0)
            ASSERT_TRUE(waitFor(
                [&] { return sms().size() == 1 && mail.received().size() == 1 && home.waiting().isEmpty(); }, 30000))
                << home.log().toStdString();
        else
            QThread::msleep(5000); // a start after the sends finds nothing to send
        p.terminate();
        ASSERT_TRUE(p.waitForFinished(20000));
    }
    EXPECT_EQ(sms(), QStringList{QStringLiteral("memo by SMS")});
    ASSERT_EQ(mail.received().size(), 1);
    EXPECT_EQ(mail.received()[0][QStringLiteral("body")].toString().trimmed(), QStringLiteral("memo by mail"));
    EXPECT_TRUE(home.waiting().isEmpty());
}

TEST(OutboxKill, AKillAfterTheServerTookAMailDoesNotSendItAgain)
{
    // The server takes the mail and then never answers the goodbye: the program strikes the
    // mail off as soon as the server has taken it, so a kill a moment later finds it gone.
    Home home;
    ASSERT_TRUE(home.dir.isValid());
    {
        // the first start makes the folder; a stop slowed by a busy machine changes nothing
        QProcess first;
        ASSERT_TRUE(home.start(first)) << home.log().toStdString();
        first.terminate();
        if (!first.waitForFinished(60000))
            first.kill();
        first.waitForFinished(10000);
    }
    ASSERT_TRUE(home.queue(Outbox::Kind::Email, "memo by mail"));
    Peer mail(QStringLiteral("smtp-slow-bye"));
    ASSERT_NE(mail.port(), 0);
    home.messages(mail.address(), QStringLiteral("http://127.0.0.1:1"));
    QProcess killed;
    ASSERT_TRUE(home.start(killed)) << home.log().toStdString();
    ASSERT_TRUE(waitFor([&] { return mail.received().size() == 1; }, 30000)) << home.log().toStdString();
    QThread::msleep(1000);
    ::kill(pid_t(killed.processId()), SIGKILL);
    killed.waitForFinished(10000);
    EXPECT_TRUE(home.waiting().isEmpty())
        << "the mail the server took still waits: " << home.waiting().join(", ").toStdString();
}
