#pragma once
// The Quran's reading text beside its source: the print's tanween marks, the shadda's place and
// the check of every verse's vowel marks; and the standard-spelling text the search form is made of.
#include <QHash>
#include <QString>

// The common tanween for the print's open tanween: U+0657 fathatan, U+065E dammatan, U+0656
// kasratan.
char16_t openTanween(char16_t u);

// A shadda moved before the vowel or tanween written on the same letter (Unicode's canonical
// order, which the composed form brings, puts the vowel first).
QString shaddaFirst(const QString &text);

// Where the vowel marks (U+064B to U+0652) of the reading text differ from those of its Othmani
// source, letter by letter, after this mapping of the source: the open tanween as the common one,
// a vowel followed by the small meem (U+06E2, U+06ED) as the tanween of that vowel, the Othmani
// sukun (U+06E1) as sukun, a small yeh (U+06E6) that carries a vowel as a yeh, the fatha of a hamza on the line dropped where the hamza and the alef
// after it become the alef with madda, and each letter's shadda first. Empty when they agree.
QString vowelMismatch(const QString &othmani, const QString &read);

// The standard-spelling text of every verse (key sura * 1000 + verse) from the quran-validator
// package's data; the tool stops when it cannot be read or does not hold 6236 verses.
QHash<int, QString> readSimpleText(const QString &modules);
