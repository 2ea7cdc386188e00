/*
 * Turns phone numbers and texts into the hex PDUs an SMS modem takes, and such PDUs back into
 * sender, time and text. Encoding looks each character up in one shared table, which decides
 * between packed 7-bit septets and UCS2, then splits long text into linked parts and writes each
 * part octet by octet. Decoding turns the hex into octets first and walks them with one position,
 * checking the length before each field is read. The lookup table is built once on first use and
 * is constant afterwards, so there is no required order of calls.
 */
#include "messaging/pdu.h"

#include <QTime>

#include <algorithm>
#include <array>
#include <vector>

namespace MyGSMGeneral {

namespace {

// The default alphabet in code order, as Unicode: the Greek capitals are themselves, the escape
// is U+001B.
constexpr char16_t kAlphabet[128] = {
    u'@',   0x00A3, u'$',   0x00A5, 0x00E8, 0x00E9, 0x00F9, 0x00EC, 0x00F2, 0x00C7, u'\n',  0x00D8, 0x00F8,
    u'\r',  0x00C5, 0x00E5, 0x0394, u'_',   0x03A6, 0x0393, 0x039B, 0x03A9, 0x03A0, 0x03A8, 0x03A3, 0x0398,
    0x039E, 0x001B, 0x00C6, 0x00E6, 0x00DF, 0x00C9, u' ',   u'!',   u'"',   u'#',   0x00A4, u'%',   u'&',
    u'\'',  u'(',   u')',   u'*',   u'+',   u',',   u'-',   u'.',   u'/',   u'0',   u'1',   u'2',   u'3',
    u'4',   u'5',   u'6',   u'7',   u'8',   u'9',   u':',   u';',   u'<',   u'=',   u'>',   u'?',   0x00A1,
    u'A',   u'B',   u'C',   u'D',   u'E',   u'F',   u'G',   u'H',   u'I',   u'J',   u'K',   u'L',   u'M',
    u'N',   u'O',   u'P',   u'Q',   u'R',   u'S',   u'T',   u'U',   u'V',   u'W',   u'X',   u'Y',   u'Z',
    0x00C4, 0x00D6, 0x00D1, 0x00DC, 0x00A7, 0x00BF, u'a',   u'b',   u'c',   u'd',   u'e',   u'f',   u'g',
    u'h',   u'i',   u'j',   u'k',   u'l',   u'm',   u'n',   u'o',   u'p',   u'q',   u'r',   u's',   u't',
    u'u',   u'v',   u'w',   u'x',   u'y',   u'z',   0x00E4, 0x00F6, 0x00F1, 0x00FC, 0x00E0,
};

struct Extension {
    std::uint8_t code;
    char16_t ch;
};
constexpr Extension kExtension[] = {
    {0x0A, 0x000C}, {0x14, u'^'}, {0x28, u'{'}, {0x29, u'}'}, {0x2F, u'\\'},
    {0x3C, u'['},   {0x3D, u'~'}, {0x3E, u']'}, {0x40, u'|'}, {0x65, 0x20AC},
};

constexpr int kEscape = 0x1B;
// This bounds the direct lookup array. The euro sign at 0x20AC would make it eight times larger,
// so lookup() handles that character by itself.
constexpr int kTableSize = 0x400; // every character of both tables lies below, but the euro sign

// For each character below kTableSize: its code (0-127), 0x100 + its extension code, or -1.
struct Tables {
    std::array<std::int16_t, kTableSize> code{};
    std::array<char16_t, 128> extensionChar{}; // 0: no extension character
    QString alphabet;
    // Fills the reverse tables from the two constant lists above, so that a character is added or
    // changed only there.
    Tables()
    {
        // Zero is the valid code of "@", so unused entries need -1. The escape is skipped in the
        // loop below, so a U+001B in a text counts as unknown and can't pass for the start of an
        // extension pair.
        code.fill(-1);
        for (int i = 0; i < 128; ++i)
            if (i != kEscape)
                code[kAlphabet[i]] = std::int16_t(i);
        // Adding 0x100 keeps extension codes apart from the default ones, which end at 127: "{" is
        // stored as 0x128. The euro sign gets its decoding entry here but no encoding entry, as it
        // lies outside the array.
        for (const Extension &e : kExtension) {
            extensionChar[e.code] = e.ch;
            if (e.ch < kTableSize)
                code[e.ch] = std::int16_t(0x100 + e.code);
        }
        alphabet.reserve(128);
        for (char16_t c : kAlphabet)
            alphabet.append(QChar(c));
    }
};

const Tables &tables()
{
    // A local static is built on the first call, and the language makes that safe across threads
    // and independent of the order in which other statics are initialised.
    static const Tables t;
    return t;
}

// Default code, 0x100 + extension code, or -1.
inline int lookup(const Tables &t, char16_t c)
{
    if (c < kTableSize)
        return t.code[c];
    // This must give the same code as the euro entry of kExtension, because the array cannot hold
    // it.
    return c == 0x20AC ? 0x100 + 0x65 : -1;
}

constexpr char kHex[] = "0123456789ABCDEF";

inline void appendHex(QString &out, std::uint8_t b)
{
    out.append(QChar(char16_t(kHex[b >> 4])));
    out.append(QChar(char16_t(kHex[b & 15])));
}

void appendHexBytes(QString &out, const std::uint8_t *bytes, std::size_t n)
{
    const qsizetype at = out.size();
    out.resize(at + qsizetype(2 * n));
    char16_t *o = reinterpret_cast<char16_t *>(out.data()) + at;
    for (std::size_t i = 0; i < n; ++i) {
        *o++ = char16_t(kHex[bytes[i] >> 4]);
        *o++ = char16_t(kHex[bytes[i] & 15]);
    }
}

inline int hexValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    return -1;
}

// Octets of a hex text without separators; false when it is not whole hex pairs.
bool hexToBytes(QStringView hex, std::vector<std::uint8_t> &out)
{
    if (hex.size() % 2)
        return false;
    out.resize(std::size_t(hex.size() / 2));
    for (qsizetype i = 0; i < hex.size(); i += 2) {
        const int hi = hexValue(hex[i].unicode()), lo = hexValue(hex[i + 1].unicode());
        if (hi < 0 || lo < 0)
            return false;
        out[std::size_t(i / 2)] = std::uint8_t(hi << 4 | lo);
    }
    return true;
}

// A tab is not blank here, so a tab within hex text makes the conversion fail.
bool isBlank(QChar c) { return c == u' ' || c == u'\r' || c == u'\n'; }

// The septets of a text (escapes included), or false when a character is in neither table.
bool toSeptets(QStringView text, std::vector<std::uint8_t> &septets)
{
    const Tables &t = tables();
    septets.clear();
    septets.reserve(std::size_t(text.size()));
    for (QChar ch : text) {
        // An extension character takes two septets, so the septet count can exceed the text
        // length: "a{" gives three. Length limits must therefore be tested on the septets, not on
        // the characters.
        const int c = lookup(t, ch.unicode());
        if (c < 0)
            return false;
        if (c >= 0x100) {
            septets.push_back(kEscape);
            septets.push_back(std::uint8_t(c - 0x100));
        } else {
            septets.push_back(std::uint8_t(c));
        }
    }
    return true;
}

// Packs septets into octets after `headerOctets` octets already in out, the first septet on
// the next septet boundary (GSM 03.38 packing: the first character holds the lowest bits).
void packSeptets(const std::uint8_t *septets, std::size_t count, std::size_t headerOctets,
                 std::vector<std::uint8_t> &out)
{
    // Rounds the header up to a whole number of septets. Six header octets are 48 bits, so the
    // text starts at bit 49 after one fill bit; with no header it starts at bit 0.
    const std::size_t startBit = (headerOctets * 8 + 6) / 7 * 7;
    const std::size_t totalBits = startBit + count * 7;
    // The added octets must be zero because the loop below only ORs bits into them. The octets of
    // the header stay as they are.
    out.resize((totalBits + 7) / 8, 0);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t bit = startBit + i * 7;
        const std::size_t idx = bit / 8, shift = bit % 8;
        const unsigned s = septets[i] & 0x7F;
        out[idx] |= std::uint8_t(s << shift);
        // With a shift of 0 or 1 the seven bits fit in one octet; from 2 on the upper ones spill
        // into the next. For "hello", "h" (0x68) and the low bit of "e" (0x65) give 0xE8, and the
        // rest of "e" starts the next octet as 0x32.
        if (shift > 1)
            out[idx + 1] |= std::uint8_t(s >> (8 - shift));
    }
}

// Septets firstSeptet .. firstSeptet + count - 1 of packed data, as far as the data reach, read
// as characters of the default alphabet with its escapes.
QString unpackSeptets(const std::uint8_t *data, std::size_t octets, std::size_t firstSeptet, std::size_t count)
{
    const Tables &t = tables();
    // Only whole septets count, which also keeps the read of the next octet below inside the data.
    // Seven octets hold eight septets, so a seven-character text needs its true count from the
    // caller, or the spare zero bits would read as an extra "@".
    const std::size_t available = octets * 8 / 7;
    const std::size_t end = std::min(available, firstSeptet + count);
    if (end <= firstSeptet)
        return QString();
    QString out(qsizetype(end - firstSeptet + 1), Qt::Uninitialized);
    char16_t *o = reinterpret_cast<char16_t *>(out.data());
    char16_t *const start = o;
    bool escaped = false;
    for (std::size_t i = firstSeptet; i < end; ++i) {
        const std::size_t bit = i * 7, idx = bit / 8, shift = bit % 8;
        unsigned v = unsigned(data[idx]) >> shift;
        if (shift > 1)
            v |= unsigned(data[idx + 1]) << (8 - shift);
        v &= 0x7F;
        if (escaped) {
            escaped = false;
            // an unknown code after the escape shows as the default character of that code
            *o++ = t.extensionChar[v] ? t.extensionChar[v] : kAlphabet[v];
        } else if (v == kEscape) {
            escaped = true;
        } else {
            *o++ = kAlphabet[v];
        }
    }
    // An escape as the last septet has no character to modify, so it shows as a space.
    if (escaped)
        *o++ = u' ';
    out.truncate(o - start);
    return out;
}

bool hasLineEnd(QStringView text)
{
    for (QChar c : text)
        if (c == u'\r' || c == u'\n')
            return true;
    return false;
}

// Semi-octet digits of an address or centre: "*", "#", "a", "b", "c" for the codes 10 to 14,
// the filler F ends them.
QString semiOctetDigits(const std::uint8_t *data, int octets, int digits)
{
    static constexpr char16_t kDigit[] = u"0123456789*#abc";
    QString out;
    out.reserve(digits);
    for (int i = 0; i < octets && out.size() < digits; ++i) {
        // The low half comes first, since digits are stored swapped: 0x21 0xF3 reads as "123" and
        // the F ends it. The index stays within kDigit because 15 returns before the lookup.
        for (int half : {data[i] & 15, data[i] >> 4}) {
            if (half == 15 || out.size() >= digits)
                return out;
            out.append(QChar(kDigit[half]));
        }
    }
    return out;
}

// The digits of a number swapped into semi-octets with "F" filling an odd count.
void appendSemiOctets(QString &out, QStringView digits)
{
    // The second digit of each pair is written first, so "123" becomes "21F3". Nothing checks that
    // the characters are digits, so they must be valid hex digits already.
    for (qsizetype i = 0; i < digits.size(); i += 2) {
        out.append(i + 1 < digits.size() ? digits[i + 1] : QChar(u'F'));
        out.append(digits[i]);
    }
}

QString digitsOnly(QStringView number)
{
    QString d;
    d.reserve(number.size());
    for (QChar c : number)
        if (c != u'+')
            d.append(c);
    return d;
}

// A time stamp of seven swapped semi-octet pairs: the date and time, then the zone in quarters
// of an hour (bit 3 of its first digit the sign).
bool readTimeStamp(const std::uint8_t *p, QDateTime &out)
{
    int v[6];
    for (int i = 0; i < 6; ++i) {
        const int lo = p[i] & 15, hi = p[i] >> 4;
        if (lo > 9 || hi > 9)
            return false;
        // The low half is the tens digit, so the octet 0x42 gives 24. The year is counted from
        // 2000; month, day and time ranges are left to the validity tests of QDate and QTime.
        v[i] = lo * 10 + hi;
    }
    const int zoneTens = p[6] & 7, zoneUnits = p[6] >> 4;
    const int quarters = zoneTens * 10 + zoneUnits;
    // The offset may be at most 56 quarters, which is 14 hours. The octet 0x80 means 8 quarters,
    // or +2 hours; 0x0A has the sign bit set and means 20 quarters, or -5 hours.
    if (zoneUnits > 9 || quarters > 14 * 4)
        return false;
    const QDate date(2000 + v[0], v[1], v[2]);
    const QTime time(v[3], v[4], v[5]);
    if (!date.isValid() || !time.isValid())
        return false;
    out = QDateTime(date, time, Qt::OffsetFromUTC, (p[6] & 8 ? -quarters : quarters) * 15 * 60);
    return true;
}

enum class Coding { SevenBit, EightBit, UCS2, Unreadable };

// The alphabet of a data coding scheme (GSM 03.38, clause 4).
Coding codingOf(std::uint8_t dcs)
{
    const int group = dcs >> 4;
    if (group <= 7) { // general data coding, with or without automatic deletion
        if (dcs & 0x20)
            return Coding::Unreadable; // compressed
        switch ((dcs >> 2) & 3) {
        case 0:
            return Coding::SevenBit;
        case 1:
            return Coding::EightBit;
        case 2:
            return Coding::UCS2;
        default:
            return Coding::Unreadable;
        }
    }
    if (group == 0xC || group == 0xD) // message waiting, discard or store
        return Coding::SevenBit;
    if (group == 0xE)
        return Coding::UCS2;
    if (group == 0xF)
        return (dcs & 4) ? Coding::EightBit : Coding::SevenBit;
    return Coding::Unreadable; // reserved groups
}

// Reads an address (length in digits, type, semi-octets) at pos; false when it runs past end.
bool readAddress(const std::vector<std::uint8_t> &b, std::size_t &pos, QString &out)
{
    if (pos + 2 > b.size())
        return false;
    const int digits = b[pos];
    const int type = b[pos + 1];
    const int octets = (digits + 1) / 2;
    pos += 2;
    if (pos + std::size_t(octets) > b.size())
        return false;
    // The length counts semi-octets even for letters, hence the conversion: seven letters take 49
    // bits, sent as 13 semi-octets, and 13 * 4 / 7 gives 7 again. The type serves only for this
    // choice, so an international number comes out without a plus sign.
    if ((type & 0x70) == 0x50) // alphanumeric: 7-bit characters in the semi-octets given
        out = unpackSeptets(&b[pos], std::size_t(octets), 0, std::size_t(digits * 4 / 7));
    else
        out = semiOctetDigits(&b[pos], octets, digits);
    pos += std::size_t(octets);
    return true;
}

} // namespace

// Calling this early only moves the cost of building the table; every lookup builds it when
// needed.
void InitGSMAlphabet() { (void)tables(); }

const QString &GSMAlphabet() { return tables().alphabet; }

// Codes outside 0-127 are not an error: their low eight bits are taken directly as the character.
QChar GSMToChar(int code)
{
    if (code >= 0 && code < 128)
        return QChar(kAlphabet[code]);
    return QChar(char16_t(code & 0xFF));
}

// Gives -1 both for an unknown character and for one that needs the escape. For "{" this is -1
// while CharToGSMExtension gives 0x28, so a caller must ask both before treating a character as
// unencodable.
int CharToGSM(QChar c)
{
    const int v = lookup(tables(), c.unicode());
    return v >= 0 && v < 0x100 ? v : -1;
}

int CharToGSMExtension(QChar c)
{
    const int v = lookup(tables(), c.unicode());
    return v >= 0x100 ? v - 0x100 : -1;
}

// The result starts with the septet count in one octet, so "hello" gives "05E8329BFD06". A text
// with an unknown character, or of more than 255 septets, gives "00", the same result as an empty
// text.
QString EncodeGSM7(QStringView text)
{
    std::vector<std::uint8_t> septets;
    if (!toSeptets(text, septets) || septets.size() > 255)
        return QStringLiteral("00");
    std::vector<std::uint8_t> packed;
    packSeptets(septets.data(), septets.size(), 0, packed);
    QString out;
    out.reserve(qsizetype(2 + packed.size() * 2));
    appendHex(out, std::uint8_t(septets.size()));
    appendHexBytes(out, packed.data(), packed.size());
    return out;
}

// count is in septets, with an escape counted separately; a negative one reads nothing, and one
// beyond the data stops at their end. Bad hex comes back as an English error text in place of the
// message, so the caller gets no separate failure sign.
QString DecodeGSM7(QStringView hex, int count)
{
    const QString clean = RemoveBlanks(hex);
    if (clean.isEmpty())
        return QString();
    std::vector<std::uint8_t> bytes;
    if (!hexToBytes(clean, bytes))
        return QStringLiteral("Error converting Message");
    return NormalizeCRLF(unpackSeptets(bytes.data(), bytes.size(), 0, std::size_t(std::max(count, 0))));
}

QString EncodeUCS2(QStringView text)
{
    QString out;
    out.reserve(2 + text.size() * 4);
    // The leading octet is the length in octets, written only when it fits: 127 characters give
    // FE, while from 128 on the result holds the characters alone.
    if (text.size() * 2 <= 255)
        appendHex(out, std::uint8_t(text.size() * 2));
    for (QChar c : text) {
        appendHex(out, std::uint8_t(c.unicode() >> 8));
        appendHex(out, std::uint8_t(c.unicode() & 0xFF));
    }
    return out;
}

// Each character takes four hex digits, so any other multiple is refused. An empty result is a
// failure only when ok is false, since empty input is accepted.
QString DecodeUCS2(QStringView hex, bool *ok)
{
    if (ok)
        *ok = true;
    const QString clean = RemoveBlanks(hex);
    std::vector<std::uint8_t> bytes;
    if (clean.size() % 4 || !hexToBytes(clean, bytes)) {
        if (ok)
            *ok = false;
        return QString();
    }
    QString out;
    out.reserve(qsizetype(bytes.size() / 2));
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        out.append(QChar(char16_t(bytes[i] << 8 | bytes[i + 1])));
    return NormalizeCRLF(out);
}

QString SwapDigits(QStringView digits, int length)
{
    if (digits.size() == 1)
        return digits.toString();
    QString out;
    out.reserve(digits.size());
    for (qsizetype i = 0; i + 1 < digits.size(); i += 2) {
        out.append(digits[i + 1]);
        out.append(digits[i]);
    }
    return out.left(length);
}

QString RemoveBlanks(QStringView text)
{
    if (std::none_of(text.begin(), text.end(), isBlank))
        return text.toString();
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (!isBlank(c))
            out.append(c);
    return out;
}

// A lone CR, a lone LF and a CR LF pair each become one CR LF, so applying it twice changes
// nothing more.
QString NormalizeCRLF(QStringView text)
{
    if (!hasLineEnd(text))
        return text.toString();
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r') {
            out.append(u"\r\n");
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else if (c == u'\n') {
            out.append(u"\r\n");
        } else {
            out.append(c);
        }
    }
    return out;
}

// Drops one leading dot, keeps a plus sign only at the start, and then keeps digits alone: ".+1
// (2)3" gives "+123".
QString CleanNumber(QStringView text)
{
    if (text.startsWith(u'.'))
        text = text.mid(1);
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    if (text.startsWith(u'+')) {
        out.append(u'+');
        i = 1;
    }
    for (; i < text.size(); ++i)
        if (text[i] >= u'0' && text[i] <= u'9')
            out.append(text[i]);
    return out;
}

bool IsSingleByteText(QStringView text)
{
    for (QChar c : text)
        if (c.unicode() > 0xFF)
            return false;
    return true;
}

// Returns one PDU per part in sending order, or an empty list when the type, number, centre or
// length is unusable. The number should already be cleaned, for only plus signs are removed from
// it here. All parts carry the same concatRef, by which the receiving phone joins them.
QList<SubmitPart> MakeSubmitPDUs(QStringView number, QStringView text, const SubmitOptions &options,
                                 std::uint8_t concatRef)
{
    // The range test relies on SevenBit being the lowest and UCS2 the highest of the message
    // types.
    if (options.msgType < SevenBit || options.msgType > UCS2)
        return {};
    const QString digits = digitsOnly(number);
    if (digits.isEmpty() || digits.size() > 20)
        return {};
    const bool international = number.startsWith(u'+');

    std::vector<std::uint8_t> septets;
    // One character outside both tables turns the whole message into UCS2, as a message has a
    // single coding. A flash request then goes out with 08 as well.
    const bool ucs2 = options.msgType == UCS2 || !toSeptets(text, septets);
    const char *dcs = ucs2 ? "08" : options.msgType == FlashSevenBit ? "F0" : "00";

    // The parts: [begin, end) in septets (7-bit) or characters (UCS2), never splitting an
    // escape from its character or a surrogate pair.
    const std::size_t total = ucs2 ? std::size_t(text.size()) : septets.size();
    // A part has 140 octets for its user data: 160 septets or 70 UCS2 characters. The six-octet
    // header of a linked message leaves 134 octets, so 67 characters, or 153 septets since the
    // header fills the space of seven.
    const std::size_t single = ucs2 ? 70 : 160, each = ucs2 ? 67 : 153;
    std::vector<std::pair<std::size_t, std::size_t>> parts;
    if (total <= single) {
        parts.emplace_back(0, total);
    } else {
        for (std::size_t begin = 0; begin < total;) {
            std::size_t end = std::min(total, begin + each);
            if (end < total) {
                // A high surrogate at the cut moves to the next part with its low half, leaving 66
                // characters in this one.
                if (ucs2 && text[qsizetype(end - 1)].isHighSurrogate())
                    --end;
                if (!ucs2) {
                    // an escape ends the part only as the second septet of a pair
                    std::size_t i = begin;
                    while (i < end)
                        i += septets[i] == kEscape ? 2 : 1;
                    // Landing beyond end means the last septet is an escape whose character lies
                    // in the next part. With begin 0 and an escape at 152, i jumps to 154, past
                    // 153, so the part ends at 152 and the pair stays together.
                    if (i > end)
                        --end;
                }
            }
            parts.emplace_back(begin, end);
            begin = end;
        }
        // The part count and part number have one octet each in the header.
        if (parts.size() > 255)
            return {};
    }

    QString centre;
    if (options.smsCenter.trimmed().isEmpty()) {
        centre = QStringLiteral("00");
    } else {
        const QString cleanCentre = CleanNumber(options.smsCenter.trimmed());
        const QString centreDigits = digitsOnly(cleanCentre);
        if (centreDigits.isEmpty() || centreDigits.size() > 20)
            return {};
        // The centre's length is in octets and includes its type octet, unlike the recipient's
        // length below, which counts digits. Eleven digits give 1 + 6 = 7.
        appendHex(centre, std::uint8_t(1 + (centreDigits.size() + 1) / 2));
        centre.append(cleanCentre.startsWith(u'+') ? u"91" : u"81");
        appendSemiOctets(centre, centreDigits);
    }

    const bool concatenated = parts.size() > 1;
    QList<SubmitPart> out;
    out.reserve(qsizetype(parts.size()));
    std::vector<std::uint8_t> ud;
    for (std::size_t n = 0; n < parts.size(); ++n) {
        const auto [begin, end] = parts[n];
        QString tpdu;
        tpdu.reserve(int(40 + 2 * 140));
        // 0x11 is a submit with a one-octet validity period, 0x20 more asks for a status report,
        // and 0x40 below announces the header. DecodePDU reads the kind, validity format and
        // header flag from these same bits.
        std::uint8_t first = options.DeliveryReport ? 0x31 : 0x11;
        if (concatenated)
            first |= 0x40;
        appendHex(tpdu, first);
        tpdu.append(u"00");
        appendHex(tpdu, std::uint8_t(digits.size()));
        tpdu.append(international ? u"91" : u"81");
        appendSemiOctets(tpdu, digits);
        tpdu.append(u"00");
        tpdu.append(QLatin1String(dcs));
        appendHex(tpdu, options.msgValidity);

        ud.clear();
        if (concatenated)
            ud = {0x05, 0x00, 0x03, concatRef, std::uint8_t(parts.size()), std::uint8_t(n + 1)};
        const std::size_t headerOctets = ud.size();
        std::size_t udl;
        if (ucs2) {
            for (std::size_t i = begin; i < end; ++i) {
                const char16_t c = text[qsizetype(i)].unicode();
                ud.push_back(std::uint8_t(c >> 8));
                ud.push_back(std::uint8_t(c & 0xFF));
            }
            udl = ud.size();
        } else {
            packSeptets(septets.data() + begin, end - begin, headerOctets, ud);
            // The length is in septets for 7-bit text and in octets for UCS2. A full linked part
            // gives 7 + 153 = 160, with the header and its fill bit counted as seven septets.
            udl = (headerOctets * 8 + 6) / 7 + (end - begin);
        }
        appendHex(tpdu, std::uint8_t(udl));
        appendHexBytes(tpdu, ud.data(), ud.size());
        // The count covers the octets after the centre only, as the modem's AT+CMGS command
        // expects; the centre is in the hex text but not in the count.
        out.append(SubmitPart{centre + tpdu, int(tpdu.size() / 2)});
    }
    return out;
}

// The short form for one unsplit message: the modem's own centre, an eleven-digit international
// number and a validity of A7, which MessageValidity reads as 24 hours. Any other digit count
// gives an empty result. The length octet of the text comes from the encoder called.
QString MakeSubmitPDU(QStringView number, QStringView text)
{
    QString digits = digitsOnly(number);
    if (digits.size() != 11)
        return QString();
    QString out = QStringLiteral("0011000B91");
    appendSemiOctets(out, digits);
    std::vector<std::uint8_t> septets;
    // The single-byte test comes first, so Greek capitals and the euro sign go as UCS2 here,
    // although the 7-bit tables have them and MakeSubmitPDUs would use those.
    if (!IsSingleByteText(text) || !toSeptets(text, septets)) {
        out.append(u"0008A7");
        out.append(EncodeUCS2(text));
    } else {
        out.append(u"0000A7");
        out.append(EncodeGSM7(text));
    }
    return out;
}

// Fields are filled as they are read, so after false out may be partly changed. Reference and
// Status are left untouched for message kinds that lack them; a caller reusing one object has to
// allow for that.
bool DecodePDU(QStringView pdu, DecodedPDU &out)
{
    std::vector<std::uint8_t> b;
    const bool blanks = std::any_of(pdu.begin(), pdu.end(), isBlank);
    if (!(blanks ? hexToBytes(RemoveBlanks(pdu), b) : hexToBytes(pdu, b)) || b.empty())
        return false;
    std::size_t pos = 0;
    const int centreLength = b[pos++];
    if (pos + std::size_t(centreLength) > b.size())
        return false;
    // The centre's length includes its type octet, which is skipped here; a length of 0 or 1
    // leaves no digits.
    if (centreLength > 1)
        out.SMSC = semiOctetDigits(&b[pos + 1], centreLength - 1, (centreLength - 1) * 2);
    else
        out.SMSC.clear();
    pos += std::size_t(centreLength);
    if (pos >= b.size())
        return false;
    const std::uint8_t first = b[pos++];
    out.FirstOctet = first;
    const int kind = first & 3; // 0 deliver, 1 submit, 2 status report
    if (kind == 3)
        return false;

    if (kind == 2) {
        if (pos >= b.size())
            return false;
        out.Reference = b[pos++];
        // The 15 octets are two time stamps of seven and the status. Received takes the second
        // stamp, the time the message reached its end state, not the first, when the centre
        // accepted it.
        if (!readAddress(b, pos, out.Sender) || pos + 15 > b.size())
            return false;
        if (!readTimeStamp(&b[pos + 7], out.Received))
            return false;
        out.Status = b[pos + 14];
        out.Text.clear(); // a status report carries no text of its own
        return true;
    }

    if (kind == 1) {
        if (pos >= b.size())
            return false;
        out.Reference = b[pos++];
    }
    if (!readAddress(b, pos, out.Sender) || pos + 2 > b.size())
        return false;
    const std::uint8_t dcs = b[pos + 1];
    pos += 2; // protocol identifier, data coding
    if (kind == 0) {
        if (pos + 7 > b.size() || !readTimeStamp(&b[pos], out.Received))
            return false;
        pos += 7;
    } else {
        out.Received = QDateTime();
        // Only the width matters, as the period itself is not kept. Format 2, which the encoders
        // here write, takes one octet, the other two seven, and 0 none; the bounds test after the
        // switch covers the skip.
        switch ((first >> 3) & 3) { // validity period format
        case 2:
            pos += 1;
            break;
        case 1:
        case 3:
            pos += 7;
            break;
        default:
            break;
        }
    }
    if (pos >= b.size())
        return false;
    const std::size_t udl = b[pos++];
    const Coding coding = codingOf(dcs);
    if (coding == Coding::Unreadable)
        return false;
    const std::uint8_t *ud = b.data() + pos;
    const std::size_t udOctets = b.size() - pos;
    const bool header = first & 0x40;
    // The first octet of the header gives the length of the rest, so 05 means six octets in all.
    const std::size_t headerOctets = header ? (udOctets ? std::size_t(ud[0]) + 1 : 1) : 0;

    if (coding == Coding::SevenBit) {
        // udl counts septets here, so 160 of them need 140 octets. The header is inside that
        // count: six octets skip seven septets, which passes the fill bit too.
        if (udOctets < (udl * 7 + 7) / 8)
            return false;
        const std::size_t skip = (headerOctets * 8 + 6) / 7;
        if (skip > udl)
            return false;
        out.Text = unpackSeptets(ud, udOctets, skip, udl - skip);
        if (hasLineEnd(out.Text))
            out.Text = NormalizeCRLF(out.Text);
        return true;
    }
    if (udOctets < udl || headerOctets > udl)
        return false;
    QString text(qsizetype(udl - headerOctets), Qt::Uninitialized);
    char16_t *o = reinterpret_cast<char16_t *>(text.data());
    char16_t *const start = o;
    if (coding == Coding::UCS2) {
        for (std::size_t i = headerOctets; i + 1 < udl; i += 2)
            *o++ = char16_t(ud[i] << 8 | ud[i + 1]);
    } else {
        // 8-bit data: shown octet by octet
        for (std::size_t i = headerOctets; i < udl; ++i)
            *o++ = char16_t(ud[i]);
    }
    // UCS2 fills only half of the characters reserved, since the size was taken in octets.
    text.truncate(o - start);
    out.Text = hasLineEnd(text) ? NormalizeCRLF(text) : text;
    return true;
}

// The code has four ranges with growing steps: 5 minutes, half hours, days, weeks. 143 gives 720
// minutes, 144 gives 12 hours 30, 167 gives 24 hours, 168 gives 2 days and 197 gives 5 weeks. In
// the last two ranges minutes stays 0, so Hours and Minuets are 0.
Validity MessageValidity(std::uint8_t msgCode)
{
    Validity v;
    int minutes = 0;
    if (msgCode <= 143)
        minutes = (msgCode + 1) * 5;
    else if (msgCode <= 167)
        minutes = 720 + (msgCode - 143) * 30;
    else if (msgCode <= 196)
        v.Days = msgCode - 166;
    else
        v.Weeks = msgCode - 192;
    v.Hours = minutes / 60;
    v.Minuets = minutes % 60;
    return v;
}

} // namespace MyGSMGeneral
