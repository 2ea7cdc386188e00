#pragma once
// The tables of the program's databases in SQLite's own terms: real integer keys, TEXT for
// long texts (so "06" stays "06"), dates as ISO text, Booleans as 0 / 1. The schema level of
// each file is kept in its user_version as well as in the per-user store.
#include <QString>
#include <QStringList>

namespace DataBase {
class Connection;
}

namespace DataBase::Schema {

// Level of the main database after the upgrade (the value of "FixDBTables").
inline constexpr int MainLevel = 11;
// Level of the content databases this program knows.
inline constexpr int ContentLevel = 1;

enum class Kind { Main, QuranText, HolyQuran, QuranPIC, Hadeeth, Stories };

// The tables a database of that kind is shipped with. For the main database: the tables before
// the upgrade (the shipped location tables, fixed times, pictures and the import table).
QStringList baseTables(Kind kind);

// Creates the base tables in an empty database and marks its level (main: 0, content:
// ContentLevel). All or nothing.
bool create(Connection &cn, Kind kind);

// The main database's upgrade to MainLevel. Every step is skipped when its column or table is
// there already; the level is written into the file only when every step succeeded. Rows are
// never dropped. False when a step failed (the whole upgrade is then undone).
// `shippedContent` names the installed location database: a file seeded from an earlier one gets
// the current clocks where the user has not set them (countries without a standard offset, cities
// still as they were shipped: their zone's offset and meridian and their own summer rule; countries
// whose clock still holds the values an earlier content gave it, summer rules whose end an earlier
// content recorded as the last summer day, Greenwich's meridian on the side of a place west of
// it; the content's Arabic name on a city still without one, so a name the user typed stays).
// Without
// it (or when it cannot be read) that step is left out.
bool upgradeMain(Connection &cn, const QString &shippedContent = {});
// The user dictionary of the stories database.
bool upgradeStories(Connection &cn);
// The dictionary's word tables of a stories database seeded by an earlier content (its table
// ArabicParts without the words as written beside the folded form the look-up finds; that content
// kept the Arabic words without their hamzas): they are taken whole from the installed one
// (shippedStories) when that one keeps them; the user's own words, the stories and the verbs stay.
// A stories database without ArabicParts is not the shipped content's and is left alone. All or
// nothing; true when nothing was to be done.
bool refreshDictionaryWords(Connection &cn, const QString &shippedStories);
// The columns the books database gained.
bool upgradeHadeeth(Connection &cn);

// Indexes the look-ups rely on (city lists by country, verses by sura); idempotent.
bool createIndexes(Connection &cn, Kind kind);

} // namespace DataBase::Schema
