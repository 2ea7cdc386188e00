#pragma once
// The built-in standard values of every country: calculation method, daylight saving and the
// standard offset from GMT. A country that has not been given its own values yet takes them from
// here on the first load of one of its cities, and the city window's standard button applies them.
#include <QString>
#include <QStringList>

#include <optional>

namespace CitySetup {

// The 250 rows "Name,method,1,summer,gmt" each followed by a tab and blanks.
const QStringList &StandardCountryRows();

struct StandardCountry {
    QString name;
    QString methodField; // as written in the row
    QString summerField; // "1" daylight saving on
    QString gmtField;
};

// The row whose first field, trimmed, equals the caption exactly (case counts; the caption
// itself is not trimmed, so " Jordan" matches nothing). A country known by another name today
// (Russia, Czechia, Serbia, Myanmar, Kazakhstan) finds the row of its old name.
std::optional<StandardCountry> FindStandardCountry(const QString &caption);

} // namespace CitySetup
