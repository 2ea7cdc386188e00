#pragma once
// Window geometry of the program is given in twips; 15 twips make a pixel. A computed value
// becomes an integer by rounding half to even.
#include "platform/numbers/numbers.h"

#include <QRect>

namespace Platform {

constexpr int TwipsPerPixel = 15;

inline int twipsToPixels(double twips) { return Common::ClampInt32(twips / TwipsPerPixel); }

inline QRect twipsRect(double left, double top, double width, double height)
{
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

} // namespace Platform
