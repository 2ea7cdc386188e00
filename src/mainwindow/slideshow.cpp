/*
 * Cycles through row indices, 0, 1, 2, 0 for three rows, and restarts at 0 when the table shrinks
 * past the current place.
 */
#include "mainwindow/slideshow.h"

namespace MainWindow {

void Slideshow::setRowCount(int rows)
{
    rows_ = qMax(0, rows);
    if (current_ >= rows_)
        current_ = 0;
}

int Slideshow::step()
{
    if (rows_ <= 0)
        return -1;
    const int shown = current_;
    current_ = current_ + 1 >= rows_ ? 0 : current_ + 1;
    return shown;
}

} // namespace MainWindow
