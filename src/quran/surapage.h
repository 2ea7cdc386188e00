#pragma once
// The sura page: one of the two HTML templates of the Quran-text database filled with a sura's
// name, number, verse count and whole text, a found verse marked in red with an anchor before it;
// written to Quran.html in the program folder with the templates' pictures in index_files.
// Every text from the database is escaped before it goes into the page; the marks are added
// after escaping, so stored text never becomes markup.
#include "quran/qurantext.h"

#include <QString>

namespace Quran {

inline const QString JustifiedDir = QStringLiteral(
    "dir=rtl style='text-align:justify;text-justify:kashida;text-kashida:0%;direction:rtl;unicode-bidi:embed'");

// True for a picture name that may become a file name in index_files: one plain name, no folder,
// no "..", no control characters.
bool PlainFileName(const QString &name);

// The page from a template. first and last count characters of the whole-sura text without its
// "{س}" signs (as the verse cut gives them); the verse is marked when 1 <= first < last.
QString BuildSuraPage(const QString &templ, const SuraRow &row, qint32 first, qint32 last, bool justify);

struct SuraPageResult {
    bool ok = false;
    QString error;               // what failed, for the "View Sora" report
    QString file;                // the page written
    QString anchor;              // "#FoundAia" when a verse is marked
    QStringList skippedPictures; // picture rows whose names were refused or could not be written
};

// Writes folder/Quran.html for the sura (and the pictures into folder/index_files).
SuraPageResult ViewSora(QuranText &quran, int sura, qint32 first, qint32 last, bool justify, const QString &folder);

} // namespace Quran
