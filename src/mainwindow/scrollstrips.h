#pragma once
// The scrolling strips and their texts: the main window's ticker and the about box's credits.
#include <QString>
#include <QStringList>

namespace MainWindow {

// A strip of text moving up through a panel (twips): each step takes it 15 twips up; once its
// bottom has left the panel's top it starts again from the panel's bottom edge.
struct ScrollStrip {
    int top = 0;
    int height = 0;
    int panelHeight = 0;
    void step(int twips = 15);
};

// A text with CR LF line ends as a label shows it, with LF line ends. A label keeps a carriage
// return as a character of the line: at the end of a right-to-left line it takes room that the
// wrapping did not count, and pushes the line's first letters out past the left edge.
QString LabelLines(QString text);

// The ticker's texts (caption Arabic, tag English).
QString TickerArabic();
QString TickerEnglish();
// The about box's credits, 41 lines each, lines joined by CR LF; the sites are given.
QString CreditsArabic(const QStringList &sites);
QString CreditsEnglish(const QStringList &sites);
// The ten credited sites (content supplied with the program).
const QStringList &CreditedSites();

} // namespace MainWindow
