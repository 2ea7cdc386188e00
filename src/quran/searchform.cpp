#include "quran/searchform.h"

#include <QStringList>

#include <array>

namespace Quran {

namespace {

// Every mark written over or under a letter (the vowels, the Quran's small letters and signs, the
// honorifics and the extended marks some keyboards and pasted texts carry), the tatweel and the
// invisible joiners and direction marks.
bool dropped(char16_t u)
{
    return (u >= 0x064B && u <= 0x065F) || u == 0x0670 || (u >= 0x06D6 && u <= 0x06ED && u != 0x06DE && u != 0x06E9)
        || (u >= 0x0610 && u <= 0x061A) || (u >= 0x08D3 && u <= 0x08FF && u != 0x08E2) || u == 0x0640 || u == 0x200C
        || u == 0x200D || u == 0x200E || u == 0x200F || u == 0x061C;
}

// The letters folded one by one; the sajda and rub el hizb signs become blanks.
QString foldLetters(const QString &text)
{
    QString s;
    s.reserve(text.size());
    char16_t base = 0; // the last letter as typed
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == 0x0670) {
            // the small alef of a text typed in the Othmani spelling is the long a it stands for:
            // on an alef maqsura it is that letter, on a waw the waw's place ("الصلوٰة")
            if (base == 0x0648 && !s.isEmpty() && s.back() == QChar(0x0648))
                s.back() = QChar(0x0627);
            else if (base != 0x0649)
                s += QChar(0x0627);
            base = 0x0627;
            continue;
        }
        if (dropped(u))
            continue;
        base = u;
        switch (u) {
        case 0x0622:
        case 0x0623:
        case 0x0625:
        case 0x0671:
        case 0x0672:
        case 0x0673:
        case 0x0675:
            s += QChar(0x0627);
            break;
        case 0x0624:
            s += QChar(0x0648);
            break;
        case 0x0626:
        case 0x0649:
        case 0x06CC:
            s += QChar(0x064A);
            break;
        // most people end "الصلاة" with a heh
        case 0x0629:
            s += QChar(0x0647);
            break;
        case 0x06A9:
            s += QChar(0x0643);
            break;
        case u'.':
        case u'\t':
        case u'\r':
        case u'\n':
        case 0x06DE:
        case 0x06E9:
        case 0x00A0:
            s += u' ';
            break;
        default:
            s += c;
        }
    }
    return s;
}

struct Stem {
    const char16_t *simple;
    const char16_t *common;
};
// After foldLetters: the spelling with the full alef and the everyday one (and the print's heavens,
// which people copy from it, as the everyday spelling writes them).
constexpr std::array<Stem, 12> kStems = {{
    {u"ذالك", u"ذلك"},
    {u"هاذا", u"هذا"},
    {u"هاذه", u"هذه"},
    {u"هاذان", u"هذان"},
    {u"هاذين", u"هذين"},
    {u"هاولاء", u"هولاء"},
    {u"اولايك", u"اوليك"},
    {u"الرحمان", u"الرحمن"},
    {u"رحمان", u"رحمن"},
    {u"لاكن", u"لكن"},
    {u"داوود", u"داود"},
    {u"سموات", u"سماوات"},
}};
// إله with the endings it takes in the Quran ("الاهلة", the new moons, is another word)
constexpr std::array<const char16_t *, 13> kIlahEndings = {u"",    u"ك",  u"كم", u"كما", u"نا", u"ه", u"هم",
                                                           u"هما", u"هن", u"ي",  u"ا",   u"ين", u"ان"};

QString foldWord(const QString &word)
{
    static const QString particles = QStringLiteral("وفبكلا");
    static const QString ilah = QStringLiteral("الاه");
    for (int n = 0; n <= 3 && n < word.size(); ++n) {
        if (n > 0 && !particles.contains(word[n - 1]))
            break;
        const QStringView rest = QStringView(word).mid(n);
        for (const Stem &st : kStems) {
            const QString simple = QString::fromUtf16(st.simple);
            if (rest.startsWith(simple))
                return word.left(n) + QString::fromUtf16(st.common) + rest.mid(simple.size()).toString();
        }
        if (rest.startsWith(ilah)) {
            const QStringView ending = rest.mid(ilah.size());
            for (const char16_t *e : kIlahEndings)
                if (ending == QString::fromUtf16(e))
                    return word.left(n) + QStringLiteral("اله") + ending.toString();
        }
    }
    return word;
}

} // namespace

QString SearchForm(const QString &text)
{
    const QStringList words = foldLetters(text).split(u' ', Qt::SkipEmptyParts);
    static const QString ya = QStringLiteral("يا"), andYa = QStringLiteral("ويا");
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (!out.isEmpty())
            out += u' ';
        if ((words[i] == ya || words[i] == andYa) && i + 1 < words.size()) {
            out += words[i] + foldWord(words[i + 1]);
            ++i;
            continue;
        }
        out += foldWord(words[i]);
    }
    return out;
}

QString SpellingKey(const QString &text)
{
    static const QString weak = QStringLiteral("اءيوة ");
    const QString form = SearchForm(text);
    QString key;
    key.reserve(form.size());
    for (const QChar c : form)
        if (!weak.contains(c) && (key.isEmpty() || key.back() != c))
            key += c;
    return key;
}

} // namespace Quran
