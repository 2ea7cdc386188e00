/*
 * Turns text into hexadecimal pairs and back by XOR with a ten-entry pad. Both directions get the
 * pad from InitKey and pick its entry by character position modulo ten, so they need the same key
 * text and must agree on positions. DecryptString splits its input into pairs and hands them to
 * DecodePair, which appends one character for each full pair.
 */
#include "core/cipher.h"

#include "platform/system/codepage.h"
#include "platform/system/userstore.h"

namespace Security {

const uint8_t BuiltInTable[10] = {0x5A, 0xC3, 0x17, 0x8E, 0x64, 0xB9, 0x2D, 0xF0, 0x41, 0x9B};

namespace {
// One ANSI code per character. Characters without a windows-1256 form count as '?', as the
// system's conversion would have made them.
int ansiCode(QChar c)
{
    const QByteArray b = Platform::toAnsi(QString(c));
    return b.isEmpty() ? '?' : static_cast<uint8_t>(b.at(0));
}

QChar fromCode(int code)
{
    const QString s = Platform::fromAnsi(QByteArray(1, static_cast<char>(code)));
    return s.isEmpty() ? QChar(u'?') : s.at(0);
}

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}
} // namespace

bool IsOdd(int16_t value) { return (value & 1) != 0; }

// An odd value moves its lowest bit to the top: 5 gives 2 + 128 = 130.
int16_t RotateRight8(int16_t value) { return static_cast<int16_t>(value / 2 + (IsOdd(value) ? 128 : 0)); }

KeyState InitKey(const QString &key)
{
    KeyState pad;
    for (int i = 0; i < 10; ++i)
        pad[i] = BuiltInTable[i];
    // The characters of a key text are taken one by one, by their ANSI codes.
    const QByteArray codes = Platform::toAnsi(key);
    for (const char ch : codes) {
        int c = static_cast<uint8_t>(ch);
        // Takes the bits of the code from the lowest up: a 1 rotates the whole pad, a 0 adds what
        // is left of the code. Code 65 runs 65, 32, 16, 8, 4, 2, 1, 0: a rotation, additions of 62
        // in total, a rotation and an addition of 0. Both steps keep the entries within 0-255.
        for (int pass = 0; pass < 8; ++pass) {
            for (int16_t &e : pad)
                e = IsOdd(static_cast<int16_t>(c)) ? RotateRight8(e) : static_cast<int16_t>((e + c) % 256);
            c /= 2;
        }
    }
    return pad;
}

QString EncryptString(const QString &plain, const QString &key)
{
    const KeyState pad = InitKey(key);
    QString out;
    out.reserve(plain.size() * 2);
    static const char digits[] = "0123456789ABCDEF";
    for (qsizetype p = 0; p < plain.size(); ++p) {
        const int v = ansiCode(plain.at(p)) ^ pad[p % 10];
        out += QLatin1Char(digits[(v >> 4) & 15]);
        out += QLatin1Char(digits[v & 15]);
    }
    return out;
}

void DecodePair(const QString &pair, const KeyState &pad, QString &plain)
{
    if (pair.size() != 2)
        return;
    // Read as a hexadecimal number as far as it goes: "3G" is 3, "G3" is 0.
    int v = 0;
    for (QChar c : pair) {
        const int d = hexDigit(c);
        if (d < 0)
            break;
        v = v * 16 + d;
    }
    // The length of plain selects the pad entry, so plain has to hold everything decoded before
    // this pair.
    plain += fromCode(v ^ pad[plain.size() % 10]);
}

QString DecryptString(const QString &cipher, const QString &key)
{
    const KeyState pad = InitKey(key);
    QString plain;
    QString pending;
    for (QChar c : cipher) {
        // Control characters pass through undecoded but still take up a position in the pad count.
        if (c.unicode() < 32) {
            DecodePair(pending, pad, plain);
            pending.clear();
            plain += c;
        } else if (c != u' ' && pending.size() < 2) {
            pending += c;
        } else {
            // A space or a third character closes the pair; a lone digit before a space is
            // dropped.
            DecodePair(pending, pad, plain);
            pending = (c == u' ') ? QString() : QString(c);
        }
    }
    // The last pair has no character after it to close it.
    DecodePair(pending, pad, plain);
    return plain;
}

QString LocationKey()
{
    return Platform::GetSetting(Platform::AppName, QStringLiteral("Settings"), QStringLiteral("LocationKey"),
                                DefaultLocationKey);
}

} // namespace Security
