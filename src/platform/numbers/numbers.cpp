#include "platform/numbers/numbers.h"

#include <cmath>
#include <limits>

namespace Common {

namespace {

bool asciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Digits with at most one point from `i`; false when no digit was taken.
bool takeMantissa(const QString &s, qsizetype &i, QString &num)
{
    // `i` is left on the first character not taken, where classic() looks for an exponent. A
    // second point ends the number: "1.2.3" gives "1.2".
    bool point = false, digits = false;
    for (; i < s.size(); ++i) {
        const QChar c = s[i];
        if (asciiDigit(c)) {
            digits = true;
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            break;
        }
        num += c;
    }
    return digits;
}

double finiteOrZero(const QString &num)
{
    bool ok = false;
    const double v = num.toDouble(&ok);
    // A value too large for a double, such as "1e999", gives 0 and not infinity.
    return ok && std::isfinite(v) ? v : 0.0;
}

double classic(const QString &text)
{
    QString s;
    s.reserve(text.size());
    for (QChar c : text)
        if (c != u' ' && c != u'\t' && c != u'\n')
            s += c;
    if (s.size() >= 2 && s[0] == u'&' && (s[1].toUpper() == u'H' || s[1].toUpper() == u'O')) {
        const bool hex = s[1].toUpper() == u'H';
        QString digits;
        // Sixteen hexadecimal digits fill 64 bits exactly, so the conversion below cannot
        // overflow; digits after them are ignored.
        for (qsizetype i = 2; i < s.size() && digits.size() < 16; ++i) {
            const QChar c = s[i];
            const bool ok =
                hex ? (asciiDigit(c) || (c.toLower() >= u'a' && c.toLower() <= u'f')) : (c >= u'0' && c <= u'7');
            if (!ok)
                break;
            digits += c;
        }
        // The digits are read as unsigned: "&HFFFF" gives 65535, not -1.
        return digits.isEmpty() ? 0.0 : static_cast<double>(digits.toULongLong(nullptr, hex ? 16 : 8));
    }
    qsizetype i = 0;
    QString num;
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+'))
        num += s[i++];
    if (!takeMantissa(s, i, num))
        return 0.0;
    if (i < s.size() && QStringLiteral("eEdD").contains(s[i])) {
        QString exp = QStringLiteral("e");
        qsizetype j = i + 1;
        if (j < s.size() && (s[j] == u'-' || s[j] == u'+'))
            exp += s[j++];
        const qsizetype first = j;
        while (j < s.size() && asciiDigit(s[j]))
            exp += s[j++];
        if (j > first)
            num += exp;
    }
    return finiteOrZero(num);
}

double box(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    QString num;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        num += text[i++];
    return takeMantissa(text, i, num) ? finiteOrZero(num) : 0.0;
}

template <typename Int>
bool toInt(double value, Int &out)
{
    const double r = RoundHalfEven(value);
    // Written as a negation so that NaN, which fails both comparisons, is refused too. The cast
    // below is undefined for a value out of range.
    if (!(r >= static_cast<double>(std::numeric_limits<Int>::min())
          && r <= static_cast<double>(std::numeric_limits<Int>::max())))
        return false;
    out = static_cast<Int>(r);
    return true;
}

template <typename Int>
Int clampInt(double value)
{
    const double r = RoundHalfEven(value);
    if (!(r >= static_cast<double>(std::numeric_limits<Int>::min())))
        return std::numeric_limits<Int>::min();
    if (r >= static_cast<double>(std::numeric_limits<Int>::max()))
        return std::numeric_limits<Int>::max();
    return static_cast<Int>(r);
}

} // namespace

double LeadingNumber(const QString &text, NumberReading how)
{
    return how == NumberReading::Classic ? classic(text) : box(text);
}

bool StrictNumber(const QString &text, double &out)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

bool IsNumeric(const QString &text)
{
    double v = 0;
    return StrictNumber(text, v);
}

bool CInt(const QString &text, std::int16_t &out)
{
    double v = 0;
    // The range is checked after rounding: "32767.4" gives 32767, while "32767.5" rounds to 32768
    // and fails.
    return StrictNumber(text, v) && ToInt16(v, out);
}

double RoundHalfEven(double value)
{
    return std::nearbyint(value); // the default rounding mode takes halves to the even neighbour
}

bool ToInt16(double value, std::int16_t &out) { return toInt(value, out); }
bool ToInt32(double value, std::int32_t &out) { return toInt(value, out); }
std::int16_t ClampInt16(double value) { return clampInt<std::int16_t>(value); }
std::int32_t ClampInt32(double value) { return clampInt<std::int32_t>(value); }

} // namespace Common
