#pragma once
// Security: the program's own reversible text cipher for stored fields (the location text of
// the Cities rows, the machine identifier). It only keeps the stored text from casual reading:
// a ten-byte pad derived from a key text is XORed over the characters' ANSI codes and the
// result written as upper-case hexadecimal pairs.
#include <QString>

#include <array>
#include <cstdint>

namespace Security {

QString EncryptString(const QString &plain, const QString &key);
QString DecryptString(const QString &cipher, const QString &key);

// The key text every writer and reader of Cities.Location passes. A setting of the
// installation (per-user store, "Settings" "LocationKey"); its default is the value the
// shipped city tables were written with, so an absent setting reads them.
QString LocationKey();
inline const QString DefaultLocationKey = QStringLiteral("Qv7#Dz2k");

// The steps below are used by the two calls above; they are open for tests.
using KeyState = std::array<int16_t, 10>; // the pad one call carries from start to end
KeyState InitKey(const QString &key);     // the key state of a key text
void DecodePair(const QString &pair, const KeyState &pad, QString &plain);
bool IsOdd(int16_t value);
int16_t RotateRight8(int16_t value); // 0..255 rotated right by one bit in 8 bits
// The built-in starting values of the key state (the pad of an empty key).
extern const uint8_t BuiltInTable[10];

} // namespace Security
