/*
 * Independent text helpers that work on their arguments, apart from the library folder, which Qt
 * supplies, and the transliteration, which asks the current interface for its language. The search
 * form, the form encoding and the transliteration are one-way: what they fold or drop cannot be
 * recovered. Within them the order of the replacements matters.
 */
#include "core/helpers/text.h"

#include "platform/numbers/numbers.h"
#include "core/uistate.h"
#include "platform/system/codepage.h"

#include <QHash>
#include <QLibraryInfo>

#include <algorithm>
#include <cmath>

namespace Common {

QString GetSystemDir()
{
    QString dir = QLibraryInfo::path(QLibraryInfo::LibrariesPath);
    if (dir.isEmpty())
        dir = QStringLiteral("/usr/lib");
    // Strips every trailing slash so that the return adds exactly one: "/usr/lib//" becomes
    // "/usr/lib/", and a bare "/" stays "/".
    while (dir.endsWith(u'/'))
        dir.chop(1);
    return dir + u'/';
}

// Apply it once per text: quotes are doubled as an SQL literal needs them, so a second pass turns
// "a''b" into "a''''b".
QString NormalizeArabic(const QString &text)
{
    QString s;
    s.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        // the vowel signs, tanween, shadda and sukun; and the maddah and hamza written as marks
        // over or under a letter, which the Arabic code page never held but the Quran text does
        if (u < 0x064B || u > 0x0655)
            s += c;
    }
    s.replace(QChar(0x0623), QChar(0x0627)); // alef with hamza above
    s.replace(QChar(0x0625), QChar(0x0627)); // alef with hamza below
    s.replace(QChar(0x0622), QChar(0x0627)); // alef with madda
    s.replace(u'.', u' ');
    s.replace(QStringLiteral("'"), QStringLiteral("''"));
    s.remove(QChar(0x0640)); // tatweel
    // Runs after full stops became blanks and tatweel went, as both can leave blanks side by side.
    // One replace does not rescan its result: four blanks become two, then one.
    while (s.contains(QLatin1String("  ")))
        s.replace(QLatin1String("  "), QLatin1String(" "));
    // blanks only, as the classic trim does
    qsizetype a = 0, b = s.size();
    while (a < b && s[a] == u' ')
        ++a;
    while (b > a && s[b - 1] == u' ')
        --b;
    return s.mid(a, b - a);
}

// False means an empty token, not the end: "a,,b" gives "a", then an empty token with "b" still in
// rest. token and rest must be different strings.
bool getParam(QString &token, QString &rest, const QString &delimiter)
{
    // A rest of one character is taken whole, even when it is the delimiter.
    const qsizetype p = rest.size() >= 2 ? rest.indexOf(delimiter) : -1;
    if (p < 0) {
        token = rest;
        rest.clear();
    } else {
        token = rest.left(p);
        rest = rest.mid(p + 1);
    }
    return !token.isEmpty();
}

QString URLEncode(const QString &text)
{
    QString out;
    out.reserve(text.size() * 3);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const char16_t u = c.unicode();
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == ' ' || u == '.'
            || u == '@' || u == '-') {
            out += c;
        } else if (u == '\r' || u == '\n') {
            out += u'^';
        } else {
            // Beh, for example, is the single byte C8 and goes out as "%C8".
            QByteArray bytes = Platform::toAnsi(QString(c));
            // a character beyond the basic plane has no code-page form: one "?" for the pair
            if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
                ++i;
                bytes = "?";
            }
            // The cast keeps bytes above 7F from turning negative where char is signed.
            for (char b : bytes)
                out += QStringLiteral("%%1").arg(static_cast<quint8>(b), 2, 16, QLatin1Char('0')).toUpper();
        }
    }
    // Blanks wait until here; a plus sign in the text has already become "%2B", so the two stay
    // distinct.
    out.replace(u' ', u'+');
    return out;
}

qint32 ParseAyahNumber(const QString &text)
{
    QString s = text;
    bool singleByte = true;
    for (QChar c : s)
        if (c.unicode() > 0xFF)
            singleByte = false;
    // "Ayah 12" is cut to "12". A text with Arabic letters skips this and loses its prefix below,
    // whose leading "1" would otherwise be read as the number.
    if (singleByte)
        while (!s.isEmpty() && (s[0] < u'0' || s[0] > u'9'))
            s.remove(0, 1);
    s.remove(QStringLiteral("1 الاية:"));
    s.remove(QStringLiteral("1 الايتان:"));
    s.remove(QStringLiteral("1 الايات:"));
    const double v = RoundHalfEven(Val(s));
    // Checked while still a double, because converting an out-of-range value to an integer is
    // undefined.
    if (!std::isfinite(v) || v > 2147483647.0 || v < -2147483648.0)
        return -1;
    return static_cast<qint32>(v);
}

void CopyFont(Platform::FontDesc &target, const Platform::FontDesc &source)
{
    target.name = source.name;
    target.charset = source.charset;
    target.bold = source.bold;
    target.weight = source.bold ? 700 : 400; // a font's bold and weight move together
    target.italic = source.italic;
    target.size = source.size;
    target.strikethrough = source.strikethrough;
    target.underline = source.underline;
    // The weight has the last word: a source marked bold with weight 400 arrives as 400 and not
    // bold, one with 600 as bold.
    target.weight = source.weight;
    target.bold = source.weight >= 600;
}

QString Transliterate(const QString &text)
{
    if (CurrentInterface().OpArabic)
        return text;
    // Built at the first call that needs it, then shared.
    static const QHash<char16_t, QString> table = [] {
        QHash<char16_t, QString> t;
        const auto put = [&t](const char16_t *letters, const char *latin) {
            for (const char16_t *p = letters; *p; ++p)
                t.insert(*p, QString::fromLatin1(latin));
        };
        put(u"ءآأإئاىع", "a");
        put(u"ب", "b");
        put(u"ةتط", "t");
        put(u"ثذظ", "th");
        put(u"ج", "j");
        put(u"حه", "h");
        put(u"خ", "kh");
        put(u"دض", "d");
        put(u"ر", "r");
        put(u"ز", "z");
        put(u"سص", "s");
        put(u"ش", "sh");
        put(u"غ", "gh");
        put(u"ف", "f");
        put(u"ق", "q");
        put(u"ك", "k");
        put(u"ل", "l");
        put(u"م", "m");
        put(u"ن", "n");
        put(u"ؤو", "o");
        put(u"ي", "e");
        t.insert(u' ', QStringLiteral(" "));
        return t;
    }();
    QString out;
    for (QChar c : text) {
        const auto it = table.constFind(c.unicode());
        // Characters outside the table, digits and vowel signs among them, are dropped: "محمد 5"
        // gives "mhmd " with the blank kept.
        if (it != table.constEnd())
            out += *it;
    }
    return out;
}

bool PointsAtTray(const QString &text)
{
    // the words a tip uses for the icon: English, and Arabic with or without the hamza
    static const QStringList words = {
        QStringLiteral("tray"),   QStringLiteral("icon"),   QStringLiteral("notification area"),
        QStringLiteral("ايقونة"), QStringLiteral("أيقونة"), QStringLiteral("ايقونه"),
        QStringLiteral("أيقونه")};
    // Matches inside longer words too, so "Icons" counts.
    return std::any_of(words.begin(), words.end(),
                       [&](const QString &w) { return text.contains(w, Qt::CaseInsensitive); });
}

} // namespace Common
