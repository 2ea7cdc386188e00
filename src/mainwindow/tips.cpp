/*
 * Splits a text into a list of tips and picks the one to show next. A TipRotation takes its first
 * pick from the caller's random number; later picks walk the list in order and wrap to the start.
 */
#include "mainwindow/tips.h"

#include "core/helpers/dates.h"
#include "platform/numbers/numbers.h"

namespace MainWindow {

QStringList ParseTips(const QString &text)
{
    QStringList tips;
    const qsizetype n = text.size();
    qsizetype i = 0;
    const auto take = [&tips](const QString &field) {
        const QString t = field.trimmed();
        if (!t.isEmpty())
            tips << t;
    };
    while (i < n) {
        // blanks before a field do not stop it being quoted
        qsizetype j = i;
        while (j < n && (text[j] == u' ' || text[j] == u'\t'))
            ++j;
        QString field;
        if (j < n && text[j] == u'"') {
            const qsizetype close = text.indexOf(u'"', j + 1);
            // A quote that is never closed takes the rest of the text, line ends included.
            const qsizetype end = close < 0 ? n : close;
            field = text.mid(j + 1, end - j - 1);
            i = close < 0 ? n : close + 1;
            // what follows the closing quote up to the delimiter belongs to no field
            while (i < n && text[i] != u',' && text[i] != u'\n' && text[i] != u'\r')
                ++i;
        } else {
            qsizetype k = i;
            while (k < n && text[k] != u',' && text[k] != u'\n' && text[k] != u'\r')
                ++k;
            field = text.mid(i, k - i);
            i = k;
        }
        take(field);
        // CR LF counts as one line end: step onto the LF, which the next step passes.
        if (i < n && text[i] == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        if (i < n)
            ++i;
    }
    return tips;
}

int RandomTipIndex(double random01, int count)
{
    // With 4 tips, 0.625 gives 2.5 and so 2; 0.9 gives 3.6, rounds to 4 and is pulled back to 3.
    const int index = static_cast<int>(Common::RoundHalfEven(random01 * count));
    return index >= count ? count - 1 : index;
}

int TipRotation::next(double random01)
{
    if (tips_.isEmpty())
        return -1;
    int index;
    if (randomPending)
        index = RandomTipIndex(random01, int(tips_.size()));
    else
        index = selected + 1 >= tips_.size() ? 0 : selected + 1;
    selected = index;
    randomPending = false;
    return index;
}

} // namespace MainWindow
