// The GSM modem driver against a scripted modem on a pseudo-terminal: opening, sending with the
// reference read back, the unsolicited indications, the message stores and records, and the
// phone book. Time-outs are shortened; a silent modem lets them run out.
#include "messaging/modem.h"

#include "scriptedmodem.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <array>
#include <memory>

#include <gtest/gtest.h>

namespace {

// A delivered "hellohello" from 10987654321 through centre 12345678901.
const QByteArray kDeliver = "07912143658709F1040B910189674523F10000211121314521000AE8329BFD4697D9EC37";
// The status report of message 12 to 10987654321: centre part and TPDU of 25 octets.
const QByteArray kReportTpdu = "060C0B910189674523F1211121314521002111213155210000";

// The scripted modem and the driver live on this thread, so nothing moves between them unless the
// event loop runs; a plain sleep would stall both. The condition is asked once more at the end, so
// one met in the last 20 ms slice still counts.
bool waitUntil(const std::function<bool()> &done, int ms = 2000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// Lets the whole time pass with the event loop running, for checks that something does not happen;
// waitUntil would return at once on a condition that already holds.
void settle(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// The order of the members matters: `sms` is declared after `modem`, so it is destroyed first,
// while the pseudo-terminal it may have open still exists.
class Modem : public ::testing::Test {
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
        sms.setTimings(fast);
    }
    // Not called from SetUp, because some tests change the replies first or expect the opening to
    // fail.
    bool open() { return sms.smsOpen(modem.path(), "19200,n,8,1", kTimeout); }

    static constexpr int kTimeout = 300;
    ScriptedModem modem;
    clsSMS sms;
};

} // namespace

TEST_F(Modem, OpensInPduModeAskingForIndications)
{
    ASSERT_TRUE(open()) << sms.LastError.toStdString();
    EXPECT_TRUE(sms.isOpen());
    // The whole list is compared, so an extra command or another order fails too. ScriptedModem
    // records a line at its CR and drops the LF.
    EXPECT_EQ(modem.received, (QList<QByteArray>{"ATH", "AT+CMGF=0", "AT+CNMI=2,1,2,1,0"}));

    // a device that refuses the first indication mode is asked for the stored reports
    ScriptedModem other;
    answerOpening(other);
    other.replies.insert("AT+CNMI=2,1,2,1,0", "\r\nERROR\r\n");
    clsSMS second;
    second.setTimings(sms.timings());
    // The second indication command has no scripted reply and so meets silence; the opening has to
    // succeed all the same.
    ASSERT_TRUE(second.smsOpen(other.path(), "9600,n,8,1", kTimeout));
    EXPECT_EQ(other.received.last(), "AT+CNMI=1,1,2,2,1");
}

TEST_F(Modem, TriesHangingUpThreeTimes)
{
    // `replies` is looked up before `answer`, so the entry for ATH must go before the function
    // below is asked.
    modem.replies.remove("ATH");
    int tries = 0;
    // The counter rises on ATH alone, because && stops at other lines, such as the empty ones
    // between the tries. Tries 1 and 2 get an empty reply, which is silence, and the third gets
    // OK.
    modem.answer = [&](const QByteArray &c) -> QByteArray { return c == "ATH" && ++tries == 3 ? "\r\nOK\r\n" : ""; };
    ASSERT_TRUE(open());
    // An empty entry is a bare CR that reached the modem between two tries.
    EXPECT_EQ(modem.received.mid(0, 6), (QList<QByteArray>{"ATH", "", "ATH", "", "ATH", "AT+CMGF=0"}));

    // silent, or answering in lower case: three tries of the whole time-out, then closed again
    for (const QByteArray &reply : {QByteArray(), QByteArray("\r\nok\r\n")}) {
        ScriptedModem mute;
        // An entry with an empty reply still counts as found: the modem sends nothing, and
        // `answer` is not asked.
        mute.replies.insert("ATH", reply);
        clsSMS driver;
        driver.setTimings(sms.timings());
        QElapsedTimer t;
        t.start();
        EXPECT_FALSE(driver.smsOpen(mute.path(), "19200,n,8,1", kTimeout));
        // Three tries of 300 ms make 900, less 50 of tolerance: at least 850 ms. A driver that
        // took "ok" for OK, or gave up early, would return sooner.
        EXPECT_GE(t.elapsed(), 3 * 300 - 50); // timers may fire a few milliseconds early
        EXPECT_FALSE(driver.isOpen());
        EXPECT_EQ(mute.count("ATH"), 3);
        EXPECT_FALSE(driver.LastError.isEmpty());
    }
}

TEST_F(Modem, OpenRefusesWhatItCannotUse)
{
    // One unusable argument at a time: no port name, an unknown parity letter, a time-out of zero,
    // and a device that does not exist.
    EXPECT_FALSE(sms.smsOpen("", "19200,n,8,1", kTimeout));
    EXPECT_FALSE(sms.smsOpen(modem.path(), "19200,x,8,1", kTimeout));
    EXPECT_FALSE(sms.smsOpen(modem.path(), "19200,n,8,1", 0));
    EXPECT_FALSE(sms.smsOpen("/nonexistent/tty", "19200,n,8,1", kTimeout));
    EXPECT_FALSE(sms.LastError.isEmpty());
    EXPECT_TRUE(modem.received.isEmpty());

    ASSERT_TRUE(open());
    const qsizetype sent = modem.received.size();
    // The line count taken before shows that the refused second opening does not send ATH down the
    // live connection.
    EXPECT_FALSE(open()); // already open: the connection stays as it is
    EXPECT_TRUE(sms.isOpen());
    EXPECT_EQ(modem.received.size(), sent);
    sms.smsClose();
    EXPECT_FALSE(sms.isOpen());
    EXPECT_FALSE(sms.smsSend("123", "hi", false, 0, "", 170, true));
}

// Not a test of the fixture, since the modem has to be destroyed halfway through; the unique_ptr
// lets reset() close both ends of the pseudo-terminal while the driver still has its port open.
TEST(ModemGone, ADeviceThatGoesAwayEndsTheConnection)
{
    auto modem = std::make_unique<ScriptedModem>();
    answerOpening(*modem);
    clsSMS sms;
    clsSMS::Timings fast;
    fast.athTimeout = 300;
    fast.quietPeriod = 80;
    fast.breakOn = fast.breakOff = 1;
    sms.setTimings(fast);
    ASSERT_TRUE(sms.smsOpen(modem->path(), "19200,n,8,1", 5000));
    modem.reset(); // the far end of the line closes
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(sms.smsSend("+12345678901", "hi", false, 0, "", 170, true));
    // The time-out given at opening is 5000 ms, so a failure within 2000 comes from noticing the
    // hang-up and not from waiting it out.
    EXPECT_LT(t.elapsed(), 2000);
    // The driver may close its port in a later turn of the event loop, hence a wait instead of a
    // plain check.
    EXPECT_TRUE(waitUntil([&] { return !sms.isOpen(); }, 1000));
}

TEST_F(Modem, SendsAndReadsTheReference)
{
    ASSERT_TRUE(open());
    QList<qint32> sent;
    QObject::connect(&sms, &clsSMS::smsSent, [&](qint32 r) { sent.append(r); });

    modem.onPdu = [](const QByteArray &) -> QByteArray { return "\r\n+CMGS: 12\r\n\r\nOK\r\n"; };
    ASSERT_TRUE(sms.smsSend(" +1 (234) 567-8901 ", "hi", false, 0, "", 170, true)) << sms.LastError.toStdString();
    // The length given to AT+CMGS leaves out the leading centre part. The PDU below has 34 hex
    // digits, 17 octets; less the single octet 00 that stands for the default centre, that is 16.
    EXPECT_TRUE(modem.received.contains("AT+CMGS=16"));
    // Spaces, brackets and the dash are stripped and the plus becomes type 91. 0B is 11 digits,
    // stored with each pair swapped and an F filling the last: 21 43 65 87 09 F1. AA is the
    // validity 170, 02 the count of characters, and E834 is "hi" packed in 7 bits.
    EXPECT_EQ(modem.pdus.last(), "0011000B912143658709F10000AA02E834");
    EXPECT_EQ(sms.LastSentID, 12);
    EXPECT_EQ(sent, QList<qint32>{12});

    // stored instead of sent: the storage index
    modem.onPdu = [](const QByteArray &) -> QByteArray { return "\r\n+CMGW: 7\r\n\r\nOK\r\n"; };
    ASSERT_TRUE(sms.smsSend("0123456789", "hi", true, 0, "", 170, false));
    EXPECT_TRUE(modem.received.contains("AT+CMGW=15"));
    // Without a plus the type is 81, and ten digits (0A) need no filling F. The first octet is 31
    // instead of 11: bit 20 asks for a status report. 16 octets less the centre's one give the 15
    // above.
    EXPECT_EQ(modem.pdus.last(), "0031000A8110325476980000AA02E834");
    EXPECT_EQ(sms.LastSentID, 7);

    // OK without a reference is no send
    modem.onPdu = [](const QByteArray &) -> QByteArray { return "\r\nOK\r\n"; };
    EXPECT_FALSE(sms.smsSend("+12345678901", "hi", false, 0, "", 170, true));

    // an error instead of the prompt ends the send at once
    modem.replies.insert("AT+CMGS=16", "\r\n+CMS ERROR: 500\r\n");
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(sms.smsSend("+12345678901", "hi", false, 0, "", 170, true));
    // The scripted error replaces the usual prompt, so the modem never starts to take a PDU. A
    // driver that waited on for "> " would need the full 300 ms.
    EXPECT_LT(t.elapsed(), kTimeout);

    // a number with no digits sends nothing
    const qsizetype before = modem.received.size();
    EXPECT_FALSE(sms.smsSend(" abc ", "hi", false, 0, "", 170, true));
    EXPECT_EQ(modem.received.size(), before);
}

TEST_F(Modem, LongTextGoesAsAConcatenatedMessage)
{
    ASSERT_TRUE(open());
    int ref = 40;
    modem.onPdu = [&](const QByteArray &) { return "\r\n+CMGS: " + QByteArray::number(++ref) + "\r\n\r\nOK\r\n"; };
    // 200 characters do not fit the 160 of a single message, so two parts are needed. The
    // different letters at the two ends would show parts sent in the wrong order.
    const QString text = QString(100, 'a') + QString(100, 'b');
    ASSERT_TRUE(sms.smsSend("+12345678901", text, false, 0, "", 170, true));
    ASSERT_EQ(modem.pdus.size(), 2);
    QString joined;
    for (const QByteArray &pdu : modem.pdus) {
        MyGSMGeneral::DecodedPDU d;
        ASSERT_TRUE(MyGSMGeneral::DecodePDU(QString::fromLatin1(pdu), d));
        joined += d.Text;
        // Each part announces its own length: two hex digits make an octet, and the centre's octet
        // is not counted.
        EXPECT_TRUE(modem.received.contains("AT+CMGS=" + QByteArray::number(pdu.size() / 2 - 1)));
    }
    EXPECT_EQ(joined, text);
    // The counter starts at 40 and is raised before use, so the parts get 41 and 42; the reference
    // kept is that of the last part.
    EXPECT_EQ(sms.LastSentID, 42);
}

TEST_F(Modem, ReportsIndications)
{
    ASSERT_TRUE(open());
    QList<std::pair<int, QString>> received;
    QList<qint32> reports;
    int rings = 0;
    QObject::connect(&sms, &clsSMS::smsReceived, [&](int i, const QString &s) { received.append({i, s}); });
    QObject::connect(&sms, &clsSMS::DeliveryReport, [&](qint32 r) { reports.append(r); });
    QObject::connect(&sms, &clsSMS::Ring, [&] { ++rings; });

    modem.send("\r\n+CMTI: \"SM\",3\r\n");
    ASSERT_TRUE(waitUntil([&] { return !received.isEmpty(); }));
    // The store's name is passed on with its quotation marks, as the modem wrote it.
    EXPECT_EQ(received[0], std::make_pair(3, QString("\"SM\"")));

    modem.send("\r\nRING\r\n");
    ASSERT_TRUE(waitUntil([&] { return rings == 1; }));

    // a status report with its centre part, then one without; two indications in one burst
    modem.send("\r\n+CDS: 25\r\n07912143658709F1" + kReportTpdu + "\r\n");
    ASSERT_TRUE(waitUntil([&] { return reports.size() == 1; }));
    // The announced 25 counts the TPDU without the 8 octets of the centre part, which is how a
    // driver can tell the two forms apart. The reference is the second octet, 0C, so 12.
    EXPECT_EQ(reports[0], 12);
    EXPECT_EQ(sms.DeliveredSentID, 12);
    QByteArray other = kReportTpdu;
    // Overwrites the reference octet: 0C becomes 0D, making this the report of message 13.
    other.replace(2, 2, "0D");
    modem.send("\r\n+CDS: 25\r\n" + other + "\r\n\r\n+CMTI: \"ME\",9\r\n");
    ASSERT_TRUE(waitUntil([&] { return reports.size() == 2 && received.size() == 2; }));
    EXPECT_EQ(reports[1], 13);
    EXPECT_EQ(received[1], std::make_pair(9, QString("\"ME\"")));

    // a stored report's indication is not a passed-on report
    modem.send("\r\n+CDSI: \"SR\",5\r\n");
    // 250 ms is about three quiet periods of 80, long enough for a wrongly raised report to show
    // up.
    settle(250);
    EXPECT_EQ(reports.size(), 2);

    // an indication that came just before a command is not lost to it: a long quiet period,
    // so the command comes before the reply would be examined
    clsSMS::Timings slow = sms.timings();
    slow.quietPeriod = 5000;
    sms.setTimings(slow);
    modem.replies.insert("AT", "\r\nOK\r\n");
    sms.SendCommand("AT\r\n");
    ASSERT_TRUE(sms.WaitFor("OK"));
    modem.send("\r\n+CMTI: \"SM\",4\r\n");
    ASSERT_TRUE(waitUntil([&] { return sms.LastBuffer.contains("+CMTI: \"SM\",4\r\n"); }));
    // The indication is already in the buffer but has not been passed on, as the quiet period of
    // 5000 ms is still running; waitUntil gives up after 2000.
    EXPECT_EQ(received.size(), 2);
    sms.SendCommand("AT\r\n");
    EXPECT_TRUE(sms.WaitFor("OK"));
    // The second command must hand over what the buffer held before it reuses it; if it just
    // cleared the buffer, the count would stay at 2.
    ASSERT_EQ(received.size(), 3);
    EXPECT_EQ(received[2].first, 4);
}

TEST_F(Modem, StoresMessagesAndTheRecordCursor)
{
    ASSERT_TRUE(open());
    modem.replies.insert("AT+CPMS=\"SM\",\"SM\",\"SM\"", "\r\n+CPMS: 3,20,3,20,3,20\r\n\r\nOK\r\n");
    modem.replies.insert("AT+CPMS?", "\r\n+CPMS: \"SM\",5,20,\"ME\",0,100,\"SM\",5,20\r\n\r\nOK\r\n");
    modem.replies.insert("AT+CPMS=?", "\r\n+CPMS: (\"SM\",\"ME\"),(\"SM\",\"ME\"),(\"SM\")\r\n\r\nOK\r\n");
    // Coding 08 means UCS-2: the text is 4 octets long, 062C and 0041, an Arabic letter and a
    // Latin A.
    const QByteArray ucs2 = "07912143658709F1040B910189674523F100082111213145210004062C0041";
    modem.replies.insert("AT+CMGL=4",
                         "\r\n+CMGL: 1,1,,33\r\n" + kDeliver
                             + "\r\n+CMGL: 2,1,,9\r\n0791ZZZZ\r\n"
                               "+CMGL: 5,0,,30\r\n"
                             + ucs2 + "\r\n\r\nOK\r\n");
    modem.replies.insert("AT+CMGD=1", "\r\nOK\r\n");
    // The deletion of message 5 fails on purpose, so that the record's deleted flag can be seen to
    // follow the device's answer and not the request.
    modem.replies.insert("AT+CMGD=5", "\r\n+CMS ERROR: 321\r\n");

    EXPECT_FALSE(sms.SelectMemory("S\"M", "SM", "SM"));
    // A CR inside a name would end the command and start a second one, here a deletion. The count
    // below shows that no such line reached the modem.
    EXPECT_FALSE(sms.SelectMemory("SM", "SM\r\nAT+CMGD=1", "SM"));
    EXPECT_TRUE(sms.SelectMemory("SM", "SM", "SM"));
    EXPECT_EQ(modem.count("AT+CMGD=1"), 0);

    clsSMS::MemInfo info;
    ASSERT_TRUE(sms.smsMemInfo(info));
    EXPECT_EQ((std::array<int, 6>{info.Mem1Count, info.Mem1Size, info.Mem2Count, info.Mem2Size, info.Mem3Count,
                                  info.Mem3Size}),
              (std::array<int, 6>{5, 20, 0, 100, 5, 20}));
    QStringList m1, m2, m3;
    ASSERT_TRUE(sms.smsMemories(m1, m2, m3));
    EXPECT_EQ(m1, (QStringList{"SM", "ME"}));
    EXPECT_EQ(m3, QStringList{"SM"});

    sms.ReadMessages(4, true);
    ASSERT_EQ(sms.Count(), 2); // the message that cannot be decoded is neither read nor deleted
    EXPECT_EQ(modem.count("AT+CMGD=2"), 0);
    sms.smsCommand(0);
    // Field 0 is the device's own index, not the position in the list: the second record below
    // gives 5, though it stands at position 2.
    EXPECT_EQ(sms.smsRecordset(0).toInt(), 1);
    EXPECT_EQ(sms.smsRecordset(1).toString(), "SM");
    EXPECT_EQ(sms.smsRecordset(2).toString(), "10987654321");
    // The stamp 21 11 21 31 45 21 00 has its digits swapped in pairs: 12-11-12, 13:54:12, zone 00,
    // which is UTC.
    EXPECT_EQ(sms.smsRecordset(3).toDateTime(), QDateTime(QDate(2012, 11, 12), QTime(13, 54, 12), Qt::UTC));
    EXPECT_EQ(sms.smsRecordset(4).toString(), "hellohello");
    EXPECT_EQ(sms.smsRecordset(5).toString(), "12345678901");
    EXPECT_EQ(sms.smsRecordset(6).toInt(), 4);
    EXPECT_TRUE(sms.smsRecordset(7).toBool());
    EXPECT_TRUE(sms.smsRecordset(8).isNull());
    sms.smsCommand(2);
    EXPECT_EQ(sms.smsRecordset(0).toInt(), 5);
    EXPECT_EQ(sms.smsRecordset(4).toString(), QString::fromUtf16(u"\u062CA"));
    EXPECT_FALSE(sms.smsRecordset(7).toBool()); // the device refused the deletion
    // Standing on the last record is not yet the end; isEOF turns true when a step tries to go
    // beyond it, and the position then stays at 2. isBOF works alike at position 1.
    EXPECT_FALSE(sms.isEOF());

    sms.smsCommand(2); // past the last
    EXPECT_EQ(sms.smsIndex(), 2);
    EXPECT_TRUE(sms.isEOF());
    sms.smsCommand(1);
    sms.smsCommand(1); // before the first
    EXPECT_EQ(sms.smsIndex(), 1);
    EXPECT_TRUE(sms.isBOF());
    sms.smsCommand(3);
    EXPECT_EQ(sms.smsIndex(), 2);
    EXPECT_FALSE(sms.isBOF());
    sms.smsCommand(4);
    EXPECT_EQ(sms.Count(), 0);
    EXPECT_TRUE(sms.smsRecordset(0).isNull());
    // On an emptied list, going to the first record gives position 0 with isEOF set, so a loop
    // that tests isEOF after smsCommand(0) does not run.
    sms.smsCommand(0);
    EXPECT_EQ(sms.smsIndex(), 0);
    EXPECT_TRUE(sms.isEOF());
    EXPECT_FALSE(sms.isBOF());
}

TEST_F(Modem, AnIncomingMessageIsReadAndDeleted)
{
    ASSERT_TRUE(open());
    modem.replies.insert("AT+CMGR=3", "\r\n+CMGR: 0,,33\r\n" + kDeliver + "\r\n\r\nOK\r\n");
    modem.replies.insert("AT+CMGD=3", "\r\nOK\r\n");
    // The handler sends commands from inside the driver's own signal, so the driver has to be
    // ready for a new command by the time it raises smsReceived.
    QObject::connect(&sms, &clsSMS::smsReceived, [&](int index, const QString &) { sms.ReadMessage(index, true); });
    modem.send("\r\n+CMTI: \"SM\",3\r\n");
    ASSERT_TRUE(waitUntil([&] { return sms.Count() == 1; }));
    sms.smsCommand(0);
    EXPECT_EQ(sms.smsRecordset(0).toInt(), 3);
    EXPECT_EQ(sms.smsRecordset(4).toString(), "hellohello");
    EXPECT_TRUE(sms.smsRecordset(7).toBool());
    // Reading comes before deleting; the other way round, the text would be lost.
    EXPECT_EQ(modem.received.mid(modem.received.size() - 2), (QList<QByteArray>{"AT+CMGR=3", "AT+CMGD=3"}));
}

TEST_F(Modem, PhoneBook)
{
    ASSERT_TRUE(open());
    modem.replies.insert("AT+CPBR=?", "\r\n+CPBR: (1-250),40,18\r\n\r\nOK\r\n");
    modem.replies.insert("AT+CPBS=?", "\r\n+CPBS: (\"SM\",\"ME\",\"ON\")\r\n\r\nOK\r\n");
    modem.replies.insert("AT+CPBS=\"ME\"", "\r\nOK\r\n");
    // The comma inside the quotation marks belongs to the name, so the reply cannot simply be
    // split at commas.
    modem.replies.insert("AT+CPBR=1", "\r\n+CPBR: 1,\"+966501234567\",145,\"Ali, home\"\r\n\r\nOK\r\n");
    // a name that reads like a result code does not end the wait
    modem.replies.insert("AT+CPBR=2", "\r\n+CPBR: 2,\"555\",129,\"ERROR OK\"\r\n\r\nOK\r\n");
    modem.replies.insert("AT+CPBW=3,\"555\",129,\"Omar\"", "\r\nOK\r\n");

    // The size is the upper end of the range (1-250), not the 40 or 18 that follow it.
    EXPECT_EQ(sms.smsPhoneBookSize(), 250);
    QStringList stores;
    ASSERT_TRUE(sms.smsPhoneBookMemories(stores));
    EXPECT_EQ(stores, (QStringList{"SM", "ME", "ON"}));
    EXPECT_TRUE(sms.smsSelectPhoneBookMemory("ME"));
    EXPECT_FALSE(sms.smsSelectPhoneBookMemory("M\"E"));

    struct Entry {
        int no;
        bool ok;
        int type;
        const char *number, *name;
    } entries[] = {
        {1, true, 145, "+966501234567", "Ali, home"},
        {2, true, 129, "555", "ERROR OK"},
        {4, false, 0, "", ""}, // silent
    };
    for (const Entry &e : entries) {
        int type = 0;
        QString number, name;
        EXPECT_EQ(sms.smsReadPhoneBookEntry(e.no, type, number, name), e.ok) << e.no;
        // After a failed read the output values are not looked at; entry 4 has no scripted reply
        // and fails when the time-out runs out.
        if (!e.ok)
            continue;
        EXPECT_EQ(type, e.type);
        EXPECT_EQ(number, e.number);
        EXPECT_EQ(name, e.name);
    }

    EXPECT_TRUE(sms.smsWritePhoneBookEntry(3, 129, "555", "Omar"));
    const qsizetype before = modem.received.size();
    // A quotation mark would end the quoted name early, a CR would end the command, character 26
    // is Ctrl-Z, and the Arabic letters have no place in the plain text of the command. Each is
    // refused before anything is sent, as the unchanged line count shows.
    EXPECT_FALSE(sms.smsWritePhoneBookEntry(3, 129, "555", "Om\"ar"));
    EXPECT_FALSE(sms.smsWritePhoneBookEntry(3, 129, "555\r", "Omar"));
    EXPECT_FALSE(sms.smsWritePhoneBookEntry(3, 129, "555", QString("Omar") + QChar(26)));
    EXPECT_FALSE(sms.smsWritePhoneBookEntry(3, 129, "555", QString::fromUtf16(u"\u0639\u0645\u0631")));
    EXPECT_EQ(modem.received.size(), before);

    // a size the reply does not give, and one it gives unreadably
    modem.replies.insert("AT+CPBR=?", "\r\nOK\r\n");
    // The two failures stay distinct: 0 when no range was given, -1 when its upper end is not a
    // number.
    EXPECT_EQ(sms.smsPhoneBookSize(), 0);
    modem.replies.insert("AT+CPBR=?", "\r\n+CPBR: (1-xx),40,18\r\n\r\nOK\r\n");
    EXPECT_EQ(sms.smsPhoneBookSize(), -1);
}
