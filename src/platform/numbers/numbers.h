#pragma once

// The program's one way of turning texts into numbers and numbers into whole numbers. Two
// readings of a text's leading number exist on purpose, and strict reading besides:
//   Val        the classic reading of a text that may hold anything (a cell, a reply, a verse
//              caption): blanks, tabs and line feeds are skipped wherever they stand ("1 2"
//              gives 12), "&H" / "&O" give hexadecimal / octal, an exponent with E or D is read.
//   BoxNumber  a number typed into a box or kept in a setting: blanks and tabs before it are
//              skipped, then a sign, digits and one point up to the first other character (a
//              blank inside ends it: "1 2" gives 1); no exponent, no radix prefix.
//   StrictNumber / IsNumeric / CInt: the whole text must be a number (blanks around it allowed).
// Whole numbers are rounded to the nearest, an exact half to the even neighbour.

#include <QString>

#include <cstdint>

namespace Common {

enum class NumberReading {
    Classic, // Val
    Box,     // BoxNumber
};

// The number a text begins with, read as `how` says; "." is always the decimal point; 0 when
// the text does not begin with a number.
double LeadingNumber(const QString &text, NumberReading how);
inline double Val(const QString &text) { return LeadingNumber(text, NumberReading::Classic); }
inline double BoxNumber(const QString &text) { return LeadingNumber(text, NumberReading::Box); }

// The whole text (blanks around it allowed) as a finite number; false when it is none.
bool StrictNumber(const QString &text, double &out);
bool IsNumeric(const QString &text);
// The classic whole-number conversion of a text: a strict number, halves to even, 16-bit;
// false when the text is no number or the value does not fit.
bool CInt(const QString &text, std::int16_t &out);

// To the nearest whole number, an exact half to the even neighbour (2.5 gives 2, 3.5 gives 4).
double RoundHalfEven(double value);
// Rounded half to even into a 16-bit / 32-bit integer; false for a value that does not fit
// (or is no number), leaving `out` unchanged.
bool ToInt16(double value, std::int16_t &out);
bool ToInt32(double value, std::int32_t &out);
// Rounded half to even, held at the type's bounds; a value that is no number gives the lower
// bound.
std::int16_t ClampInt16(double value);
std::int32_t ClampInt32(double value);

} // namespace Common
