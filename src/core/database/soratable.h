#pragma once
// The sura table (verse counts and names of the 114 suras) and the list of commentary books,
// filled once at start-up after the databases are open.
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>

namespace DataBase {
class Databases;
}

namespace Common {

inline std::array<int16_t, 114> SoraAyatCount{};
inline std::array<QString, 114> SoraNameList;
inline QStringList HadithBooks;

// How a stored sura name is shown: the text helpers install the transliteration of the English
// interface here; without it the name stays as stored.
void setSoraNameTransform(std::function<QString(const QString &)> transform);

// From the whole Quran (or, without it, the page pictures) and the books of the open databases.
void LoadSoraTables(DataBase::Databases &db);

} // namespace Common
