// Number forms of the caller ID: the stored and shown forms, the report line of the modem, the
// normalisation of a received number against the own codes, and the boxes read back from them.
#include "callerid/numbers.h"

#include <gtest/gtest.h>

using namespace CallerId;

TEST(CallerNumbers, ShownFormsOfStoredNumbers)
{
    EXPECT_EQ(DispNo(QStringLiteral("96614561234"), 31), QStringLiteral("(966) [1] 456-1234"));
    EXPECT_EQ(DispNo(QStringLiteral("20212345678"), 21), QStringLiteral("(20) [2] 12345678"));
    EXPECT_EQ(DispNo(QStringLiteral("14561234"), 1), QStringLiteral("[1] 456-1234"));
    EXPECT_EQ(DispNo(QStringLiteral("4561234"), 0), QStringLiteral("456-1234"));
    EXPECT_EQ(DashNo(QStringLiteral("45612345")), QStringLiteral("45612345"));
    EXPECT_EQ(FixPhoneLen(QStringLiteral("PRIVATE")), QString(13, u' ') + QStringLiteral("PRIVATE"));
    const QString long21 = QStringLiteral("123456789012345678901");
    EXPECT_EQ(FixPhoneLen(long21), long21); // never cut
    const QString line =
        CallLine(QStringLiteral("2024/06/03 09:00:00"), QStringLiteral("456-1234"), QStringLiteral("Ali"));
    EXPECT_EQ(line.mid(22, 20), FixPhoneLen(QStringLiteral("456-1234"))); // the number field starts at character 23
    EXPECT_EQ(line.mid(43), QStringLiteral("Ali"));
}

TEST(CallerNumbers, AreaCodesOfACountryRow)
{
    EXPECT_EQ(ExtractAreaCodes(QStringLiteral("Riyadh 1, Jeddah 2,Mecca 2, Dammam 03, Abha 7")),
              QStringLiteral("1,2,3,7"));
    EXPECT_EQ(ExtractAreaCodes(QStringLiteral("A 1, B 12")), QStringLiteral("1,12"));
    EXPECT_EQ(ExtractAreaCodes(QStringLiteral("X no codes")), QString());
    EXPECT_EQ(ExtractAreaCodes(QStringLiteral("Cairo 2, Giza x")), QStringLiteral("2,0"));
    EXPECT_EQ(ExtractAreaCodes(QString()), QString());
    EXPECT_EQ(ExtractAreaCodes(QStringLiteral("Cairo 2, ")), QStringLiteral("2"));
}

TEST(CallerNumbers, TheNumberLineOfTheModemsReport)
{
    struct Case {
        const char *buffer;
        const char *number;
    } cases[] = {
        {"\r\nDATE = 0603\r\nTIME = 0900\r\nNMBR = 0551234567\r\n", "0551234567"},
        {"NMBR = 0551234567", ""}, // the line's CR has not come yet
        {"NMBR = P\r\n", ""},      // withheld
        {"NMBR = 055 1234 \r\n", "055 1234"},
        {"NAME = X\r\n", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GetModemField(QStringLiteral("NMBR"), QString::fromLatin1(c.buffer)), QString::fromLatin1(c.number))
            << c.buffer;
}

TEST(CallerNumbers, ReceivedNumbersAgainstTheOwnCodes)
{
    struct Case {
        const char *received, *country, *area, *number;
        int zeros;
    } cases[] = {
        {"4561234", "966", "2", "4561234", 0},
        {"024561234", "966", "2", "4561234", 0},
        {"014561234", "966", "2", "14561234", 1},
        {"0096624561234", "966", "2", "4561234", 0},
        {"0096614561234", "966", "2", "14561234", 1},
        {"0020212345678", "966", "2", "20212345678", 2},
        {"014561234", "966", "", "14561234", 0},   // a blank own area matches every number
        {"024561234", "966", "02", "24561234", 1}, // an own area typed with its zero never matches
        {"02", "966", "2", "", 0},                 // nothing but the zero and the own area
        {"0001234", "966", "2", "1234", 3},
        {"01", "966", "12", "1", 1}, // shorter than the own code: no match
    };
    for (const Case &c : cases) {
        const Normalised n =
            Normalise(QString::fromLatin1(c.received), QString::fromLatin1(c.country), QString::fromLatin1(c.area));
        EXPECT_EQ(n.number, QString::fromLatin1(c.number)) << c.received;
        EXPECT_EQ(n.zeros, c.zeros) << c.received;
    }
}

TEST(CallerNumbers, TheStoredFormFromTheEntryBoxes)
{
    struct Case {
        const char *country, *area, *local, *own, *ownArea, *stored;
        int info;
    } cases[] = {
        {"966", "02", "4561234", "966", "02", "4561234", 0},     // own country, own area
        {"966", "01", "4561234", "966", "02", "14561234", 1},    // another area keeps its code
        {"20", "2", "12345678", "966", "02", "20212345678", 21}, // abroad, area equal to the own one: kept
        {"20", "3", "12345678", "966", "02", "20312345678", 21},
        {"", "", "0551234", "966", "2", "551234", 0},
        {"", "", "", "966", "2", "", 0},
        {"", "", "12345678901234567890", "966", "2", "12345678901234567890", 0}, // every digit kept
    };
    for (const Case &c : cases) {
        int info = -1;
        EXPECT_EQ(BuildPhoneNo(QString::fromLatin1(c.country), QString::fromLatin1(c.area),
                               QString::fromLatin1(c.local), QString::fromLatin1(c.own), QString::fromLatin1(c.ownArea),
                               info),
                  QString::fromLatin1(c.stored))
            << c.local;
        EXPECT_EQ(info, c.info) << c.local;
    }
}

TEST(CallerNumbers, BoxesReadBackFromStoredNumbersAndListLines)
{
    const EntryBoxes s = SplitStored(QStringLiteral("20212345678"), 21);
    EXPECT_EQ(s.country, QStringLiteral("20"));
    EXPECT_EQ(s.area, QStringLiteral("2"));
    EXPECT_EQ(s.local, QStringLiteral("12345678"));

    const QString stamp = QStringLiteral("2024/06/03 09:00:00");
    const EntryBoxes a =
        SplitListLine(CallLine(stamp, QStringLiteral("(20) [2] 12345678"), QStringLiteral("Unknown Name")));
    EXPECT_EQ(a.country, QStringLiteral("20"));
    EXPECT_EQ(a.area, QStringLiteral("2"));
    EXPECT_EQ(a.local, QStringLiteral("12345678"));
    const EntryBoxes b = SplitListLine(CallLine(stamp, QStringLiteral("456-1234"), QStringLiteral("Ali Omar")));
    EXPECT_TRUE(b.country.isEmpty());
    EXPECT_EQ(b.local, QStringLiteral("4561234"));
    const EntryBoxes p = SplitListLine(CallLine(stamp, QStringLiteral("PRIVATE"), QStringLiteral("Unknown Name")));
    EXPECT_EQ(p.local, QStringLiteral("PRIVATE"));
    EXPECT_FALSE(HasNumber(p.local)); // which Update then refuses
}
