/*
 * Computes 16-bit and 32-bit checksums one byte at a time from three lookup tables, each built on
 * first use and then shared by all objects. The algorithm number picks the register and the
 * direction: 0 and 1 shift right, 2 to 4 shift left, 5 shifts right in the 32-bit register. The
 * register carries over between AddBytes calls, so data may come in pieces, and Clear starts a new
 * sum. The Calculate methods call Clear before they add anything.
 */
#include "platform/devices/crc.h"

#include "platform/system/codepage.h"

#include <QFile>

#include <array>

namespace {

using Table = std::array<quint32, 256>;

const Table &reflected16()
{
    static const Table t = [] {
        Table r{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 v = i;
            for (int k = 0; k < 8; ++k)
                v = (v & 1) ? (v >> 1) ^ 0xA001u : v >> 1;
            r[i] = v;
        }
        return r;
    }();
    return t;
}

const Table &plain16()
{
    static const Table t = [] {
        Table r{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 v = i << 8;
            for (int k = 0; k < 8; ++k)
                v = (v & 0x8000u) ? ((v << 1) ^ 0x1021u) : (v << 1);
            // The loop lets bits run past bit 15, so they are cut off here. For i = 1, seven
            // shifts give 0x8000, the eighth gives 0x11021, and 0x1021 is stored.
            r[i] = v & 0xFFFFu;
        }
        return r;
    }();
    return t;
}

const Table &table32()
{
    static const Table t = [] {
        Table r{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 v = i;
            for (int k = 0; k < 8; ++k)
                v = (v & 1) ? (v >> 1) ^ 0xEDB88320u : v >> 1;
            r[i] = v;
        }
        return r;
    }();
    return t;
}

quint32 initial16(qint32 algorithm)
{
    switch (algorithm) {
    case 1:
    case 3:
        return 0xFFFFu;
    case 4:
        return 0x1D0Fu;
    default:
        return 0;
    }
}

} // namespace

clsCRC::clsCRC() { setAlgorithm(5); }

void clsCRC::setAlgorithm(qint32 algorithm)
{
    // Clear picks the start value by algorithm_, so the number is stored first. A sum in progress
    // is lost.
    algorithm_ = algorithm;
    Clear();
}

void clsCRC::Clear()
{
    if (algorithm_ >= 0 && algorithm_ <= 4)
        reg16_ = initial16(algorithm_);
    reg32_ = 0xFFFFFFFFu;
}

std::optional<qint32> clsCRC::Value() const
{
    if (algorithm_ >= 0 && algorithm_ <= 4)
        return static_cast<qint32>(reg16_ & 0xFFFFu);
    // The inversion applies to the result only; reg32_ stays raw so that more bytes can follow.
    // Right after Clear the result is 0.
    if (algorithm_ == 5)
        return static_cast<qint32>(~reg32_);
    return std::nullopt;
}

// Loads the raw register. Under algorithm 5 Value inverts it again, so setting 0 reads back as -1.
void clsCRC::setValue(qint32 value)
{
    if (algorithm_ >= 0 && algorithm_ <= 4)
        reg16_ = static_cast<quint32>(value) & 0xFFFFu;
    else if (algorithm_ == 5)
        reg32_ = static_cast<quint32>(value);
}

std::optional<qint32> clsCRC::AddBytes(const QByteArray &bytes)
{
    if (algorithm_ < 0 || algorithm_ > 5)
        return std::nullopt;
    if (algorithm_ <= 1) {
        const Table &t = reflected16();
        for (char c : bytes)
            reg16_ = t[(reg16_ ^ static_cast<quint8>(c)) & 0xFF] ^ (reg16_ >> 8);
    } else if (algorithm_ <= 4) {
        const Table &t = plain16();
        for (char c : bytes)
            reg16_ = (t[((reg16_ >> 8) ^ static_cast<quint8>(c)) & 0xFF] ^ (reg16_ << 8)) & 0xFFFFu;
    } else {
        const Table &t = table32();
        for (char c : bytes)
            reg32_ = t[(reg32_ ^ static_cast<quint8>(c)) & 0xFF] ^ (reg32_ >> 8);
    }
    return Value();
}

// Empty input yields the start value, such as 0xFFFF for algorithm 1, whereas CalculateFile gives
// no value for an empty file.
std::optional<qint32> clsCRC::CalculateBytes(const QByteArray &bytes)
{
    Clear();
    return AddBytes(bytes);
}

std::optional<qint32> clsCRC::CalculateString(const QString &text) { return CalculateBytes(Platform::toAnsi(text)); }

std::optional<qint32> clsCRC::CalculateFile(const QString &path, qint32 blockSize)
{
    QFile f(path);
    if (!f.exists() || f.size() == 0)
        return std::nullopt;
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    if (blockSize <= 0)
        blockSize = 64 * 1024; // a block of nothing would never end
    Clear();
    // The size is taken once, so bytes appended during the loop are not read.
    qint64 left = f.size();
    std::optional<qint32> v = Value();
    while (left > 0) {
        const qint64 n = std::min<qint64>(left, blockSize);
        const QByteArray block = f.read(n);
        // A short read, as when the file shrinks meanwhile, gives up the whole result; the
        // register keeps the blocks added so far.
        if (block.size() != n)
            return std::nullopt;
        v = AddBytes(block);
        left -= n;
    }
    return v;
}
