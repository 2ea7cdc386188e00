// The direct modem on a serial device: a scripted modem on a pseudo-terminal sends its
// caller-ID report in pieces; the caller is named from the phone book, listed and logged. The
// modem test, the automatic setup over the devices present, the 5-second reset of a partial
// report and a device that fails under the watching.
#include "fakehost.h"
#include "../messaging/scriptedmodem.h"
#include "faketapi.h"

#include "platform/system/userstore.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <algorithm>

#include <gtest/gtest.h>

using namespace CallerId;

namespace {

void pump(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

template <class F>
bool waitUntil(F done, int ms = 3000)
{
    QDeadlineTimer t(ms);
    while (!done() && !t.hasExpired())
        pump(5);
    return done();
}

struct DirectModem : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(modem.ok());
        host.clear();
        QFile::remove(model.logFile());
        host.devices = {modem.path()};
        host.addPhone(QStringLiteral("551234567"), QStringLiteral("Mobile Friend"), 2);
        model.timings.portSettle = 30;
        model.timings.bufferReset = 150;
        model.Form_Load();
        model.txtCountry = QStringLiteral("966");
        model.txtArea = QStringLiteral("2");
        model.Interface = 1;
        modem.answer = [](const QByteArray &) { return QByteArray("\r\nERROR\r\n"); };
    }
    QString get(const char *key) const
    {
        return Platform::GetSetting(Platform::AppName, QStringLiteral("CIDOptions"), QString::fromLatin1(key),
                                    QString());
    }
    ScriptedModem modem;
    FakeHost host;
    std::unique_ptr<TapiLibrary> none = NoTelephony();
    CidModel model{host, *none};
};

} // namespace

TEST_F(DirectModem, ACallReportedInPiecesIsNamedListedAndLogged)
{
    model.chkCID_Click(true);
    ASSERT_TRUE(model.chkCID);
    ASSERT_TRUE(model.portOpen());
    EXPECT_EQ(model.LedLineOK, Lamp::Green);
    ASSERT_TRUE(waitUntil([&] { return modem.count("AT#CCID=1") == 1; })); // the caller-ID command, once

    const QList<QByteArray> pieces = {"\r\nRING\r\n", "\r\nDATE = 0603\r\n", "TIME = 0915\r\nNM", "BR = 0551234567",
                                      "\r\n"};
    for (const QByteArray &p : pieces) {
        EXPECT_TRUE(model.lstCID.isEmpty()) << p.constData(); // nothing before the number line's end
        modem.send(p);
        pump(40);
    }
    ASSERT_TRUE(waitUntil([&] { return !model.lstCID.isEmpty(); }));
    ASSERT_EQ(model.lstCID.size(), 1);
    EXPECT_EQ(model.lstCID[0].mid(22), FixPhoneLen(QStringLiteral("[55] 123-4567")) + QStringLiteral(" Mobile Friend"));
    ASSERT_EQ(host.balloons.size(), 1);
    EXPECT_EQ(host.balloons[0].text, model.lstCID[0].mid(22));
    QFile log(model.logFile());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(log.readAll()), model.lstCID[0] + QStringLiteral("\r\n"));
    EXPECT_TRUE(model.RxBuffer.isEmpty());
    EXPECT_TRUE(host.played.isEmpty()); // the direct modem plays no ring

    // a withheld number
    modem.send("\r\nNMBR = P\r\n");
    ASSERT_TRUE(waitUntil([&] { return model.lstCID.size() == 2; }));
    EXPECT_EQ(model.lstCID[0].mid(22), FixPhoneLen(QStringLiteral("PRIVATE")) + QStringLiteral(" Unknown Name"));

    // a report without its number line is dropped once the modem has been quiet for a while
    modem.send("\r\nRING\r\nDATE = 0603\r\n");
    ASSERT_TRUE(waitUntil([&] { return model.RxBuffer.contains(QStringLiteral("DATE")); }));
    ASSERT_TRUE(waitUntil([&] { return model.RxBuffer.isEmpty(); }, 1000));
    modem.send("NMBR = 0551234567\r\n"); // the tail alone is a whole number line
    ASSERT_TRUE(waitUntil([&] { return model.lstCID.size() == 3; }));

    model.chkCID_Click(false);
    EXPECT_FALSE(model.portOpen());
    EXPECT_EQ(model.LedLineOK, Lamp::Red);
    EXPECT_EQ(get("Enabled"), QStringLiteral("0"));
}

TEST_F(DirectModem, LineNoiseWithoutLineEndsKeepsTheBufferBoundedAndTheNextCallIsNamed)
{
    model.chkCID_Click(true);
    ASSERT_TRUE(model.portOpen());
    ASSERT_TRUE(waitUntil([&] { return modem.count("AT#CCID=1") == 1; }));
    // noise without a line end, coming faster than the quiet that clears a partial report: 16
    // times what the buffer keeps
    QByteArray noise(1024, Qt::Uninitialized);
    for (qsizetype i = 0; i < noise.size(); ++i)
        noise[i] = char(i * 37 % 256 == '\r' || i * 37 % 256 == '\n' ? 'x' : i * 37 % 256);
    qsizetype most = 0;
    for (int i = 0; i < 16 * CidModel::RxBufferMost / noise.size(); ++i) {
        modem.send(noise);
        pump(20);
        most = std::max(most, model.RxBuffer.size());
    }
    EXPECT_LE(most, CidModel::RxBufferMost);
    EXPECT_GE(model.RxBuffer.size(), noise.size()) << "the noise kept the buffer from being cleared";
    EXPECT_TRUE(model.lstCID.isEmpty());
    // the call that follows the noise at once is read whole
    modem.send("\r\nRING\r\nDATE = 0603\r\nTIME = 0915\r\nNMBR = 0551234567\r\n");
    ASSERT_TRUE(waitUntil([&] { return !model.lstCID.isEmpty(); }));
    ASSERT_EQ(model.lstCID.size(), 1);
    EXPECT_EQ(model.lstCID[0].mid(22), FixPhoneLen(QStringLiteral("[55] 123-4567")) + QStringLiteral(" Mobile Friend"));
    model.chkCID_Click(false);
}

TEST_F(DirectModem, CheckModemShowsTheAnswer)
{
    model.cmdCheckModem_Click(); // the port is closed: said in the interface language
    host.arabicUi = true;
    model.cmdCheckModem_Click();
    host.arabicUi = false;
    ASSERT_EQ(host.reports.size(), 2);
    EXPECT_EQ(host.reports[0], QStringLiteral("|Enable the watching first"));
    EXPECT_EQ(host.reports[1], QStringLiteral("|يجب تفعيل المراقبة اولا"));
    EXPECT_TRUE(modem.received.isEmpty());

    modem.replies.insert("AT#CCID=1", "AT#CCID=1\r\r\nOK\r\n");
    model.chkCID_Click(true);
    ASSERT_TRUE(model.portOpen());
    ASSERT_TRUE(waitUntil([&] { return modem.count("AT#CCID=1") == 1; }));
    pump(100); // the answer to the command sent at the start
    int shown = 0;
    QObject::connect(&model, &CidModel::responseReady, [&] { ++shown; });
    model.cmdCheckModem_Click();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(model.ResponseLed, Lamp::Green);
    EXPECT_EQ(model.ResponseStatus, Lamp::Green);
    EXPECT_EQ(model.ResponseText, QStringLiteral("AT#CCID=1\r\n\r\nOK\r\n"));
    EXPECT_TRUE(model.lstCID.isEmpty()); // an answer is no report

    model.cmbCID = QStringLiteral("AT+NOPE ");
    model.cmdCheckModem_Click();
    EXPECT_EQ(modem.received.last(), QByteArray("AT+NOPE")); // sent trimmed
    EXPECT_EQ(model.ResponseLed, Lamp::Red);
    model.chkCID_Click(false);
}

TEST_F(DirectModem, AutoSetupFindsThePortAndTheCommandAndWatchesThroughIt)
{
    host.devices = {QStringLiteral("/nonexistent/ttyS9"), modem.path()};
    model.cmbCID = QStringLiteral("AT#WRONG");
    modem.replies.insert("AT+VCID=1", "\r\nOK\r\n");
    model.cmdCheckAll_Click();
    // the current command first, then the list in order, up to the one answered "OK"
    const QList<QByteArray> tried = {"AT#WRONG", "AT#CID=1", "AT%CCID=1", "AT+VCID=1"};
    ASSERT_GE(modem.received.size(), 4);
    EXPECT_EQ(modem.received.mid(0, 4), tried);
    EXPECT_TRUE(model.chkCID);
    EXPECT_EQ(model.Interface, 1); // no telephony line here: the modem is read directly
    EXPECT_EQ(model.comDevice(), modem.path());
    EXPECT_TRUE(model.portOpen());
    ASSERT_TRUE(waitUntil([&] { return modem.count("AT+VCID=1") == 2; }));
    EXPECT_EQ(get("COM Device"), modem.path());
    EXPECT_EQ(get("AT"), QStringLiteral("AT+VCID=1"));
    EXPECT_EQ(get("Enabled"), QStringLiteral("1"));
    model.chkCID_Click(false);

    // a modem that never answers gets one try; the user is told, Enable is off, and the port
    // and the command the user typed stay, as does the direct interface
    modem.replies.clear();
    modem.answer = [](const QByteArray &) { return QByteArray(); };
    modem.received.clear();
    model.timings.waitRounds = 5;
    model.cmbCOMEntries << QStringLiteral("/dev/ttyTyped0");
    model.cmbCOM = int(model.cmbCOMEntries.size()) - 1;
    model.cmbCID = QStringLiteral("AT+MINE=1");
    model.SaveOptions();
    host.reports.clear();
    model.cmdCheckAll_Click();
    EXPECT_EQ(modem.received.size(), 1);
    EXPECT_FALSE(model.chkCID);
    EXPECT_FALSE(model.portOpen());
    EXPECT_EQ(model.comDevice(), QStringLiteral("/dev/ttyTyped0"));
    EXPECT_EQ(model.cmbCID, QStringLiteral("AT+MINE=1"));
    EXPECT_EQ(model.Interface, 1);
    EXPECT_EQ(get("COM Device"), QStringLiteral("/dev/ttyTyped0"));
    EXPECT_EQ(get("AT"), QStringLiteral("AT+MINE=1"));
    EXPECT_EQ(
        Platform::GetSetting(Platform::AppName, QStringLiteral("CIDoptions"), QStringLiteral("Interface"), QString()),
        QStringLiteral("1"));
    EXPECT_EQ(get("Enabled"), QStringLiteral("0"));
    ASSERT_EQ(host.reports.size(), 1);
    EXPECT_TRUE(host.reports[0].contains(QLatin1String("Auto Setup found no modem"))) << qPrintable(host.reports[0]);
    host.arabicUi = true;
    model.cmdCheckAll_Click();
    ASSERT_EQ(host.reports.size(), 2);
    EXPECT_TRUE(host.reports[1].contains(QStringLiteral("لم يجد الاعداد التلقائي"))) << qPrintable(host.reports[1]);
}

TEST_F(DirectModem, AutoSetupTriesTheUsersOwnCommandOnEveryDeviceFirst)
{
    // a modem that refuses every command is tried first; the user's own device, typed in, knows
    // only the user's own command
    ScriptedModem own;
    ASSERT_TRUE(own.ok());
    own.answer = [](const QByteArray &) { return QByteArray("\r\nERROR\r\n"); };
    own.replies.insert("AT#CID=2", "\r\nOK\r\n");
    host.devices = {modem.path()};
    model.cmbCOMEntries = {own.path()};
    model.cmbCOM = 0;
    model.cmbCID = QStringLiteral("AT#CID=2");
    model.cmdCheckAll_Click();
    ASSERT_FALSE(modem.received.isEmpty());
    EXPECT_EQ(modem.received.first(), QByteArray("AT#CID=2"));
    ASSERT_FALSE(own.received.isEmpty());
    EXPECT_EQ(own.received.first(), QByteArray("AT#CID=2"));
    EXPECT_EQ(model.comDevice(), own.path());
    EXPECT_EQ(get("AT"), QStringLiteral("AT#CID=2"));
    EXPECT_TRUE(model.chkCID);
    model.chkCID_Click(false);
}

TEST_F(DirectModem, EnableWithNothingToWatchIsRefusedWithAMessage)
{
    struct Case {
        int interface;
        QStringList devices;
        const char *said;
    };
    const Case cases[] = {
        {0, {}, "There is no telephony (TAPI) line to watch"}, // no telephony on this computer
        {1, {}, "Choose the modem's port first."},
        {1, {QStringLiteral("/nonexistent/ttyS9")}, "The modem's port /nonexistent/ttyS9 cannot be opened"},
    };
    for (const Case &c : cases) {
        host.reports.clear();
        model.Interface = c.interface;
        model.cmbCOMEntries = c.devices;
        model.cmbCOM = 0;
        model.chkCID_Click(true);
        EXPECT_FALSE(model.chkCID) << c.said;
        EXPECT_EQ(get("Enabled"), QStringLiteral("0")) << c.said;
        ASSERT_EQ(host.reports.size(), 1) << c.said;
        EXPECT_TRUE(host.reports[0].contains(QLatin1String(c.said))) << qPrintable(host.reports[0]);
    }
}

TEST_F(DirectModem, AFailingDeviceStopsTheWatchingOnTheWindow)
{
    // a device that cannot be opened
    host.devices = {QStringLiteral("/nonexistent/ttyS9")};
    model.cmbCOMEntries = host.devices;
    model.cmbCOM = 0;
    model.chkCID_Click(true);
    EXPECT_FALSE(model.chkCID);
    EXPECT_EQ(model.LedLineOK, Lamp::Red);
    ASSERT_EQ(host.reports.size(), 1);
    EXPECT_EQ(get("Enabled"), QStringLiteral("0"));

    // a device that goes away while watched
    auto gone = std::make_unique<ScriptedModem>();
    model.cmbCOMEntries = {gone->path()};
    model.chkCID_Click(true);
    ASSERT_TRUE(model.chkCID);
    const QString path = gone->path();
    gone.reset();
    ASSERT_TRUE(waitUntil([&] { return !model.chkCID; }));
    EXPECT_FALSE(model.portOpen());
    EXPECT_EQ(model.LedLineOK, Lamp::Red);
    EXPECT_EQ(get("Enabled"), QStringLiteral("0"));
    // the user is told once, in a balloon, however many errors the device gave
    pump(200);
    ASSERT_EQ(host.balloons.size(), 1);
    EXPECT_EQ(host.balloons[0].title, QStringLiteral("Caller ID"));
    EXPECT_TRUE(host.balloons[0].text.startsWith(QStringLiteral("The modem on ") + path))
        << qPrintable(host.balloons[0].text);
    // in the program's words, not the system's for a read that found nothing
    EXPECT_TRUE(host.balloons[0].text.contains(QStringLiteral("(the device hung up or was unplugged)")))
        << qPrintable(host.balloons[0].text);
}

TEST_F(DirectModem, AutoSetupChoosesTheTelephonyLineTheModemNamesItself)
{
    FakeTapi telephony;
    telephony.lines = {{"Other Line"}, {"Voice Modem 56k"}};
    CidModel withLines(host, telephony);
    withLines.timings.portSettle = 30;
    withLines.Form_Load();
    ASSERT_EQ(withLines.cboLineSel.size(), 2);
    EXPECT_EQ(withLines.cboLineSelIndex, 0);
    modem.replies.insert("AT#CCID=1", "\r\nOK\r\n");
    modem.replies.insert("ATI1", "\r\n1234\r\n\r\nOK\r\n");
    modem.replies.insert("ATI3", "\r\nVoice Modem 56k\r\n\r\nOK\r\n");
    withLines.cmdCheckAll_Click();
    EXPECT_GE(modem.count("ATI3"), 1);
    EXPECT_EQ(modem.count("ATI4"), 0); // the first matching answer ends the questions
    EXPECT_EQ(withLines.cboLineSelIndex, 1);
    EXPECT_EQ(withLines.Interface, 0); // watched through the telephony line
    EXPECT_TRUE(withLines.chkCID);
    EXPECT_EQ(withLines.LedLineOK, Lamp::Green);
    EXPECT_EQ(withLines.LedVoiceOK, Lamp::Green);
    EXPECT_FALSE(withLines.portOpen()); // the setup leaves the device to the line
    EXPECT_EQ(
        Platform::GetSetting(Platform::AppName, QStringLiteral("CIDoptions"), QStringLiteral("TAPI Name"), QString()),
        QStringLiteral("Voice Modem 56k"));
    withLines.chkCID_Click(false);
}
