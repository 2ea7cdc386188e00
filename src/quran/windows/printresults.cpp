/*
 * Draws prepared lines down the printer's pages from right to left, each in its own point size,
 * starting a new page when the next line would not fit.
 */
#include "quran/windows/printresults.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <QTextOption>

namespace Quran {

bool PrintResults(QPrinter &printer, const QList<PrintLine> &lines, QString *why)
{
    QPainter p;
    if (!p.begin(&printer)) {
        if (why)
            *why = QStringLiteral("The printer cannot be opened");
        return false;
    }
    // the printed text is Arabic: lines run and align from the right
    p.setLayoutDirection(Qt::RightToLeft);
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    QTextOption opt(Qt::AlignRight | Qt::AlignTop);
    opt.setTextDirection(Qt::RightToLeft);
    opt.setWrapMode(QTextOption::NoWrap);
    qreal y = 0;
    for (const PrintLine &l : lines) {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPointSize(l.pointSize);
        p.setFont(f);
        // Measured for the printer, because font heights in pixels depend on resolution: 12 points
        // is 200 pixels at 1200 dpi but 16 at 96.
        const qreal h = QFontMetricsF(f, &printer).lineSpacing();
        if (y + h > page.height()) {
            printer.newPage();
            y = 0;
        }
        p.drawText(QRectF(0, y, page.width(), h), l.text, opt);
        y += h;
    }
    return p.end();
}

} // namespace Quran
