#pragma once
// The Quran's reading text beside its source: the print's tanween marks, the shadda's place and
// the check of every verse's vowel marks; and the standard-spelling text the search form is made of.
#include <QHash>
#include <QString>
#include <QStringList>

// The common tanween for the print's open tanween: U+0657 fathatan, U+065E dammatan, U+0656
// kasratan.
char16_t openTanween(char16_t u);

// A shadda moved before the vowel or tanween written on the same letter (Unicode's canonical
// order, which the composed form brings, puts the vowel first).
QString shaddaFirst(const QString &text);

// Where the vowel marks (U+064B to U+0652) of the reading text differ from those of its Othmani
// source, letter by letter, after this mapping of the source: the open tanween as the common one,
// a vowel followed by the small meem (U+06E2, U+06ED) as the tanween of that vowel, the Othmani
// sukun (U+06E1) as sukun, a small yeh (U+06E6) that carries a vowel as a yeh, the fatha of a hamza on the line dropped
// where the hamza and the alef after it become the alef with madda, and each letter's shadda first. Empty when they
// agree.
QString vowelMismatch(const QString &othmani, const QString &read);

// The words of a text for the word-for-word comparison with another edition: its tokens that
// hold a letter (a pause sign written apart is no word).
QStringList textWords(const QString &text);

// A word as both scripts agree on it: its letters without marks, small letters, tatweel, alefs
// and hamzas, the hamza's seat as the letter it sits on ("ؤ" a waw, "ئ" and "ى" a yeh). Two
// editions of one verse differ in these only where one of them splits or joins words.
QString wordKey(const QString &word);

// Our words of a verse cut as the edition cuts the same letters: two of ours written as one of its
// words are joined, one of ours holding two of its words is split after the first. Empty, with
// the first difference in why, when the words differ beyond that.
QStringList cutAsEdition(const QStringList &ours, const QStringList &edition, QString *why);

// The Othmani spelling of a hamza without a seat (written on a tatweel, "تَسۡـَٔلُواْ") as the
// seat everyday spelling gives it, still in the Othmani script: after a particle (ب ف و ل ك, the
// article, the vocative) the seat of a word's first hamza (alef), in a word the stronger of its
// own vowel and the letter's before it (kasra a yeh seat, damma a waw, fatha an alef), on the line
// after a long alef or waw; a hamza with fatha on an alef before a long alef is the alef with
// madda ("الْآنَ"). A small waw carried on a tatweel is a waw, a dagger alef carrying a hamza an
// alef with hamza, a yeh or waw with a hamza mark the hamza on that seat ("تِلْقَائِ").
QString seatHamzas(const QString &othmani);

// The standard-spelling text of every verse (key sura * 1000 + verse) from the quran-validator
// package's data; the tool stops when it cannot be read or does not hold 6236 verses.
QHash<int, QString> readSimpleText(const QString &modules);
// The same edition's vowelled text (Tanzil's Othmani script), for the word-for-word comparison.
QHash<int, QString> readEditionText(const QString &modules);
