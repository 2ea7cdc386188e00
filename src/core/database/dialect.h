#pragma once
// The statements of the program are written in the classic desktop-database dialect: dates
// between "#" marks, "SELECT TOP n", [bracketed names] and IIf(). This layer turns them into
// SQLite's own forms just before a statement runs; everything else passes unchanged.
#include <QString>

namespace DataBase::Dialect {

// The statement in SQLite's dialect. Text inside string literals is never changed, except that
// a literal holding nothing but a date in the program's "yyyy/mm/dd[ HH:mm[:ss]]" form becomes
// the stored ISO form, as "#...#" literals do (the second database mode writes dates between
// apostrophes).
QString translate(const QString &sql);
// The same, but a statement that cannot be translated (IIf nested deeper than MaxIIfNesting)
// gives an empty text and the reason in *error.
QString translate(const QString &sql, QString *error);
inline constexpr int MaxIIfNesting = 64;

// A date literal's text ("2024/05/01 08:30:00", "5/1/2024") in the stored ISO form
// ("2024-05-01 08:30:00"; without a time "2024-05-01"). Empty when it is no date.
QString isoDate(const QString &text);

} // namespace DataBase::Dialect
