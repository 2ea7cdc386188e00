#pragma once
// The sura table (verse counts and names of the 114 suras) and the list of commentary books,
// filled once at start-up after the databases are open, and kept with them (Databases::soras).
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>

namespace DataBase {
class Databases;
}

namespace Common {

struct SoraTables {
    std::array<int16_t, 114> SoraAyatCount{};
    std::array<QString, 114> SoraNameList;
    QStringList HadithBooks;

    // The verses of sura 1..114; 0 for any other number.
    int verseCount(int sura) const { return sura >= 1 && sura <= 114 ? SoraAyatCount[size_t(sura - 1)] : 0; }
};

// Fills db.soras from the whole Quran (or, without it, the page pictures) and the books of the
// open databases. nameShown: how a stored name of the whole Quran is shown (the program gives the
// transliteration of the English interface); without it the name stays as stored.
void LoadSoraTables(DataBase::Databases &db, const std::function<QString(const QString &)> &nameShown = {});

} // namespace Common
