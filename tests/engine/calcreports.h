#pragma once
// Keeps what the engine reports instead of showing it; installed for the life of the object.
#include "engine/astronomy/calcerror.h"

#include <QList>
#include <QString>

struct CalcReports final : Common::CalcErrorReport {
    struct Entry {
        QString operation;
        QString text;
        int style;
    };
    QList<Entry> entries;

    CalcReports() { Common::setCalcErrorReport(this); }
    ~CalcReports() override { Common::setCalcErrorReport(nullptr); }
    void report(const QString &operation, const QString &text, int style) override
    {
        entries.append({operation, text, style});
    }
};
