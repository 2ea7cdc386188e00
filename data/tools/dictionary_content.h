#pragma once
// The word tables of the dictionary, made from the two FreeDict sources: Arabic-English and
// English-Arabic. Both are read as pairs of an Arabic word and an English word; the pairs of both
// sources are merged, each English word becomes one entry holding all its Arabic words, and the
// entries are ordered so that an Arabic word's usual meaning comes before its rarer ones.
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

// The Arabic word as the dictionary stores its own words: alef with hamza above or below (and
// wasla) as the plain alef, no vowel marks, shadda, tanween or tatweel, single blanks.
QString PlainArabic(const QString &text);

// The same word without the definite article, when it carries one ("الكتاب" -> "كتاب");
// empty for words that only begin with those letters.
QString WithoutArticle(const QString &text);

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
// (whatever its case). The order of the rows is the order of an Arabic word's meanings.
QList<Row> Merge(const QList<Entry> &arabicEnglish, const QList<Entry> &englishArabic);

// Writes the rows into the stories database's ArabicWords and EnglishWords (each Arabic row
// linked to its English row and back) with the indexes the dictionary's look-ups use. An error
// text, empty when done.
QString Write(QSqlDatabase db, const QList<Row> &rows);

} // namespace DictionaryContent
