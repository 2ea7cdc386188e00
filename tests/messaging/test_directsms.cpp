// The Direct SMS window's modem connection against a scripted modem on a pseudo-terminal: the
// automatic connection at start-up, a failed one stored as "No", a send by hand, and the
// notifier's SMS leaving through the modem without touching the web account.
#include "messaging/directsms.h"
#include "messaging/notifier.h"
#include "platform/devices/password.h"
#include "platform/system/paths.h"
#include "platform/system/profilefile.h"
#include "scriptedmodem.h"

#include <QFile>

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

    // a send the modem refuses keeps the text
    modem.onPdu = [](const QByteArray &) -> QByteArray { return "\r\n+CMS ERROR: 500\r\n"; };
    n.QueueTest(1, QStringLiteral("again"));
    n.Timer2_Timer();
    EXPECT_EQ(n.qSMS, QStringList{QStringLiteral("again")});
    EXPECT_EQ(direct.Status, DirectSms::Red);
}

} // namespace
