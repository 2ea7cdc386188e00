#pragma once
// The reader's page pictures: where a verse stands on its page, which verse a click falls on,
// the two marks of the current verse (a red tint of its letters or inverted rectangles), how far
// the picture scrolls to show a verse and how the picture follows a long verse while it is
// recited. A page is 15 text lines of 60 pixels; text runs right to left between x = 0 and 510.
#include <QImage>
#include <QList>
#include <QRect>
#include <QString>

namespace Quran {

constexpr int PageLineHeight = 60;
constexpr int PageLines = 15;
constexpr int PageTextRight = 510;
constexpr int PageVisibleHeight = 300; // the part of the page the reader shows at once
constexpr int PageScrollMax = 600;

// A verse's place on its page (a `QuranIndex` row).
struct VersePlace {
    int ID = 0;
    int PageNo = 0;
    int SoraNo = 0;
    int AyaNo = 0;
    int FirstLine = 0, LastLine = 0;
    int FirstX = 0, LastX = 0;
};

// The rectangles of a verse on its page, one per line, right and bottom edges excluded: a verse
// on one line spans LastX to FirstX; on several lines, 0 to FirstX on its first line, the whole
// line between, LastX to 510 on its last.
QList<QRect> VerseRects(int firstLine, int lastLine, int firstX, int lastX);

// The verse a click at (x, y) of the page belongs to: the first of the rows (in the order given)
// that covers the click's line and holds its x; -1 when none does.
int HitTest(const QList<VersePlace> &rows, int x, int y);

// The page line of a click's y (1 at the top).
inline int LineOfY(int y) { return y / PageLineHeight + 1; }

// Marks the verse on a copy of the page: every pixel of the verse's rectangles gets its red part
// raised to at least 0xC0 (ORed), or, with blue background, is inverted.
QImage MarkVerse(const QImage &page, int firstLine, int lastLine, int firstX, int lastX, bool blueBackground);

// Where the page view scrolls to show the verse: its first line at the top when it ends below
// the visible part or begins above it (never past the last position), else where it is.
int ScrollFor(int current, int firstLine, int lastLine, int max = PageScrollMax);

// The picture's top inside its frame while a long verse is recited, at `percent` of its sound:
// its first line at the top for the first half, half its lines further from 50 %, all of them
// at 100 %.
int FollowerTop(int ayaLines, int ayaFirstLine, int percent);

// The tafsir box as a page of its own, its lines CR LF ended; paragraphs at the box's line ends.
QByteArray TafsirPage(const QString &text, bool rightToLeft);

} // namespace Quran
