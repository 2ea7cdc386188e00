/*
 * Checks how AuthID builds its machine identifier from a drive serial, a volume label, a host
 * name, a size in megabytes and a system name. The pieces are tested alone first, then joined
 * through a replaceable cipher that records what it is given. The host name source and the cipher
 * are process-wide hooks, and passing nullptr takes the test's own ones out again.
 */
#include "platform/devices/machineid.h"

#include <gtest/gtest.h>

namespace {

TEST(MachineId, Pieces)
{
    EXPECT_EQ(AuthID::SerialPiece(0x12ABCD), QStringLiteral("0012ABCD"));
    EXPECT_EQ(AuthID::SerialPiece(0x9A3F0001u), QStringLiteral("9A3F0001"));
    EXPECT_EQ(AuthID::SerialPiece(0), QStringLiteral("00000000"));
    // A label piece has five characters: shorter labels are filled up with '*', longer ones are
    // cut.
    EXPECT_EQ(AuthID::LabelPiece(QStringLiteral("DATA")), QStringLiteral("DATA*"));
    EXPECT_EQ(AuthID::LabelPiece(QStringLiteral("WINDOWS_DISK")), QStringLiteral("WINDO"));
    EXPECT_EQ(AuthID::LabelPiece(QString()), QStringLiteral("*****"));
    // 4194304 clusters / 1024 = 4096, and 4096 * 4096 bytes per cluster gives 16384 MB.
    EXPECT_EQ(AuthID::MegabytesOf(4096ull * 1024, 4096, 1), 16384);
    EXPECT_EQ(AuthID::MegabytesOf(1023, 4096, 1), 0);                 // clusters are counted in whole 1024s
    EXPECT_EQ(AuthID::MegabytesOf(0xFFFFFFFFull * 1024, 4096, 8), 0); // beyond 32 bits
}

TEST(MachineId, NameAndIdentifier)
{
    AuthID::setHostNameSource([] { return QStringLiteral("SALAM-PC"); });
    EXPECT_EQ(AuthID::GetMachineName(), QStringLiteral("S"));
    AuthID::setHostNameSource([] { return QString(); });
    EXPECT_EQ(AuthID::GetMachineName(), QString());
    AuthID::setHostNameSource(nullptr);

    QString seenPlain, seenKey;
    // The lambda holds references to local variables, so it must be removed before the test
    // returns.
    AuthID::setCipher([&](const QString &plain, const QString &key) {
        seenPlain = plain;
        seenKey = key;
        QString hex;
        for (QChar c : plain)
            hex += QStringLiteral("%1").arg(c.unicode() ^ 0x5A, 2, 16, QLatin1Char('0')).toUpper();
        return hex;
    });
    const QString id = AuthID::MachineIdOf(0x12ABCD, QStringLiteral("DATA"), QStringLiteral("S"), 16384,
                                           QStringLiteral("Debian GNU/Linux 12 (bookworm)"));
    EXPECT_EQ(seenPlain, QStringLiteral("0012ABCDDATA*"));
    EXPECT_EQ(seenKey, QStringLiteral("S16384Debian GNU/Linux 12 (bookworm)"));
    // The plain text has 8 + 5 = 13 characters; two hex digits for each make 26, and the brackets
    // make 28.
    EXPECT_EQ(id.size(), 28);
    EXPECT_TRUE(id.startsWith(u'(') && id.endsWith(u')'));

    // The recording cipher is still installed here, so the real machine's values are seen to give
    // 13 characters as well.
    const QString real = AuthID::GetMachineID();
    EXPECT_EQ(real.size(), 28);
    EXPECT_EQ(seenPlain.size(), 13);
    AuthID::setCipher(nullptr);
    EXPECT_EQ(AuthID::GetMachineID().size(), 28);
}

TEST(MachineId, DriveInfo)
{
    qint32 total = -1, type = -1;
    QString label = QStringLiteral("unchanged");
    const qint32 free = AuthID::GetDriveInfo(QStringLiteral("/"), total, type, label);
    EXPECT_GT(total, 0);
    EXPECT_GE(free, 0);
    EXPECT_LE(free, total);
    EXPECT_NE(type, -1);
}

} // namespace
