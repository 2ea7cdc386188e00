#include "core/cipher.h"

#include "platform/system/codepage.h"
#include "platform/system/paths.h"
#include "platform/system/userstore.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using Security::DecryptString;
using Security::EncryptString;

// Known answers, worked out apart from this code from the key schedule and the built-in table.
TEST(FieldCipher, KnownAnswers)
{
    struct Case {
        QString plain, key, cipher;
    } cases[] = {
        {QStringLiteral("Hello, World!"), QString(), QStringLiteral("12A67BE20B950DA72EE936A736")},
        {QStringLiteral("45:30:00E,21:25:00N,45:00E"), QStringLiteral("Qv7#Dz2k"),
         QStringLiteral("C3FC04402647821A8D55C5F804412347821A8655C3FC04432638")},
        {QStringLiteral("مكة المكرمة"), QStringLiteral("Qv7#Dz2k"), QStringLiteral("1416F753D19C51F5199A3E")},
        {QStringLiteral("A"), QStringLiteral("A"), QStringLiteral("F4")},
        {QString(), QStringLiteral("A"), QString()},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(EncryptString(c.plain, c.key), c.cipher) << c.plain.toStdString();
        EXPECT_EQ(DecryptString(c.cipher, c.key), c.plain) << c.plain.toStdString();
    }
}

TEST(FieldCipher, EmptyKeyPadIsTheBuiltInTable)
{
    // ten NULs enciphered show the pad itself
    const QString cipher = EncryptString(QString(10, QChar(0)), QString());
    QString expected;
    for (uint8_t b : Security::BuiltInTable)
        expected += QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
    EXPECT_EQ(cipher, expected);
}

TEST(FieldCipher, KeyScheduleOfOneCharacter)
{
    // 'A' (65 = 0b01000001): rotate, add 32, 16, 8, 4, 2, rotate, add 0
    const Security::KeyState pad = Security::InitKey(QStringLiteral("A"));
    const int expected[10] = {181, 143, 228, 194, 56, 13, 106, 91, 111, 133};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(pad[i], expected[i]) << i;
    EXPECT_EQ(Security::RotateRight8(1), 128);
    EXPECT_EQ(Security::RotateRight8(254), 127);
    EXPECT_EQ(Security::RotateRight8(255), 255);
    EXPECT_TRUE(Security::IsOdd(-3));
    EXPECT_FALSE(Security::IsOdd(0));
}

TEST(FieldCipher, RoundTripOfEverySingleByteCode)
{
    QByteArray all;
    for (int c = 0; c < 256; ++c)
        all.append(static_cast<char>(c));
    const QString plain = Platform::fromAnsi(all);
    ASSERT_EQ(plain.size(), 256);
    for (const QString &key : {QString(), QStringLiteral("Qv7#Dz2k"), QStringLiteral("مفتاح")}) {
        const QString cipher = EncryptString(plain, key);
        EXPECT_EQ(cipher.size(), 512);
        EXPECT_EQ(cipher, cipher.toUpper());
        EXPECT_EQ(DecryptString(cipher, key), plain);
    }
}

TEST(FieldCipher, DecipheringOddInput)
{
    const QString key = QStringLiteral("Qv7#Dz2k");
    const QString plain = QStringLiteral("21:25:00N");
    const QString cipher = EncryptString(plain, key);

    // blanks between the pairs are skipped, lower case reads the same
    QString spaced;
    for (int i = 0; i < cipher.size(); i += 2)
        spaced += QStringLiteral(" ") + cipher.mid(i, 2).toLower() + QStringLiteral("  ");
    EXPECT_EQ(DecryptString(spaced, key), plain);

    // an odd digit count loses the last digit
    EXPECT_EQ(DecryptString(cipher + QStringLiteral("7"), key), plain);
    EXPECT_EQ(DecryptString(cipher.left(cipher.size() - 1), key), plain.left(plain.size() - 1));

    // a control character comes back in place and moves the pad by one for what follows
    const QString withTab = cipher.left(4) + QChar(u'\t') + cipher.mid(4);
    const QString back = DecryptString(withTab, key);
    ASSERT_EQ(back.size(), plain.size() + 1);
    EXPECT_EQ(back.left(2), plain.left(2));
    EXPECT_EQ(back.at(2), QChar(u'\t'));
    EXPECT_NE(back.mid(3), plain.mid(2));
    // the same pad shift, produced by enciphering a tab at that place
    const QString tabbed = plain.left(2) + QChar(u'\t') + plain.mid(2);
    const QString c2 = EncryptString(tabbed, key);
    EXPECT_EQ(DecryptString(c2.left(4) + QChar(u'\t') + c2.mid(6), key), tabbed);

    // another key: other characters, same count, no error
    const QString wrong = DecryptString(cipher, QStringLiteral("Other"));
    EXPECT_EQ(wrong.size(), plain.size());
    EXPECT_NE(wrong, plain);
}

TEST(FieldCipher, PairsThatAreNotHexadecimal)
{
    // "3G" reads as 3 and "G3" as 0: with an empty key the plain code is that value XOR the pad
    QString plain;
    const Security::KeyState pad = Security::InitKey(QString());
    Security::DecodePair(QStringLiteral("3G"), pad, plain);
    Security::DecodePair(QStringLiteral("G3"), pad, plain);
    Security::DecodePair(QStringLiteral("4"), pad, plain); // short pair: dropped
    ASSERT_EQ(plain.size(), 2);
    EXPECT_EQ(Platform::toAnsi(plain.left(1)).at(0), char(3 ^ Security::BuiltInTable[0]));
    EXPECT_EQ(Platform::toAnsi(plain.mid(1)).at(0), char(0 ^ Security::BuiltInTable[1]));
}

TEST(FieldCipher, LocationKeyIsASettingWithTheShippedDefault)
{
    QTemporaryDir home;
    qputenv("ROVUZU_HOME", home.path().toUtf8());
    Platform::Paths::reset();
    EXPECT_EQ(Security::LocationKey(), Security::DefaultLocationKey);
    EXPECT_EQ(Security::DefaultLocationKey.size(), 8);
    Platform::SaveSetting(Platform::AppName, QStringLiteral("Settings"), QStringLiteral("LocationKey"),
                          QStringLiteral("12345678"));
    EXPECT_EQ(Security::LocationKey(), QStringLiteral("12345678"));
    Platform::Paths::reset();
}
