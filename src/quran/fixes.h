#pragma once
// The maintainer's tools of the search window: the corrections recorded per verse (table Fixes),
// their export as lines of the built-in correction list, the scans that walk the Quran for verses
// to review, and the export of every sura as a numbered page. Opened only with the maintainer's
// access word, a setting that is empty (tools off) unless the maintainer sets it.
#include "quran/qurantext.h"

#include <QString>

#include <functional>
#include <optional>

namespace Quran {

// The panel opens when the environment's "Qorvi" holds exactly the access word; an empty access
// word never opens it.
bool AccessGranted(const QString &accessWord, const QByteArray &environmentValue, bool environmentSet);

class Fixes {
public:
    explicit Fixes(QuranText &quran) : quran_(quran) {}

    // The recorded correction of a verse (its FixedAia); none when there is not exactly one row.
    std::optional<QString> Fixed(int sura, int verse);
    // Records the corrected text (stored = the verse as the whole-sura text holds it); one row
    // per verse. False with the reason when it cannot be saved.
    bool Record(int sura, int verse, const QString &stored, const QString &fixed, QString *why = nullptr);
    // Deletes the verse's row; nothing when there is none.
    bool Delete(int sura, int verse, QString *why = nullptr);
    bool HasRow(int sura, int verse);
    // "Case n : xStr="sura,verse,text"" per row, in stored order, CR LF.
    QString ExportText(QString *why = nullptr);
    bool Export(const QString &path, QString *why = nullptr);

    // The search form of a verse (Quran.Aia); none when the verse has no single row.
    std::optional<QString> SearchForm(int sura, int verse);

private:
    QuranText &quran_;
};

// A sura number typed for a scan: 1 or more; none for text that is not a whole number.
std::optional<int> ScanStart(const QString &typed);

// What a scan visits: every verse from the first sura to 114, verses 1 to the sura's count.
// visit returns false to stop. Suras above 114 visit nothing.
void ForEachVerse(int firstSura, const std::function<int(int)> &verseCount, const std::function<bool(int, int)> &visit);

// The comparison scan's test: the verse deserves review when the letters of its search form do
// not match those of its vowelled text (SpellingKey: the search form is made from the common
// spelling, the vowelled text from the Othmani print).
bool FormsDiffer(const QString &searchForm, const QString &verseText);
// The word scan's test: the typed word, trimmed, in the verse's search form (binary).
bool HoldsWord(const QString &verseText, const QString &word);

// Writes every sura's page as folder/N.html (N = 1 .. 114), replacing older numbered pages;
// stops at the first page that cannot be written and says which.
bool ExportAllSuras(QuranText &quran, const QString &folder, QString *why = nullptr,
                    const std::function<void(int)> &progress = {});

} // namespace Quran
