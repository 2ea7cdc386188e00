#pragma once
// Window geometry of the program is given in twips; 15 twips make a pixel. A computed value
// becomes an integer by rounding half to even.
#include <QRect>
#include <cmath>

namespace Platform {

constexpr int TwipsPerPixel = 15;

inline int twipsToPixels(double twips)
{
    return static_cast<int>(std::nearbyint(twips / TwipsPerPixel)); // default mode: half to even
}

inline QRect twipsRect(double left, double top, double width, double height)
{
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

} // namespace Platform
