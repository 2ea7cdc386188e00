#pragma once
// The search form of Quran text: the verse in common spelling without vowels, as people type it.
// Both the stored search column (Quran.Aia) and every typed search text go through it, so a word
// finds its verses however the user writes the spellings that vary:
//   - vowels, tanween, shadda, sukun, the Quran's small signs and the tatweel are dropped; the
//     small alef of the Othmani spelling is the alef it stands for (not on an alef maqsura);
//   - every alef with hamza or madda (and the alef wasla) is a plain alef, the hamza on waw a
//     waw, the hamza on yeh a yeh ("شيئا" as "شييا", "إسرائيل" as "اسراييل"), the alef maqsura
//     a yeh ("على" and "علي" are one), the teh marbuta a heh ("الصلاة" and "الصلاه" are one),
//     and the Persian keyboard's yeh and keheh the Arabic yeh and kaf;
//   - the words that the Quran's simple text writes with the full alef of their small alef are
//     written as everyday spelling has them: ذلك, هذا/هذه/هذان/هذين, هؤلاء, أولئك, الرحمن, إله
//     and its forms, لكن, and داود; the print's "السموات" as the simple text's "السماوات"; after
//     up to three of the particles و ف ب ك ل أ;
//   - the vocative "يا" (and "ويا") is joined to the word after it, so "يا أيها" and "ياأيها"
//     are one.
// A full stop is a blank; runs of blanks are one blank, and the ends are trimmed.
#include <QString>

namespace Quran {

QString SearchForm(const QString &text);

// The letters of a verse that its common and its Othmani spellings share: the search form without
// its alefs, hamzas, yehs, waws, teh marbutas and blanks, each run of one letter kept once. The
// maintainers' comparison of a verse's search form with its vowelled text compares these, so it
// stops at a verse whose words differ, not at every spelling the two texts write differently.
QString SpellingKey(const QString &text);

} // namespace Quran
