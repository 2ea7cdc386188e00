/*
 * Turns playing position and stored volume into whole numbers for the controls. The two progress
 * functions check for a zero length before dividing, and halves go to the even neighbour: 3 of 8
 * is 37.5, shown as 38.
 */
#include "mainwindow/progressbar.h"

#include "core/helpers/dates.h"
#include "platform/numbers/numbers.h"

namespace MainWindow {

std::optional<int> ProgressPercent(float position, float length)
{
    if (length == 0.0f)
        return std::nullopt;
    const float percent = position / length * 100.0f;
    return static_cast<int>(Common::RoundHalfEven(static_cast<double>(percent)));
}

int ProgressFill(float position, float length, int fullWidth)
{
    if (length == 0.0f)
        return 0;
    return static_cast<int>(Common::RoundHalfEven(static_cast<double>(position / length * float(fullWidth))));
}

int SliderFromStored(const QString &stored, double masterPercent)
{
    QString text = stored;
    // Trailing NUL characters must go first, as trimmed() removes white space only.
    while (!text.isEmpty() && (text.back() == QChar(0) || text.back().isSpace()))
        text.chop(1);
    const double value = Common::Val(text.trimmed());
    // A stored 99 with the master line at 50 per cent gives 12.5, so 12. Exactly 25 is kept, and a
    // fraction in a kept value is cut off.
    if (value > 25)
        return static_cast<int>(Common::RoundHalfEven(masterPercent / 4.0));
    return static_cast<int>(value);
}

} // namespace MainWindow
