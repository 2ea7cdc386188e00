#pragma once
// clsCRC: cyclic redundancy checks over bytes, text and files, at once or in pieces.
// Algorithm 0 CRC-16/ARC, 1 CRC-16/MODBUS, 2 CRC-16/XMODEM, 3 CRC-16/IBM-3740,
// 4 CRC-16/SPI-FUJITSU, 5 CRC-32 (the default). Text is taken as its ANSI (windows-1256) bytes.
#include <QByteArray>
#include <QString>

#include <optional>

class clsCRC {
public:
    clsCRC();

    // The value after adding the bytes; no value for an unknown algorithm.
    std::optional<qint32> AddBytes(const QByteArray &bytes);
    void setAlgorithm(qint32 algorithm);
    qint32 Algorithm() const { return algorithm_; }
    std::optional<qint32> CalculateBytes(const QByteArray &bytes);
    // No value for a missing or empty file, or one that cannot be read.
    std::optional<qint32> CalculateFile(const QString &path, qint32 blockSize);
    std::optional<qint32> CalculateString(const QString &text);
    std::optional<qint32> Value() const;
    void setValue(qint32 value);
    void Clear();

private:
    qint32 algorithm_ = 5;
    quint32 reg16_ = 0;
    quint32 reg32_ = 0xFFFFFFFFu;
};
