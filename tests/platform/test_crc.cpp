/*
 * Checks a checksum class against fixed results for the text 123456789 and for small files.
 * Whole-buffer, text, piecewise and block-by-block file calls must agree, so one route serves as
 * the reference for another. A missing optional stands for no result.
 */
#include "platform/devices/crc.h"

#include <QTemporaryDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

const QByteArray check("123456789");

TEST(Crc, EachAlgorithmGivesItsCheckValue)
{
    // Values are signed 32-bit, so the checksum 0xCBF43926 of algorithm 5 appears as -873187034,
    // which is that number minus 2^32.
    const struct {
        qint32 algorithm;
        qint32 value;
    } cases[] = {
        {0, 0xBB3D}, {1, 0x4B37}, {2, 0x31C3}, {3, 0x29B1}, {4, 0xE5CC}, {5, -873187034},
    };
    clsCRC crc;
    for (const auto &c : cases) {
        crc.setAlgorithm(c.algorithm);
        EXPECT_EQ(crc.CalculateBytes(check), c.value) << "algorithm " << c.algorithm;
        // the text form takes the same bytes
        EXPECT_EQ(crc.CalculateString(QStringLiteral("123456789")), c.value) << "algorithm " << c.algorithm;
    }
}

TEST(Crc, PiecesAddUpToTheWhole)
{
    clsCRC crc;
    for (qint32 a = 0; a <= 5; ++a) {
        crc.setAlgorithm(a);
        const auto whole = crc.CalculateBytes(check);
        crc.Clear();
        crc.AddBytes(check.left(4));
        EXPECT_EQ(crc.AddBytes(check.mid(4)), whole) << "algorithm " << a;
        // an empty piece changes nothing
        EXPECT_EQ(crc.AddBytes(QByteArray()), whole);
    }
}

TEST(Crc, NewObjectAndValueRegister)
{
    clsCRC crc;
    EXPECT_EQ(crc.Algorithm(), 5);
    EXPECT_EQ(crc.Value(), 0);
    crc.setValue(0x12345678);
    // Algorithm 5 reads its register inverted: a stored 0x12345678 comes back as 0xEDCBA987.
    // Algorithm 1 below reads it as stored.
    EXPECT_EQ(crc.Value(), static_cast<qint32>(~0x12345678u));
    crc.setAlgorithm(1);
    EXPECT_EQ(crc.Value(), 0xFFFF);
    crc.setValue(0x1ABCD); // only the 16-bit register is kept
    EXPECT_EQ(crc.Value(), 0xABCD);
}

TEST(Crc, UnknownAlgorithmGivesNoValue)
{
    clsCRC crc;
    crc.setAlgorithm(7);
    EXPECT_FALSE(crc.CalculateBytes(check).has_value());
    EXPECT_FALSE(crc.Value().has_value());
}

TEST(Crc, FileInBlocks)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ten.bin"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("0123456789");
    f.close();
    clsCRC crc;
    const auto whole = crc.CalculateBytes("0123456789");
    // Ten bytes in blocks of 4 end with a short block of 2, while 64 is larger than the whole
    // file; neither may change the result.
    for (qint32 block : {1, 4, 5, 10, 64})
        EXPECT_EQ(crc.CalculateFile(path, block), whole) << "block " << block;
    crc.setAlgorithm(3);
    EXPECT_EQ(crc.CalculateFile(path, 4), crc.CalculateBytes("0123456789"));

    EXPECT_FALSE(crc.CalculateFile(dir.filePath(QStringLiteral("missing.bin")), 4).has_value());
    QFile empty(dir.filePath(QStringLiteral("empty.bin")));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    // An empty file gives no value, just as a missing one does.
    EXPECT_FALSE(crc.CalculateFile(empty.fileName(), 4).has_value());
}

} // namespace
