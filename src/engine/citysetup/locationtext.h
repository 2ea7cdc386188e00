#pragma once
// The location text of a city: "39:49:0E,21:26:0N,45:0E" (longitude, latitude, reference
// meridian), stored enciphered in Cities.Location.
#include <QString>

namespace CitySetup {

struct LocationBoxes {
    QString loDeg, loMin, loSec;
    int loSide = -1; // 0 East, 1 West, -1 no selection
    QString laDeg, laMin, laSec;
    int laSide = -1; // 0 North, 1 South
    QString refDeg, refMin;
    int refSide = -1; // 0 East, 1 West
};

// The plain text from the boxes as they stand; a side other than index 0 writes "W" / "S".
QString BuildLocationText(const LocationBoxes &b);

// Reads a plain text into the boxes. Nothing at all changes unless the text has three
// non-empty fields; then every side is set, and the numbers only where their parts are there
// (degrees and minutes without seconds put "0" into the seconds). False when nothing was read.
bool ParseLocationText(const QString &plain, LocationBoxes &b);

// Reads a plain text that gives the whole place: longitude, latitude and reference meridian,
// each with its numbers in range and one of its two side letters. Anything less (a text
// deciphered with another key, a damaged or partial one) is no place: false, and the boxes are
// left alone, so a caller never goes on with another city's coordinates or with zeros.
bool ReadLocationText(const QString &plain, LocationBoxes &b);

} // namespace CitySetup
