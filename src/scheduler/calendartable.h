#pragma once
// The fixed-times table `Calendar` of the main database, read through a Qt SQL connection.
#include "scheduler/schedulerio.h"

#include <QString>

class SqlCalendarTable final : public CalendarTable {
public:
    // connectionName: an open QSqlDatabase connection holding the table.
    explicit SqlCalendarTable(QString connectionName) : connection_(std::move(connectionName)) {}
    QList<Row> rows(qint32 country, int month, int day, bool &ok) override;

private:
    QString connection_;
};
