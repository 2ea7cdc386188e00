#include "core/database/memotable.h"

#include <QRegularExpression>

namespace MemoTable {

QString CreateStatement()
{
    return QStringLiteral("CREATE TABLE Memos (mDate TEXT NOT NULL, Notify INTEGER NOT NULL, Sound INTEGER NOT NULL, "
                          "Done INTEGER NOT NULL, Note TEXT NOT NULL)");
}

QString DateText(int year, int month, int day, int hour, int minute)
{
    const QChar zero(u'0');
    return QStringLiteral("%1-%2-%3 %4:%5:00")
        .arg(year, 4, 10, zero)
        .arg(month, 2, 10, zero)
        .arg(day, 2, 10, zero)
        .arg(hour, 2, 10, zero)
        .arg(minute, 2, 10, zero);
}

QString DateText(const QDateTime &when)
{
    const QDate d = when.date();
    const QTime t = when.time();
    return DateText(d.year(), d.month(), d.day(), t.hour(), t.minute());
}

bool ReadDate(const QString &text, DateParts &out)
{
    static const QRegularExpression form(
        QStringLiteral(R"(^\s*(\d{1,4})[-/](\d{1,2})[-/](\d{1,2})(?:[ T](\d{1,2}):(\d{1,2})(?::(\d{1,2}))?)?\s*$)"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return false;
    DateParts p;
    p.year = m.captured(1).toInt();
    p.month = m.captured(2).toInt();
    p.day = m.captured(3).toInt();
    p.hour = m.captured(4).toInt();
    p.minute = m.captured(5).toInt();
    p.second = m.captured(6).toInt();
    if (p.month < 1 || p.month > 12 || p.day < 1 || p.day > 31 || p.hour > 23 || p.minute > 59 || p.second > 59)
        return false;
    out = p;
    return true;
}

} // namespace MemoTable
