#pragma once
// The picture show's order through the Pictures table.
#include <QtGlobal>

namespace MainWindow {

// The show's place in the Pictures table: each tick shows the current row and moves on; after
// the last row the first comes again. It keeps its place while paused or in the tray.
class Slideshow {
public:
    void setRowCount(int rows);
    int rowCount() const { return rows_; }
    // The row to show at this tick (-1 for an empty table); the place moves on.
    int step();
    int current() const { return current_; }

private:
    int rows_ = 0;
    int current_ = 0;
};

} // namespace MainWindow
