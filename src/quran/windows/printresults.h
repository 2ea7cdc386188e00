#pragma once
// Printing the search results: the title at 18 points, then each result's reference line and its
// verse in pieces at 12 points, right to left, on the printer given (the system's default printer
// in the window; a PDF file in tests).
#include "quran/search.h"

class QPrinter;

namespace Quran {

// False with the reason when the printer cannot start a page.
bool PrintResults(QPrinter &printer, const QList<PrintLine> &lines, QString *why = nullptr);

} // namespace Quran
