/*
 * Covers two ways of keeping a password: a reversible text encoding and a store for named secrets.
 * The encoding replaces each character by a group of three printable characters from a fixed
 * table, with an escape for characters the table lacks, and decoding walks the text three
 * characters at a time. The secrets test switches the desktop's secret service off first, so that
 * the fallback file is what gets written and read.
 */
#include "platform/devices/password.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <gtest/gtest.h>

namespace {

using namespace EncryptDecrypt;

TEST(StoredPassword, TableReadsBothWays)
{
    ASSERT_EQ(TableSize(), 93);
    QSet<QChar> chars;
    QSet<QString> groups;
    for (int i = 0; i < TableSize(); ++i) {
        chars.insert(TableChar(i));
        const QString g = TableGroup(i);
        ASSERT_EQ(g.size(), 3);
        for (QChar c : g)
            EXPECT_TRUE(c.unicode() > 32 && c.unicode() < 127) << qPrintable(g);
        groups.insert(g);
    }
    // Both counts must equal the table size: a repeated character or group would make one
    // direction ambiguous.
    EXPECT_EQ(chars.size(), 93);
    EXPECT_EQ(groups.size(), 93);
    EXPECT_TRUE(chars.contains(u' '));
    EXPECT_TRUE(chars.contains(u'a') && chars.contains(u'A') && chars.contains(u'0'));
}

TEST(StoredPassword, RoundTrips)
{
    EXPECT_EQ(EncodePassword(QString()), QString());
    EXPECT_EQ(DecodePassword(QString()), QString());
    const QString plain = QStringLiteral("Secret Pa55 word!");
    const QString stored = EncodePassword(plain);
    // 17 characters become 51.
    EXPECT_EQ(stored.size(), plain.size() * 3);
    EXPECT_NE(stored, plain);
    EXPECT_FALSE(stored.contains(u' '));
    EXPECT_EQ(DecodePassword(stored), plain);
    // upper and lower case are different entries
    EXPECT_NE(EncodePassword(QStringLiteral("a")), EncodePassword(QStringLiteral("A")));
}

TEST(StoredPassword, CharactersOutsideTheTableSurvive)
{
    // Arabic letters, a quote, a semicolon, a tab and a character beyond the basic plane
    const QString plain = QStringLiteral("ab\u0633\u0644\u0627\u0645\"x;\ty") + QString::fromUcs4(U"\U0001F600");
    const QString stored = EncodePassword(plain);
    // Stored text must stay free of spaces, quotes and semicolons even when the plain text
    // contains them.
    for (QChar c : stored)
        EXPECT_TRUE(c.unicode() > 32 && c.unicode() < 127 && c != u'"' && c != u';');
    // Escapes keep to the width of three as well, or every group after one would be read out of
    // step.
    EXPECT_EQ(stored.size() % 3, 0);
    EXPECT_EQ(DecodePassword(stored), plain);
}

TEST(StoredPassword, UnknownPiecesStayAsTheyAre)
{
    // a short last piece and a piece that is no group are kept unchanged
    const QString g = EncodePassword(QStringLiteral("k"));
    // The text is cut into "k"'s group and a rest of two characters, which is too short to look
    // up.
    EXPECT_EQ(DecodePassword(g + QStringLiteral("%%")), QStringLiteral("k%%"));
    EXPECT_EQ(DecodePassword(QStringLiteral("###") + g), QStringLiteral("###k"));
    // a broken escape is not taken for one
    EXPECT_EQ(DecodePassword(QStringLiteral("~0Z") + g), QStringLiteral("~0Zk"));
}

TEST(Secrets, FallbackFileIsPrivateAndKeepsSecrets)
{
    // This must come before the first store, since the switch decides where secrets go.
    Platform::Secrets::setSecretServiceEnabled(false);
    ASSERT_TRUE(Platform::Secrets::store(QStringLiteral("sms"), QStringLiteral("p\u0627ss word")));
    ASSERT_TRUE(Platform::Secrets::store(QStringLiteral("other"), QStringLiteral("x")));
    bool found = false;
    EXPECT_EQ(Platform::Secrets::read(QStringLiteral("sms"), &found), QStringLiteral("p\u0627ss word"));
    EXPECT_TRUE(found);
    const QFileInfo fi(Platform::Secrets::secretFile());
    ASSERT_TRUE(fi.exists());
    // The mask leaves only the group and other bits, and none of them may be set.
    EXPECT_EQ(
        fi.permissions()
            & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther),
        QFileDevice::Permissions());
    // the secret is not in the file as plain text
    QFile f(fi.filePath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // "word" is the plain ASCII end of the secret, so it would be found whichever common encoding
    // had been used for the rest.
    EXPECT_FALSE(f.readAll().contains("word"));

    EXPECT_TRUE(Platform::Secrets::remove(QStringLiteral("sms")));
    // The flag is what tells a missing secret from one stored as an empty text.
    EXPECT_EQ(Platform::Secrets::read(QStringLiteral("sms"), &found), QString());
    EXPECT_FALSE(found);
    EXPECT_EQ(Platform::Secrets::read(QStringLiteral("other")), QStringLiteral("x"));
}

} // namespace
