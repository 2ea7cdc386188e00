// The SMS PDU coder: the 7-bit and UCS2 user data, SMS-SUBMIT building with concatenation and
// the extension table, and decoding of SMS-DELIVER, SMS-SUBMIT and SMS-STATUS-REPORT PDUs.
#include "messaging/pdu.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace MyGSMGeneral;

namespace {
QString submit(const QString &number, const QString &text, bool report = false, int type = 0,
               const QString &centre = {}, int validity = 170)
{
    SubmitOptions o;
    o.DeliveryReport = report;
    o.msgType = type;
    o.smsCenter = centre;
    o.msgValidity = std::uint8_t(validity);
    const QList<SubmitPart> parts = MakeSubmitPDUs(CleanNumber(number), text, o);
    return parts.size() == 1 ? parts[0].pdu : QString("parts: %1").arg(parts.size());
}

DecodedPDU decoded(const QString &pdu, bool expectOk = true)
{
    DecodedPDU d;
    EXPECT_EQ(DecodePDU(pdu, d), expectOk) << pdu.toStdString();
    return d;
}
} // namespace

TEST(PduText, SevenBitAndUcs2UserData)
{
    EXPECT_EQ(EncodeGSM7(u"hellohello"), "0AE8329BFD4697D9EC37");
    EXPECT_EQ(DecodeGSM7(u"E8329BFD4697D9EC37", 10), "hellohello");
    EXPECT_EQ(DecodeGSM7(u"E8 329BFD\r\n4697D9EC37", 10), "hellohello"); // blanks and line ends ignored
    EXPECT_EQ(EncodeGSM7(u"@"), "0100");
    EXPECT_EQ(EncodeGSM7(u""), "00");
    EXPECT_EQ(EncodeGSM7(u"\u00e9"), "0105"); // e acute is code 5 of the default alphabet
    EXPECT_EQ(EncodeGSM7(u"["), "021B1E");    // escape 1B, then 3C of the extension table
    EXPECT_EQ(DecodeGSM7(u"1B1E", 2), "[");
    EXPECT_EQ(DecodeGSM7(u"ZZ", 1), "Error converting Message");
    EXPECT_EQ(EncodeUCS2(u"A"), "020041");
    EXPECT_EQ(EncodeUCS2(u""), "00");
    EXPECT_EQ(DecodeUCS2(u"0041062C"), QString::fromUtf16(u"A\u062C"));
    EXPECT_EQ(DecodeUCS2(u"000D000A0041000A"), "\r\nA\r\n");
    bool ok = true;
    DecodeUCS2(u"00G1", &ok);
    EXPECT_FALSE(ok);

    // every character of both tables survives the round trip, escapes and line ends included
    QString all;
    for (int c = 0; c < 128; ++c)
        if (c != 27 && c != 10 && c != 13)
            all.append(GSMToChar(c));
    all += QString::fromUtf16(u"\u20ac[]{}\\~^|\f");
    const QString packed = EncodeGSM7(all);
    EXPECT_EQ(DecodeGSM7(packed.mid(2), packed.left(2).toInt(nullptr, 16)), all);
    EXPECT_EQ(GSMAlphabet().size(), 128);
    EXPECT_EQ(GSMToChar(16), QChar(0x0394)); // the Greek capital delta, not a control code
    EXPECT_EQ(CharToGSM(QChar(u'[')), -1);
    EXPECT_EQ(CharToGSMExtension(QChar(u'[')), 0x3C);
}

TEST(PduText, NumbersDigitsAndValidity)
{
    EXPECT_EQ(SwapDigits(u"12345678901F", 12), "2143658709F1");
    EXPECT_EQ(SwapDigits(u"1", 5), "1");
    EXPECT_EQ(CleanNumber(u"+1 (234) 567-8901"), "+12345678901");
    EXPECT_EQ(CleanNumber(u".+966 50-1"), "+966501");
    EXPECT_EQ(CleanNumber(u"00966+50"), "0096650");
    EXPECT_EQ(NormalizeCRLF(u"a\rb\nc\r\nd"), "a\r\nb\r\nc\r\nd");

    struct Case {
        int code, weeks, days, hours, minutes;
    } cases[] = {
        {0, 0, 0, 0, 5},   {143, 0, 0, 12, 0}, {144, 0, 0, 12, 30}, {167, 0, 0, 24, 0},
        {170, 0, 4, 0, 0}, {196, 0, 30, 0, 0}, {197, 5, 0, 0, 0},   {255, 63, 0, 0, 0},
    };
    for (const Case &c : cases) {
        const Validity v = MessageValidity(std::uint8_t(c.code));
        EXPECT_EQ(v.Weeks, c.weeks) << c.code;
        EXPECT_EQ(v.Days, c.days) << c.code;
        EXPECT_EQ(v.Hours, c.hours) << c.code;
        EXPECT_EQ(v.Minuets, c.minutes) << c.code;
    }
}

TEST(PduSubmit, SingleMessages)
{
    SubmitOptions o;
    QList<SubmitPart> p = MakeSubmitPDUs(u"+12345678901", u"hi", o);
    ASSERT_EQ(p.size(), 1);
    EXPECT_EQ(p[0].pdu, "0011000B912143658709F10000AA02E834");
    EXPECT_EQ(p[0].tpduLength, 16);
    o.DeliveryReport = true;
    p = MakeSubmitPDUs(u"0123456789", u"hi", o);
    ASSERT_EQ(p.size(), 1);
    EXPECT_EQ(p[0].pdu, "0031000A8110325476980000AA02E834");
    EXPECT_EQ(p[0].tpduLength, 15);

    // the centre's length follows its digits; "+" makes it international
    EXPECT_EQ(submit("+12345678901", "hi", false, 0, "+12345678901"),
              "07912143658709F1"
              "11000B912143658709F10000AA02E834");
    EXPECT_EQ(submit("+12345678901", "hi", false, 0, "+1234"),
              "03912143"
              "11000B912143658709F10000AA02E834");
    EXPECT_EQ(submit("+12345678901", "hi", false, 0, "0123"),
              "03811032"
              "11000B912143658709F10000AA02E834");
    // flash message and forced UCS2
    EXPECT_EQ(submit("+12345678901", "hi", false, 1), "0011000B912143658709F100F0AA02E834");
    EXPECT_EQ(submit("+12345678901", "hi", false, 2), "0011000B912143658709F10008AA0400680069");
    // an Arabic letter, and a letter in neither GSM table, make the text UCS2 whatever is asked
    EXPECT_EQ(submit("+12345678901", QString::fromUtf16(u"\u0628"), false, 0), "0011000B912143658709F10008AA020628");
    EXPECT_EQ(submit("+12345678901", QString::fromUtf16(u"\u00e7a"), false, 0),
              "0011000B912143658709F10008AA0400E70061");
    // e acute stays 7-bit; the euro sign takes its escape
    EXPECT_EQ(submit("+12345678901", QString::fromUtf16(u"\u00e9"), false, 0), "0011000B912143658709F10000AA0105");
    EXPECT_EQ(submit("+12345678901", QString::fromUtf16(u"\u20ac"), false, 0), "0011000B912143658709F10000AA029B32");

    // what cannot be sent
    EXPECT_TRUE(MakeSubmitPDUs(u"", u"hi", {}).isEmpty());
    EXPECT_TRUE(MakeSubmitPDUs(u"+", u"hi", {}).isEmpty());
    SubmitOptions bad;
    bad.msgType = 3;
    EXPECT_TRUE(MakeSubmitPDUs(u"123", u"hi", bad).isEmpty());

    // the demonstration form
    EXPECT_EQ(MakeSubmitPDU(u"+12345678901", u"hellohello"), "0011000B912143658709F10000A70AE8329BFD4697D9EC37");
    EXPECT_EQ(MakeSubmitPDU(u"+123456789012", u"hellohello"), "");
}

TEST(PduSubmit, LongTextsGoAsConcatenatedParts)
{
    struct Case {
        QString text;
        int parts;
        const char *dcs;
    } cases[] = {
        {QString(160, u'a'), 1, "00"},
        {QString(161, u'a'), 2, "00"},
        {QString(200, u'a'), 2, "00"},
        {QString(459, u'a'), 3, "00"},
        {QString(460, u'a'), 4, "00"},
        {QString(70, QChar(0x0628)), 1, "08"},
        {QString(71, QChar(0x0628)), 2, "08"},
        {QString(152, u'a') + "[" + QString(10, u'b'), 2, "00"}, // the escape pair is not split
        {QString(66, QChar(0x0628)) + QString::fromUtf16(u"\U0001F600") + QString(10, u'x'), 2,
         "08"}, // nor a surrogate pair
    };
    for (const Case &c : cases) {
        SubmitOptions o;
        const QList<SubmitPart> parts = MakeSubmitPDUs(u"+12345678901", c.text, o, 0x42);
        ASSERT_EQ(parts.size(), c.parts) << c.text.size();
        QString joined;
        for (int i = 0; i < parts.size(); ++i) {
            const SubmitPart &part = parts[i];
            EXPECT_EQ(part.tpduLength * 2 + 2, part.pdu.size());
            EXPECT_LE(part.tpduLength, 15 + 140); // one message's room
            DecodedPDU d = decoded(part.pdu);
            EXPECT_EQ(d.Sender, "12345678901");
            EXPECT_EQ(part.pdu.mid(24, 2), c.dcs);
            if (c.parts > 1) {
                EXPECT_EQ(d.FirstOctet, 0x51);
                // the header: reference, part count, part number
                const qsizetype udh = part.pdu.indexOf("050003");
                EXPECT_EQ(part.pdu.mid(udh + 6, 6),
                          QString("42%1%2").arg(c.parts, 2, 16, QChar('0')).arg(i + 1, 2, 16, QChar('0')).toUpper());
                if (i + 1 < parts.size() && c.dcs == QString("08")) {
                    EXPECT_LE(d.Text.size(), 67);
                }
            }
            joined += d.Text;
        }
        EXPECT_EQ(joined, c.text);
    }
}

TEST(PduDecode, DeliverSubmitAndStatusReport)
{
    DecodedPDU d = decoded("07912143658709F1040B910189674523F10000211121314521000AE8329BFD4697D9EC37");
    EXPECT_EQ(d.SMSC, "12345678901");
    EXPECT_EQ(d.Sender, "10987654321");
    EXPECT_EQ(d.Received, QDateTime(QDate(2012, 11, 12), QTime(13, 54, 12), Qt::UTC));
    EXPECT_EQ(d.Text, "hellohello");
    EXPECT_EQ(d.FirstOctet, 4);

    // the centre's zone: quarters of an hour east, or west with the sign bit
    d = decoded("07912143658709F1040B910189674523F10000211121314521400AE8329BFD4697D9EC37");
    EXPECT_EQ(d.Received, QDateTime(QDate(2012, 11, 12), QTime(13, 54, 12), Qt::OffsetFromUTC, 3600));
    EXPECT_EQ(d.Received.time(), QTime(13, 54, 12));
    d = decoded("07912143658709F1040B910189674523F100002111213145218A0AE8329BFD4697D9EC37");
    EXPECT_EQ(d.Received.offsetFromUtc(), -7 * 3600);

    // a status report: reference 0C, the recipient, the discharge time, the status
    d = decoded("07912143658709F1060C0B910189674523F12111213145210021112131552100"
                "00");
    EXPECT_EQ(d.Reference, 12);
    EXPECT_EQ(d.Sender, "10987654321");
    EXPECT_EQ(d.Received, QDateTime(QDate(2012, 11, 12), QTime(13, 55, 12), Qt::UTC));
    EXPECT_EQ(d.Status, 0);

    // a message stored unsent in the device reads back as it was built
    d = decoded("0011000B912143658709F10000AA02E834");
    EXPECT_EQ(d.Sender, "12345678901");
    EXPECT_EQ(d.Text, "hi");
    EXPECT_FALSE(d.Received.isValid());
}

TEST(PduDecode, CentresAddressesCodingsAndHeaders)
{
    const QString tail = "040B910189674523F10000211121314521000AE8329BFD4697D9EC37";
    struct Case {
        QString pdu;
        const char *smsc, *sender, *text;
    } cases[] = {
        // centres of other lengths, or none
        {"0691214365870"
         "9" + tail,
         "1234567890", "10987654321", "hellohello"},
        {"00" + tail, "", "10987654321", "hellohello"},
        // national and unknown numbering, and digits beyond 9
        {"00040A8110325476980000211121314521000AE8329BFD4697D9EC37", "", "0123456789", "hellohello"},
        {"0004038121FB0000211121314521000AE8329BFD4697D9EC37", "", "12#", "hellohello"},
        // an alphanumeric sender
        {"000407D049A7F1090000211121314521000AE8329BFD4697D9EC37", "", "INFO", "hellohello"},
        // line ends in the text come back as CR LF
        {"00040B910189674523F1000021112131452100038DA002", "", "10987654321", "\r\nA\r\n"},
        // UCS2 with and without a header; 8-bit data; the class-0 and message-waiting groups
        {"00440B910189674523F1000821112131452100080500030102010041", "", "10987654321", "A"},
        {"00040B910189674523F100082111213145210004062C0041", "", "10987654321",
         "\u062C"
         "A"},
        {"00400B910189674523F1000821112131452100080500030102010041", "", "10987654321", "A"},
        {"00040B910189674523F100042111213145210002414F", "", "10987654321", "AO"},
        {"00040B910189674523F100F02111213145210002E834", "", "10987654321", "hi"},
        {"00040B910189674523F100C02111213145210002E834", "", "10987654321", "hi"},
        // 7-bit after a concatenation header: the fill bit is skipped
        {"00440B910189674523F100002111213145210009050003010201D069", "", "10987654321", "hi"},
    };
    for (const Case &c : cases) {
        DecodedPDU d = decoded(c.pdu);
        EXPECT_EQ(d.SMSC, c.smsc) << c.pdu.toStdString();
        EXPECT_EQ(d.Sender, c.sender) << c.pdu.toStdString();
        EXPECT_EQ(d.Text, QString::fromUtf8(c.text)) << c.pdu.toStdString();
    }
}

TEST(PduDecode, WhatCannotBeReadIsRefused)
{
    const char *bad[] = {
        "",
        "07912143658709F1040B91018967",                                             // ends inside the address
        "07912143658709F1040B910189674523F100002111213145",                         // ends inside the time stamp
        "07912143658709F1040B910189674523F10000213121314521000AE8329BFD4697D9EC37", // month 13
        "07912143658709F1040B910189674523F10000211121314521070AE8329BFD4697D9EC37", // a zone of 17.5 hours
        "07912143658709F1040B910189674523F10000211121314521000AE8329BFD",           // user data cut short
        "07912143658709F1040B910189674523F10024211121314521000AE8329BFD4697D9EC37", // compressed
        "07912143658709F1040B910189674523F10080211121314521000AE8329BFD4697D9EC37", // reserved coding group
        "07912143658709F1070B910189674523F10000211121314521000AE8329BFD4697D9EC37", // reserved message type
        "07912143658709F1040B910189674523F10000211121314521000AE8329BFD4697D9EC3",  // odd digits
        "07912143658709F1040B910189674523F10000211121314521000AE8329BFD4697D9ECXY", // not hex
        "0991214365",                                                               // centre longer than the PDU
    };
    for (const char *pdu : bad)
        decoded(pdu, false);
}

TEST(PduDecode, RandomTextsRoundTrip)
{
    // texts drawn from the default table, the extension table, Latin-1 and Arabic
    QString pool;
    for (int c = 0; c < 128; ++c)
        if (c != 27)
            pool.append(GSMToChar(c));
    pool += QString::fromUtf16(u"\u20ac[]{}\\~^|\u00e7\u00ea\u0627\u0644\u0644\u0647");
    QRandomGenerator rng(20261217);
    for (int round = 0; round < 300; ++round) {
        QString text;
        const int n = rng.bounded(400);
        for (int i = 0; i < n; ++i)
            text.append(pool[rng.bounded(int(pool.size()))]);
        SubmitOptions o;
        o.msgType = rng.bounded(3);
        const QList<SubmitPart> parts = MakeSubmitPDUs(u"+12345678901", text, o);
        ASSERT_FALSE(parts.isEmpty());
        QString joined;
        for (const SubmitPart &p : parts) {
            DecodedPDU d;
            ASSERT_TRUE(DecodePDU(p.pdu, d)) << p.pdu.toStdString();
            joined += d.Text;
        }
        // line ends come back as CR LF
        EXPECT_EQ(joined, NormalizeCRLF(text)) << round;
    }
}
