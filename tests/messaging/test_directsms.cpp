// The Direct SMS window's modem connection against a scripted modem on a pseudo-terminal: the
// automatic connection at start-up, a failed one stored as "No", a send by hand, the
// notifier's SMS leaving through the modem without touching the web account, one message at a
// time through the modem, and a modem that dies or falls silent, idle or in the middle of a send.
#include "messaging/directsms.h"
#include "messaging/failuretext.h"
#include "messaging/notifier.h"
#include "peers.h"
#include "platform/devices/password.h"
#include "platform/system/paths.h"
#include "platform/system/profilefile.h"
#include "scriptedmodem.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Messaging;

namespace {

struct NoRules final : Common::CityRules {
    bool chkSumEna() const override { return false; }
    int cmbSumFrom() const override { return 0; }
    int cmbSumTo() const override { return 0; }
    void setTxtSumDay1(int) override {}
    void setTxtSUMDay2(int) override {}
};

// A host with no city at all: only the pump and the senders are used here.
class BareHost final : public NotifierHost {
public:
    NoRules rules;
    QStringList reports;
    bool closing() override { return false; }
    bool arabic() override { return false; }
    QList<Country> countries() override { return {}; }
    QStringList cities(const QString &) override { return {}; }
    bool loadCity(const QString &, const QString &) override { return false; }
    Common::CityTexts cityTexts() override { return {}; }
    Common::CityRules &cityRules() override { return rules; }
    void showCity() override {}
    bool fixedTimes() override { return false; }
    QString ishaDelay() override { return QStringLiteral("0"); }
    QString currentCountry() override { return {}; }
    QString currentCity() override { return {}; }
    QString proxyHost() override { return {}; }
    QString proxyPort() override { return {}; }
    QList<std::array<QTime, 6>> calendarRows(qint64, int, int, bool &ok) override
    {
        ok = true;
        return {};
    }
    QString defaultSmsService() override { return {}; }
    void report(const QString &title, const QString &) override { reports << title; }
};

class DirectSmsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(modem.ok());
        answerOpening(modem);
        clsSMS::Timings fast;
        fast.athTimeout = 300;
        fast.quietPeriod = 80;
        fast.breakOn = 5;
        fast.breakOff = 1;
        direct.Modem.setTimings(fast);
        QFile::remove(ini());
    }
    static QString ini() { return Platform::Paths::inProgram(QStringLiteral("Rovuzu.ini")); }
    void setting(const char *key, const QString &value)
    {
        Platform::ProfileFile(ini()).write(QStringLiteral("Setup SMS"), QString::fromLatin1(key), value);
    }
    QString stored(const char *key) const
    {
        return Platform::ProfileFile(ini()).read(QStringLiteral("Setup SMS"), QString::fromLatin1(key));
    }
    ScriptedModem modem;
    DirectSms direct;
};

TEST_F(DirectSmsTest, ConnectsAtLoadWhenAskedAndSendsByHand)
{
    setting("Port", modem.path());
    setting("Timeout", QStringLiteral("300"));
    setting("Auto Connect", QStringLiteral("Yes"));
    direct.Form_Load();
    ASSERT_TRUE(direct.smsOK) << qPrintable(direct.LastError);
    EXPECT_EQ(direct.ledConnected, DirectSms::Green);
    EXPECT_EQ(stored("Auto Connect"), QStringLiteral("Yes"));

    modem.onPdu = [](const QByteArray &) -> QByteArray { return "\r\n+CMGS: 3\r\n\r\nOK\r\n"; };
    direct.txtGSMNo = QStringLiteral("0123456789");
    direct.txtSMSBody = QStringLiteral("hi");
    EXPECT_TRUE(direct.cmdSendSMS_Click());
    EXPECT_EQ(direct.Status, DirectSms::Green);
    EXPECT_TRUE(direct.txtSMSBody.isEmpty());
    EXPECT_TRUE(modem.received.contains("AT+CMGS=15"));

    // connecting again while connected changes nothing; disconnecting is stored
    direct.chkConnect_Click(true);
    EXPECT_EQ(modem.count("ATH"), 1);
    direct.chkConnect_Click(false);
    EXPECT_FALSE(direct.smsOK);
    EXPECT_FALSE(direct.Modem.isOpen());
    EXPECT_EQ(stored("Auto Connect"), QStringLiteral("No"));
    EXPECT_FALSE(direct.cmdSendSMS_Click()); // nothing happens while not connected
}

TEST_F(DirectSmsTest, AFailedAutomaticConnectionIsStoredAsNoAndABadTimeOutIsRefused)
{
    setting("Port", QStringLiteral("/nonexistent/tty"));
    setting("Auto Connect", QStringLiteral("Yes"));
    direct.Form_Load();
    EXPECT_FALSE(direct.smsOK);
    EXPECT_FALSE(direct.chkConnect);
    EXPECT_EQ(stored("Auto Connect"), QStringLiteral("No"));

    // only "Yes" as written connects
    setting("Port", modem.path());
    setting("Auto Connect", QStringLiteral("yes"));
    direct.Form_Load();
    EXPECT_FALSE(direct.smsOK);

    direct.txtSmsTimeout = QStringLiteral("40000");
    direct.chkConnect_Click(true);
    EXPECT_FALSE(direct.smsOK);
    EXPECT_TRUE(direct.LastError.contains(QLatin1String("32767")));
    EXPECT_EQ(modem.count("ATH"), 0);
}

TEST_F(DirectSmsTest, TheNotifiersSmsLeaveThroughTheModemAndTheWebAccountStays)
{
    Platform::Secrets::setSecretServiceEnabled(false);
    direct.cmbComPort = modem.path();
    direct.txtSmsTimeout = QStringLiteral("300");
    direct.chkConnect_Click(true);
    ASSERT_TRUE(direct.smsOK);
    modem.onPdu = [](const QByteArray &) -> QByteArray { return "\r\n+CMGS: 4\r\n\r\nOK\r\n"; };

    BareHost host;
    Notifier n(host);
    n.setDirect(&direct);
    n.txtUser = QStringLiteral("webuser");
    n.txtPass = QString(); // no web password: the modem needs none
    n.txtMobile = QStringLiteral("0123456789");
    n.QueueTest(1, QStringLiteral("Fajer 04:12 am"));
    n.Timer2_Timer();
    EXPECT_TRUE(n.qSMS.isEmpty());
    EXPECT_EQ(modem.pdus.size(), 1);
    EXPECT_EQ(n.txtUser, QStringLiteral("webuser"));
    EXPECT_TRUE(n.LastSMS.isEmpty()); // the modem route leaves the web stamp alone

    // a send the modem refuses keeps the text, and the refusal's code reaches the user
    modem.onPdu = [](const QByteArray &) -> QByteArray { return "\r\n+CMS ERROR: 330\r\n"; };
    n.QueueTest(1, QStringLiteral("again"));
    n.Timer2_Timer();
    EXPECT_EQ(n.qSMS, QStringList{QStringLiteral("again")});
    EXPECT_EQ(direct.Status, DirectSms::Red);
    EXPECT_TRUE(direct.smsOK); // a refusal is no dead modem
    EXPECT_EQ(direct.LastError, QStringLiteral("The device refused the message: +CMS ERROR: 330"));
    EXPECT_EQ(n.SMSFailure, direct.LastError);
    EXPECT_EQ(FailureText(direct.LastError, true), QStringLiteral("رفض الجهاز الرسالة: +CMS ERROR: 330"));
    // the same at the prompt
    modem.replies.insert("AT+CMGS=18", "\r\n+CMS ERROR: 304\r\n");
    n.Timer2_Timer();
    EXPECT_TRUE(n.SMSFailure.endsWith(QLatin1String("+CMS ERROR: 304"))) << qPrintable(n.SMSFailure);
}

bool waitFor(const std::function<bool()> &done, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// The BCD form of a number inside a PDU.
QByteArray swapped(const QByteArray &digits)
{
    QByteArray out;
    for (qsizetype i = 0; i + 1 < digits.size(); i += 2)
        out += digits.mid(i + 1, 1) + digits.mid(i, 1);
    return out;
}

TEST_F(DirectSmsTest, AManualSendWhileTheNotifierSendsIsRefusedAndNothingGoesTwice)
{
    Platform::Secrets::setSecretServiceEnabled(false);
    direct.cmbComPort = modem.path();
    direct.txtSmsTimeout = QStringLiteral("2000");
    direct.chkConnect_Click(true);
    ASSERT_TRUE(direct.smsOK);
    modem.promptDelayMs = 400; // a slow modem: the notifier's send is on its way for a while

    BareHost host;
    Notifier n(host);
    n.setDirect(&direct);
    n.txtMobile = QStringLiteral("962790000001");
    n.QueueTest(1, QStringLiteral("the notifier's"));

    // the user presses Send once the notifier's AT+CMGS has gone out
    bool pressed = false, taken = true;
    QString why, boxNumber, boxText;
    QTimer press;
    press.setInterval(10);
    QObject::connect(&press, &QTimer::timeout, [&] {
        if (pressed || modem.received.isEmpty() || !modem.received.last().startsWith("AT+CMGS="))
            return;
        pressed = true;
        direct.txtGSMNo = QStringLiteral("962790000002");
        direct.txtSMSBody = QStringLiteral("the user's");
        taken = direct.cmdSendSMS_Click();
        why = direct.LastError;
    });
    press.start();
    n.Timer2_Timer();
    press.stop();
    ASSERT_TRUE(pressed);
    EXPECT_FALSE(taken);
    EXPECT_EQ(why, QStringLiteral("The modem is busy sending another message."));
    EXPECT_EQ(FailureText(why, true), QStringLiteral("المودم مشغول بإرسال رسالة أخرى."));
    EXPECT_TRUE(n.qSMS.isEmpty());
    ASSERT_EQ(modem.pdus.size(), 1);
    EXPECT_TRUE(modem.pdus[0].contains(swapped("962790000001")));
    // the notifier's message went, but the square and the reason speak of the user's, which did not
    EXPECT_EQ(direct.Status, DirectSms::Red);
    EXPECT_EQ(direct.LastError, why);
    // the user's number and text are where the user left them, and go with the next press
    EXPECT_EQ(direct.txtGSMNo, QStringLiteral("962790000002"));
    EXPECT_EQ(direct.txtSMSBody, QStringLiteral("the user's"));
    EXPECT_TRUE(direct.cmdSendSMS_Click());
    EXPECT_EQ(direct.Status, DirectSms::Green);
    EXPECT_TRUE(direct.LastError.isEmpty());
    ASSERT_EQ(modem.pdus.size(), 2);
    EXPECT_TRUE(modem.pdus[1].contains(swapped("962790000002")));

    // and the other way round: the notifier's turn while the user's message is on its way
    // leaves its message queued for the next pass
    n.QueueTest(1, QStringLiteral("later"));
    QTimer::singleShot(150, [&] { n.Timer2_Timer(); });
    direct.txtSMSBody = QStringLiteral("second of the user's");
    EXPECT_TRUE(direct.cmdSendSMS_Click());
    EXPECT_EQ(n.qSMS, QStringList{QStringLiteral("later")});
    EXPECT_EQ(modem.pdus.size(), 3);
    n.Timer2_Timer();
    EXPECT_TRUE(n.qSMS.isEmpty());
    EXPECT_EQ(modem.pdus.size(), 4);
}

class DeadModemTest : public DirectSmsTest {
protected:
    void SetUp() override
    {
        DirectSmsTest::SetUp();
        Platform::Secrets::setSecretServiceEnabled(false);
        modem.replies.insert("AT", "\r\nOK\r\n");
        direct.setWatch(100, 150);
        setting("Port", modem.path());
        setting("Timeout", QStringLiteral("300"));
        setting("Auto Connect", QStringLiteral("Yes"));
        direct.Form_Load();
        ASSERT_TRUE(direct.smsOK);
        ASSERT_NE(web.port(), 0);
        n.setDirect(&direct);
        n.Stop();
        n.webSms().setTimeout(10000);
        n.txtService = QStringLiteral("http://127.0.0.1:%1").arg(web.port());
        n.txtMobile = QStringLiteral("962790000001");
        n.txtUser = QStringLiteral("ali");
        n.txtPass = QStringLiteral("pw");
    }
    // The window's state of a dead modem, and the notifier's text going by the web account.
    void expectDeadAndWebTaken(const char *text)
    {
        EXPECT_FALSE(direct.smsOK);
        EXPECT_FALSE(direct.chkConnect);
        EXPECT_FALSE(direct.Modem.isOpen());
        EXPECT_EQ(direct.ledConnected, DirectSms::Red);
        EXPECT_FALSE(direct.LastError.isEmpty());
        EXPECT_EQ(stored("Auto Connect"), QStringLiteral("Yes")); // the user's choice stays
        EXPECT_TRUE(n.qSMS.isEmpty());
        const QList<QJsonObject> got = web.received();
        ASSERT_FALSE(got.isEmpty());
        EXPECT_EQ(
            got.last()[QStringLiteral("fields")].toObject()[QStringLiteral("message")].toArray().first().toString(),
            QString::fromUtf8(text));
    }
    Peer web{QStringLiteral("web")};
    BareHost host;
    Notifier n{host};
};

TEST_F(DeadModemTest, AnUnpluggedIdleModemIsNoticedTheWebAccountTakesOverAndReconnectingWorks)
{
    modem.hangUp();
    ASSERT_TRUE(waitFor([&] { return !direct.smsOK; }, 3000)) << "an unplugged modem still shows as connected";
    EXPECT_EQ(direct.LastError, QStringLiteral("The modem went away: the device hung up"));
    EXPECT_EQ(FailureText(direct.LastError, true), QStringLiteral("انقطع المودم: فُصل الجهاز أو أُغلق"));
    n.QueueTest(1, QStringLiteral("after the unplugging"));
    n.Timer2_Timer();
    expectDeadAndWebTaken("after the unplugging");

    // plugged in again (as another device): connecting needs no restart
    ScriptedModem again;
    answerOpening(again);
    direct.cmbComPort = again.path();
    direct.chkConnect_Click(true);
    EXPECT_TRUE(direct.smsOK) << qPrintable(direct.LastError);
    EXPECT_EQ(direct.ledConnected, DirectSms::Green);
    n.QueueTest(1, QStringLiteral("by the modem again"));
    n.Timer2_Timer();
    EXPECT_TRUE(n.qSMS.isEmpty());
    EXPECT_EQ(again.pdus.size(), 1);
}

TEST_F(DeadModemTest, ASilentIdleModemIsNoticedWithinSeconds)
{
    modem.replies.remove("AT");
    QElapsedTimer t;
    t.start();
    ASSERT_TRUE(waitFor([&] { return !direct.smsOK; }, 3000));
    EXPECT_LT(t.elapsed(), 2000);
    EXPECT_EQ(direct.LastError, QStringLiteral("The modem stopped answering."));
    n.QueueTest(1, QStringLiteral("after the silence"));
    n.Timer2_Timer();
    expectDeadAndWebTaken("after the silence");
}

TEST_F(DeadModemTest, AModemThatDiesInTheMiddleOfASendHandsTheMessageToTheWebAccount)
{
    direct.setWatch(60000, 150); // no idle question comes between
    n.QueueTest(1, QStringLiteral("cut short"));
    modem.answer = [&](const QByteArray &command) -> QByteArray {
        if (command.startsWith("AT+CMGS="))
            modem.replies.remove("AT"); // the modem dies as the send begins
        return {};
    };
    n.Timer2_Timer();
    expectDeadAndWebTaken("cut short");
    EXPECT_EQ(modem.pdus.size(), 0);
    EXPECT_EQ(direct.LastError, QStringLiteral("The modem stopped answering."));
}

TEST_F(DeadModemTest, AModemUnpluggedInTheMiddleOfASendIsNoticedAtOnce)
{
    direct.setWatch(60000, 150);
    direct.txtSmsTimeout = QStringLiteral("20000");
    direct.chkConnect_Click(false);
    direct.chkConnect_Click(true);
    ASSERT_TRUE(direct.smsOK);
    n.QueueTest(1, QStringLiteral("unplugged midway"));
    modem.answer = [&](const QByteArray &command) -> QByteArray {
        if (command.startsWith("AT+CMGS="))
            QTimer::singleShot(50, [&] { modem.hangUp(); });
        return {};
    };
    QElapsedTimer t;
    t.start();
    n.Timer2_Timer();
    EXPECT_LT(t.elapsed(), 5000); // not the 20 s time-out
    expectDeadAndWebTaken("unplugged midway");
}

} // namespace
