#pragma once
// The word tables of the dictionary, made from the two FreeDict sources: Arabic-English and
// English-Arabic. Both are read as pairs of an Arabic word and an English word; the pairs of both
// sources are merged, each English word becomes one entry holding all its Arabic words, and the
// entries are ordered so that an Arabic word's usual meaning comes before its rarer ones.
#include <QHash>
#include <QList>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace DictionaryContent {

// One entry of a dictd source: its head word and its senses, as written.
struct Entry {
    QString head;
    QStringList senses;
};

// The Arabic word as the dictionary finds its words (the look-up's own folding, Library::PlainTerm:
// no marks, the hamza forms and seats plain, the teh marbuta a heh, the alef maqsura a yeh), single
// blanks.
QString PlainArabic(const QString &text);

// The Arabic word as the dictionary shows it: as its source writes it, hamzas kept, without vowel
// marks, shadda, tanween or tatweel, single blanks.
QString ShownArabic(const QString &text);

// The same word, as shown, without the definite article, when it carries one ("الكتاب" ->
// "كتاب"); empty for words that only begin with those letters.
QString WithoutArticle(const QString &text);

// An English word list in order of use (the most common first): lower-case words, and the words
// it only knows with a capital (names), each by its lower-case form, with their places.
struct Frequencies {
    QHash<QString, int> common, names;
};

// True when the English word is no translation of the Arabic one but its sound written in the
// other script ("بيت" -> "Bett", "Pince" -> "بينس"): both reduce to the same consonants.
bool IsTransliteration(const QString &arabic, const QString &english);

// True when the English word is a plural or a verb form of another word in the list.
bool IsInflected(const QString &english, const QSet<QString> &lowerWords);

// One English word with its Arabic words, the usual ones first.
struct Row {
    QString english;
    QStringList arabic;
};

// The merged table: duplicates and transliterations dropped, one row for every English word
// (whatever its case), its Arabic words as their sources write them. The order of the rows is the
// order of an Arabic word's meanings: first a meaning the English-Arabic source gives for the word
// too, the most common English word first (by frequency), names and rare words after.
QList<Row> Merge(const QList<Entry> &arabicEnglish, const QList<Entry> &englishArabic,
                 const Frequencies &frequency = {});

// Writes the rows into the stories database's ArabicWords and EnglishWords (each Arabic row
// linked to its English row and back) with the indexes the dictionary's look-ups use. An error
// text, empty when done.
QString Write(QSqlDatabase db, const QList<Row> &rows);

} // namespace DictionaryContent
