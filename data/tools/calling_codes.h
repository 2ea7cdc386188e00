#pragma once
// The international dialling codes of the countries, from the npm package countries-list
// (countries.min.json: ISO 3166 code -> { "phone": [codes] }).
#include <QHash>
#include <QString>

// ISO code -> the country's first calling code (a territory inside the North American plan
// keeps its four digits, 1787 for Puerto Rico: the caller ID shows such a code as 1). A country
// the package gives no code is absent. Ends the build when the package cannot be read.
QHash<QString, int> ReadCallingCodes(const QString &modules);
// The ISO code of a row of the standard country table that the places' list does not name
// ("Trinidad Tobago": TT); empty for a name without one ("Oceans").
QString IsoOfStandardName(const QString &name);
