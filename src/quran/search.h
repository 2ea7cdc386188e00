#pragma once
// The verse search: six ways of matching a typed text against the search form of every verse
// (column Aia), over the whole Quran or one sura; each hit listed with its vowelled verse cut out
// of the whole-sura text, the hits counted and the typed text's occurrences counted. Also the
// results file and the printed page's lines.
#include "quran/qurantext.h"

#include <QList>
#include <QString>

namespace Quran {

// The most words one search matches one by one ("All Words", "Any Word") and the longest text
// searched (the longest verse is shorter): a text beyond them (a pasted page) is refused with a
// word to the user rather than run as a statement SQLite refuses.
inline constexpr int MaxSearchWords = 100;
inline constexpr int MaxSearchLength = 2000;

enum class SearchMode { Normal = 0, Exact = 1, AllWords = 2, AnyWord = 3, StartWord = 4, EndWord = 5 };

// The six captions in list order, in the interface language.
QStringList SearchModeCaptions(bool arabic);

struct SearchEntry {
    QString text;   // " ( " + sura name + " - " + verse + " ) - " + verse text
    qint32 key = 0; // sura * 1000 + verse
};

struct SearchResult {
    QList<SearchEntry> entries;
    qint32 occurrences = 0;
    bool failed = false;  // the statement could not run
    bool tooLong = false; // beyond MaxSearchWords or MaxSearchLength: nothing was searched
    QString error;
    qint32 verses() const { return static_cast<qint32>(entries.size()); }
    // The maintainer panel's caption of the counts.
    QString countCaption() const;
};

// The condition and its values, as the statement binds them: one "Aia LIKE ?" (or "Aia = ?")
// per pattern. Outside text never becomes part of the statement.
struct SearchCondition {
    QString sql;
    QStringList values;
};
SearchCondition BuildCondition(const QString &text, SearchMode mode);

// Occurrences of needle in haystack, binary, the next search one character after each hit.
qint32 CountOccurrences(const QString &haystack, const QString &needle);

// One entry's text as the result list shows it.
QString EntryText(const QString &suraName, int verse, const QString &verseText);

// Brings the stored search forms (column Aia) to the current folding when a verse still holds a
// letter the folding takes away (a search form written by an earlier version of the program in a
// program folder seeded before): every verse's form is folded again, in one transaction. Nothing
// is written when every form is current. False with the reason when the rewrite failed (the
// stored forms are then as they were).
bool RefoldSearchText(QuranText &quran, QString *why = nullptr);

// Runs one search of the typed text in its search form (SearchForm). sura > 0 limits it to that
// sura (the range box unchecked).
SearchResult SearchQuran(QuranText &quran, const QString &text, SearchMode mode, int sura = 0);

// The results file: the typed text, the counts, a rule and one numbered line per entry, CR LF.
QString SearchFileText(const QString &typed, const SearchResult &result);
// Writes it whole (a failed write keeps the old file); false with the reason on failure.
bool WriteSearchFile(const QString &path, const QString &typed, const SearchResult &result, QString *why = nullptr);

// The printed page: each line with its font size in points.
struct PrintLine {
    QString text;
    int pointSize = 12;
};
QList<PrintLine> PrintLines(const QString &typed, const QList<SearchEntry> &entries);

} // namespace Quran
