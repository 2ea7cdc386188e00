/*
 * Works out where a verse lies on a page picture, marks it there, finds scroll positions and
 * builds the HTML page for the tafsir text. VerseRects turns a verse's lines and x bounds into
 * rectangles, which MarkVerse paints; HitTest applies the same bounds the other way, from a point
 * to a verse. The functions keep no state between calls.
 */
#include "quran/readerpage.h"

#include <algorithm>

namespace Quran {

QList<QRect> VerseRects(int firstLine, int lastLine, int firstX, int lastX)
{
    QList<QRect> out;
    for (int i = firstLine; i <= lastLine; ++i) {
        int x1 = 0, x2 = PageTextRight;
        if (firstLine == lastLine) {
            x1 = lastX;
            x2 = firstX;
        } else if (i == firstLine) {
            x2 = firstX;
        } else if (i == lastLine) {
            x1 = lastX;
        }
        if (x2 < x1)
            continue;
        out << QRect(QPoint(x1, (i - 1) * PageLineHeight), QPoint(x2, i * PageLineHeight - 1));
    }
    return out;
}

int HitTest(const QList<VersePlace> &rows, int x, int y)
{
    const int line = LineOfY(y);
    for (int i = 0; i < rows.size(); ++i) {
        const VersePlace &r = rows[i];
        if (line < r.FirstLine || line > r.LastLine)
            continue;
        bool hit;
        if (r.FirstLine == r.LastLine)
            hit = r.LastX <= x && x <= r.FirstX;
        else if (line == r.FirstLine)
            hit = x <= r.FirstX;
        else if (line == r.LastLine)
            hit = x >= r.LastX;
        else
            hit = true;
        if (hit)
            return i;
    }
    return -1;
}

QImage MarkVerse(const QImage &page, int firstLine, int lastLine, int firstX, int lastX, bool blueBackground)
{
    // one copy out and one picture back: the page is never touched pixel by pixel on screen
    QImage img = page.convertToFormat(QImage::Format_RGB32);
    const QRect bounds = img.rect();
    for (const QRect &wanted : VerseRects(firstLine, lastLine, firstX, lastX)) {
        // the inverted rectangles leave out their right and bottom edges, as the tint does not
        const QRect r = (blueBackground ? wanted.adjusted(0, 0, -1, 0) : wanted).intersected(bounds);
        for (int y = r.top(); y <= r.bottom(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
            // ORing turns black into 0xC00000 and leaves white as it is; inverting swaps the two.
            for (int x = r.left(); x <= r.right(); ++x)
                line[x] = blueBackground ? (~line[x] & 0x00FFFFFFu) | 0xFF000000u : line[x] | 0x00C00000u;
        }
    }
    return img;
}

int ScrollFor(int current, int firstLine, int lastLine, int max)
{
    if (lastLine * PageLineHeight > current + PageVisibleHeight || (firstLine - 1) * PageLineHeight < current)
        return std::min((firstLine - 1) * PageLineHeight, max);
    return current;
}

int FollowerTop(int ayaLines, int ayaFirstLine, int percent)
{
    return -60 * ((ayaLines * (percent / 50)) / 2 + ayaFirstLine - 1);
}

QByteArray TafsirPage(const QString &text, bool rightToLeft)
{
    // UTF-8: the tafsir's marks have no form in the old Arabic code page
    QString body = text.toHtmlEscaped();
    // Escaping has to come first, or these tags would be escaped with the text.
    body.replace(QStringLiteral("\r\n"), QStringLiteral("</p><p>"));
    const QString page =
        QStringLiteral("<html><head>\r\n")
        + QStringLiteral(
            "<META http-equiv=Content-Type content=text1/html; charset=utf-8></head><body bgcolor=#FEF4EB ")
        + (rightToLeft ? QStringLiteral("dir=rtl") : QString())
        + QStringLiteral("><font name=Tahoma color=blue size=4><p>\r\n") + body
        + QStringLiteral("\r\n</p></font></body></html>\r\n");
    return page.toUtf8();
}

} // namespace Quran
