/*
 * Looks up one country's fixed times for a calendar day; ok tells a finished query, even one
 * without rows, from a failed one.
 */
#include "scheduler/calendartable.h"

#include "core/msgbox.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

QList<CalendarTable::Row> SqlCalendarTable::rows(qint32 country, int month, int day, bool &ok)
{
    ok = false;
    QList<Row> out;
    // With false, Qt does not open a closed connection here; the lookup then ends without a
    // message and with ok still false.
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    if (!db.isOpen())
        return out;
    const QString sql = QStringLiteral("SELECT [T1], [t2], [t3], [T4], [T5], [Sunrise] FROM [Calendar] "
                                       "WHERE [Country]=? AND [Month]=? AND [Day]=?");
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql)) {
        Common::ShowMsgBox(q.lastError().text() + QStringLiteral("\r\n") + sql, 0, QStringLiteral("SQL Select"));
        return out;
    }
    q.addBindValue(country);
    q.addBindValue(month);
    q.addBindValue(day);
    if (!q.exec()) {
        Common::ShowMsgBox(q.lastError().text() + QStringLiteral("\r\n") + sql, 0, QStringLiteral("SQL Select"));
        return out;
    }
    while (q.next()) {
        Row r;
        // Cells keep the SELECT order, r[0] being T1 and r[5] Sunrise, and fixedTimesOfDay relies
        // on these positions.
        for (int i = 0; i < 6; ++i)
            r[i] = q.value(i);
        out.append(r);
    }
    ok = true;
    return out;
}
