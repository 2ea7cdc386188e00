/*
 * Checks the vowel marks of a reading text against its Othmani source, lines up the words of two
 * editions of a verse, and gives seatless hamzas an everyday seat. For the marks, vowelMismatch
 * maps the source to the common signs, cuts both texts into one group per marked letter and
 * reports the first group that differs. For the words, cutAsEdition walks two word lists side by
 * side and compares their wordKey forms, joining or splitting ours where needed. seatHamzas
 * rebuilds each word alone from left to right. No function keeps changing state between calls, but
 * the edition readers end the process when their data is unusable.
 */
#include "quran_text.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// Runs from the tanweens through the short vowels to shadda (U+0651) and sukun (U+0652). The
// shadda counts as a mark here, although vowelOf gives it no vowel.
bool vowelMark(char16_t u) { return u >= 0x064B && u <= 0x0652; }
// anything written over or under a letter
bool anyMark(char16_t u) { return (u >= 0x064B && u <= 0x065F) || u == 0x0670 || (u >= 0x06D6 && u <= 0x06ED); }

// Each letter's vowel marks, for the letters that carry any, in text order.
QStringList markGroups(const QString &text)
{
    // Letters without vowel marks leave no group, so positions in the result count marked letters
    // only. This lets two texts agree even where one writes a bare letter that the other lacks.
    QStringList groups;
    QString current;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (vowelMark(u)) {
            current += c;
        } else if (!anyMark(u)) {
            // Only a character that is no mark at all ends a group. A dagger alef or pause sign
            // between two vowel marks is passed over and leaves them on the same letter.
            if (!current.isEmpty())
                groups << shaddaFirst(current);
            current.clear();
        }
    }
    // The last letter has no following letter to close its group.
    if (!current.isEmpty())
        groups << shaddaFirst(current);
    return groups;
}

// True when the letter before position at (its marks aside) is a long alef: a hamza after it is
// no alef with madda ("تَرَٰٓءَا").
bool afterAlef(const QString &text, qsizetype at)
{
    // Works on the unmapped source, where a long alef may be only a dagger alef among the marks of
    // the letter before.
    qsizetype k = at - 1;
    while (k >= 0 && anyMark(text[k].unicode())) {
        if (text[k] == QChar(0x0670)) // the dagger alef, a full alef in the reading text
            return true;
        --k;
    }
    return k >= 0 && (text[k] == QChar(0x0627) || text[k] == QChar(0x0622));
}

// The source's marks after the mapping, in the letters' own groups.
QString mappedSource(const QString &othmani)
{
    QString out;
    out.reserve(othmani.size());
    for (qsizetype i = 0; i < othmani.size(); ++i) {
        const char16_t u = othmani[i].unicode();
        // The zero at the end of the text matches none of the tests below, so a final character
        // needs no bounds check of its own.
        const char16_t next = i + 1 < othmani.size() ? othmani[i + 1].unicode() : 0;
        if (u == 0x0656 || u == 0x0657 || u == 0x065E) {
            out += QChar(openTanween(u));
        } else if (u == 0x06E6 && vowelMark(next)) {
            // The yeh is a letter to markGroups, so it closes the group before it and the vowel
            // that follows starts a group of its own. Left as a mark, the vowel would merge into
            // the previous letter's group.
            out += QChar(0x064A);
        } else if (u == 0x06E1) {
            out += QChar(0x0652);
        } else if (u >= 0x064E && u <= 0x0650 && (next == 0x06E2 || next == 0x06ED)) {
            // Each tanween stands three code points below its short vowel: fatha U+064E gives
            // U+064B, kasra U+0650 gives U+064D. The small meem itself is copied on the next turn
            // and then ignored by markGroups.
            out += QChar(u - 3);
        } else if (u == 0x064E && i > 0 && othmani[i - 1] == QChar(0x0621) && next == 0x0627
                   && !afterAlef(othmani, i - 1)) {
            continue;
        } else {
            out += othmani[i];
        }
    }
    return out;
}

} // namespace

char16_t openTanween(char16_t u)
{
    switch (u) {
    case 0x0657:
        return 0x064B;
    case 0x065E:
        return 0x064C;
    case 0x0656:
        return 0x064D;
    default:
        return u;
    }
}

QString shaddaFirst(const QString &text)
{
    QString s = text;
    // Moving a shadda leaves the length unchanged, so the index stays valid. For example fatha,
    // shadda (U+064E U+0651) becomes U+0651 U+064E. The walk back stops at a letter or at another
    // shadda, so marks never pass to another letter.
    for (qsizetype i = 1; i < s.size(); ++i) {
        if (s[i] != QChar(0x0651))
            continue;
        qsizetype j = i;
        while (j > 0 && vowelMark(s[j - 1].unicode()) && s[j - 1] != QChar(0x0651))
            --j;
        if (j < i) {
            s.remove(i, 1);
            s.insert(j, QChar(0x0651));
        }
    }
    return s;
}

QString vowelMismatch(const QString &othmani, const QString &read)
{
    const QStringList want = markGroups(mappedSource(othmani)), have = markGroups(read);
    // Runs to the longer list, so a surplus group on either side is reported against "none". One
    // missing mark can shift all later groups, which is why only the first difference is returned.
    for (qsizetype i = 0; i < std::max(want.size(), have.size()); ++i) {
        const QString w = i < want.size() ? want[i] : QString(), h = i < have.size() ? have[i] : QString();
        if (w == h)
            continue;
        const auto codes = [](const QString &g) {
            QString c;
            for (const QChar ch : g)
                c += QStringLiteral("U+%1 ").arg(ch.unicode(), 4, 16, QLatin1Char('0')).toUpper();
            return c.trimmed();
        };
        return QStringLiteral("marks of letter group %1: source %2, reading text %3")
            .arg(i + 1)
            .arg(w.isEmpty() ? QStringLiteral("none") : codes(w), h.isEmpty() ? QStringLiteral("none") : codes(h));
    }
    // markGroups has already put each shadda first on both sides, so a wrong order in the reading
    // text cannot show in the comparison above. It has to be looked for in the raw text.
    if (read.contains(QStringLiteral("\u064B\u0651")) || read.contains(QStringLiteral("\u064E\u0651"))
        || read.contains(QStringLiteral("\u064F\u0651")) || read.contains(QStringLiteral("\u0650\u0651")))
        return QStringLiteral("a vowel before its shadda");
    return QString();
}

namespace {

QHash<int, QString> readEditionField(const QString &modules, const QString &field)
{
    const QString path = modules + QStringLiteral("/quran-validator/data/quran-verses.json");
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "build-content: cannot read %s\n", qPrintable(path));
        std::exit(1);
    }
    QHash<int, QString> text;
    for (const QJsonValue &v : QJsonDocument::fromJson(f.readAll()).array()) {
        const QJsonObject o = v.toObject();
        // A missing or non-numeric field reads as 0 and the verse is then left out. The key keeps
        // sura and verse apart because no sura reaches 1000 verses: sura 2, verse 255 is 2255.
        const int sura = o.value(QStringLiteral("surah")).toInt(), aya = o.value(QStringLiteral("ayah")).toInt();
        const QString simple = o.value(field).toString();
        if (sura >= 1 && sura <= 114 && aya >= 1 && !simple.isEmpty())
            text.insert(sura * 1000 + aya, simple);
    }
    // Also catches broken JSON, which parses to an empty array, and repeated verses, which
    // overwrite one another under the same key.
    if (text.size() != 6236) {
        std::fprintf(stderr, "build-content: %s holds %lld verses, not 6236\n", qPrintable(path),
                     static_cast<long long>(text.size()));
        std::exit(1);
    }
    return text;
}

} // namespace

QHash<int, QString> readSimpleText(const QString &modules)
{
    return readEditionField(modules, QStringLiteral("textSimple"));
}

QHash<int, QString> readEditionText(const QString &modules)
{
    return readEditionField(modules, QStringLiteral("text"));
}

namespace {

// One character's share of a word's key (wordKey).
QString charKey(QChar c)
{
    const char16_t u = c.unicode();
    // Drops vowel marks, small letters and the alef wasla (U+0671), which all lie above this
    // range.
    if (u < 0x0621 || u > 0x064A)
        return {};
    switch (u) {
    case 0x0621:
    case 0x0622:
    case 0x0623:
    case 0x0625:
    case 0x0627:
    case 0x0640:
        return {};
    case 0x0624:
        return QStringLiteral("\u0648");
    case 0x0626:
    case 0x0649:
        return QStringLiteral("\u064A");
    case 0x0629:
        return QStringLiteral("\u0647");
    default:
        return QString(c);
    }
}

// The vowel a mark gives its letter: 3 kasra, 2 damma, 1 fatha, 0 sukun; -1 for no vowel.
int vowelOf(char16_t u)
{
    // The numbers are ranks, not just labels: seatWord takes the larger of two to find the
    // stronger vowel. The print's open tanweens rank like the common ones.
    switch (u) {
    case 0x0650:
    case 0x064D:
    case 0x0656:
        return 3;
    case 0x064F:
    case 0x064C:
    case 0x065E:
        return 2;
    case 0x064E:
    case 0x064B:
    case 0x0657:
        return 1;
    case 0x0652:
    case 0x06E1:
        return 0;
    default:
        return -1;
    }
}

// The tatweel (U+0640) lies inside this range and so counts as a letter; code that must not count
// it tests for it first.
bool letterOf(char16_t u) { return (u >= 0x0621 && u <= 0x064A) || u == 0x0671; }

} // namespace

QStringList textWords(const QString &text)
{
    QStringList words;
    // A thin space (U+2009) separates words just as a blank does.
    for (const QString &w : QString(text).replace(QChar(0x2009), u' ').split(u' ', Qt::SkipEmptyParts))
        if (std::any_of(w.begin(), w.end(), [](QChar c) { return letterOf(c.unicode()); }))
            words << w;
    return words;
}

QString wordKey(const QString &word)
{
    QString key;
    for (const QChar c : word)
        key += charKey(c);
    return key;
}

QStringList cutAsEdition(const QStringList &ours, const QStringList &edition, QString *why)
{
    // Each branch that goes on adds as many words to out as it passes in the edition, so a
    // successful result has exactly the edition's word count. Two empty lists also give an empty
    // result, but leave why untouched; on a mismatch why must point to a string.
    QStringList out;
    qsizetype i = 0, j = 0;
    while (i < ours.size() && j < edition.size()) {
        const QString a = wordKey(ours[i]), b = wordKey(edition[j]);
        if (a == b) {
            out << ours[i++];
            ++j;
        } else if (i + 1 < ours.size() && a + wordKey(ours[i + 1]) == b) {
            out << ours[i] + ours[i + 1];
            i += 2;
            ++j;
        } else if (j + 1 < edition.size() && a == b + wordKey(edition[j + 1])) {
            // after the letters of the edition's first word and what carries no key letter
            const QString &w = ours[i];
            // Takes characters until their key equals the edition's first word, then also the
            // keyless ones that follow, such as marks, alefs and bare hamzas. The second part
            // therefore begins with a key letter.
            qsizetype at = 0;
            QString key;
            while (at < w.size() && key != b)
                key += charKey(w[at++]);
            while (at < w.size() && charKey(w[at]).isEmpty())
                ++at;
            out << w.left(at) << w.mid(at);
            ++i;
            j += 2;
        } else {
            *why = QStringLiteral("word %1 \"%2\" where the edition writes \"%3\"").arg(i + 1).arg(ours[i], edition[j]);
            return {};
        }
    }
    // One list ran out first; the words matched so far are not returned.
    if (i < ours.size() || j < edition.size()) {
        *why = QStringLiteral("%1 words where the edition has %2").arg(ours.size()).arg(edition.size());
        return {};
    }
    return out;
}

namespace {

QString seatWord(const QString &w)
{
    QString out;
    out.reserve(w.size() + 2);
    // the word's letters so far, a tatweel carrying a dagger alef as the alef it is
    const auto skeleton = [&out] {
        QString s;
        for (qsizetype k = 0; k < out.size(); ++k) {
            const char16_t u = out[k].unicode();
            if (u == 0x0640)
                s += k + 1 < out.size() && out.mid(k + 1).startsWith(QChar(0x0670)) ? QStringLiteral("\u0627")
                                                                                    : QString();
            else if (u == 0x0671)
                s += QChar(0x0627);
            else if (letterOf(u))
                s += out[k];
        }
        return s;
    };
    for (qsizetype i = 0; i < w.size(); ++i) {
        const char16_t c = w[i].unicode();
        if (c == 0x0670 && i + 1 < w.size() && w[i + 1] == QChar(0x0654)) {
            out += QChar(0x0623); // a dagger alef carrying a hamza: "فَٱدَّـٰرَٰٔۡتُمۡ"
            ++i;
            continue;
        }
        if ((c == 0x064A || c == 0x0649 || c == 0x0648) && i + 1 < w.size()) {
            // a hamza mark over or under a yeh or a waw: the hamza on that seat ("تِلۡقَآيِٕ")
            qsizetype j = i + 1;
            // Marks may stand between the letter and its hamza. They are written after the new
            // seat, so yeh, kasra, hamza below becomes U+0626, kasra.
            while (j < w.size() && anyMark(w[j].unicode()) && w[j] != QChar(0x0654) && w[j] != QChar(0x0655))
                ++j;
            if (j < w.size() && (w[j] == QChar(0x0654) || w[j] == QChar(0x0655))) {
                out += QChar(c == 0x0648 ? 0x0624 : 0x0626) + w.mid(i + 1, j - i - 1);
                i = j;
                continue;
            }
        }
        if (c != 0x0640) {
            out += w[i];
            continue;
        }
        qsizetype j = i + 1;
        QString marks;
        while (j < w.size() && anyMark(w[j].unicode()))
            marks += w[j++];
        const bool hamza = marks.contains(QChar(0x0654)) || marks.contains(QChar(0x0655));
        if (!hamza) {
            if (marks.contains(QChar(0x06E5))) { // a small waw on a tatweel: the long u
                out += QChar(0x0648);
                // Skips the tatweel's remaining marks too, as the waw replaces the whole cluster.
                // In the other case the marks are copied by the next turns.
                i = j - 1;
            } else {
                out += w[i];
            }
            continue;
        }
        // The first mark with a vowel decides; a shadda before it yields -1 and is passed over. A
        // hamza with no vowel is then ranked as sukun.
        int h = -1;
        QString kept; // the hamza's own vowel marks, in their order
        for (const QChar m : marks) {
            const char16_t u = m.unicode();
            if (vowelOf(u) >= 0 || u == 0x0651 || u == 0x06E2 || u == 0x06ED) {
                kept += m;
                if (h < 0)
                    h = vowelOf(u);
            }
        }
        const bool dagger = marks.contains(QChar(0x0670));
        h = std::max(h, 0);
        // the letter before and its vowel
        qsizetype p = out.size() - 1;
        // Looks back in the rebuilt word, not the source, so an earlier hamza counts as the letter
        // it has become. At the start of a word prev stays 0 and pv stays -1.
        int pv = -1;
        while (p >= 0 && anyMark(out[p].unicode())) {
            pv = std::max(pv, vowelOf(out[p].unicode()));
            --p;
        }
        const char16_t prev = p >= 0 ? out[p].unicode() : 0;
        const bool longAlef =
            prev == 0x0627 || prev == 0x0622 || (prev == 0x0640 && out.mid(p + 1).contains(QChar(0x0670)));
        // Comparing bare letters lets the particles match however they are marked; an alef wasla
        // counts as a plain alef.
        const QString before = skeleton();
        static const QStringList particles = {QStringLiteral("ب"),   QStringLiteral("ف"),   QStringLiteral("و"),
                                              QStringLiteral("ل"),   QStringLiteral("ك"),   QStringLiteral("ال"),
                                              QStringLiteral("وال"), QStringLiteral("فال"), QStringLiteral("بال"),
                                              QStringLiteral("كال"), QStringLiteral("لل"),  QStringLiteral("يا"),
                                              QStringLiteral("ويا")};
        // a one-letter particle by its own vowel: bi, li with kasra, fa, wa, ka with fatha
        const bool particle = particles.contains(before)
            && (before.size() > 1
                || (before == QStringLiteral("ب")       ? pv == 3
                        : before == QStringLiteral("ل") ? true
                                                        : pv == 1));
        // The order of the cases matters: a particle makes the hamza word-initial, so it comes
        // before the long alef test, which "يا" would otherwise meet.
        char16_t seat;
        if (particle)
            seat = h == 3 ? 0x0625 : 0x0623;
        else if (longAlef)
            seat = h == 3 ? 0x0626 : 0x0621;
        else if (prev == 0x0648 && pv <= 0)
            seat = 0x0621;
        else {
            // An unvowelled yeh acts as a kasra. In "شَيۡـٔٗا" the hamza ranks 1 and the yeh 3,
            // giving the yeh seat; in "تَسۡـَٔلُواْ" the ranks are 1 and 0, giving the alef.
            const int p3 = (prev == 0x064A || prev == 0x0649) && pv <= 0 ? 3 : pv;
            const int strongest = std::max(h, p3);
            seat = strongest == 3 ? 0x0626 : strongest == 2 ? 0x0624 : 0x0623;
        }
        const bool alefNext = j < w.size() && w[j] == QChar(0x0627);
        if ((seat == 0x0623 || seat == 0x0625) && kept == QStringLiteral("\u064E") && (dagger || alefNext)) {
            // the hamza before a long alef: the alef with madda
            out += QChar(0x0622);
            // A written alef is swallowed by the madda form; with only a dagger alef, j already
            // stands past it and that next character must still be read.
            i = alefNext ? j : j - 1;
            continue;
        }
        out += QChar(seat) + kept;
        // The dagger alef was left out of kept, so it is put back here when no madda form absorbed
        // it.
        if (dagger)
            out += QChar(0x0670);
        // "خَطَـٔٗا": the alef of the tanween is not written on an alef seat
        if (seat == 0x0623 && h == 1 && kept != QStringLiteral("\u064E") && alefNext && j + 1 == w.size())
            i = j;
        else
            i = j - 1;
    }
    return out;
}

} // namespace

QString seatHamzas(const QString &othmani)
{
    // Empty parts are kept, so joining restores the same blanks, and a word's seat never depends
    // on the word before it.
    QStringList words = othmani.split(u' ');
    for (QString &w : words)
        w = seatWord(w);
    return words.join(u' ');
}
