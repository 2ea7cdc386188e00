#include "engine/astronomy/calcerror.h"

#include <stdexcept>

namespace Common {

namespace {
// the report box of a failed computation, installed by the wiring: the astronomy is free functions
CalcErrorReport *g_report = nullptr;
} // namespace

void setCalcErrorReport(CalcErrorReport *report) { g_report = report; }

CalcErrorReport *calcErrorReport() { return g_report; }

void ReportCalcError(const QString &operation, const QString &text, int style)
{
    if (!g_report)
        throw std::logic_error("no report is installed for the engine's calculation errors (" + operation.toStdString()
                               + ": " + text.toStdString() + ")");
    g_report->report(operation, text, style);
}

QuietCalcErrors::QuietCalcErrors() : previous_(g_report) { g_report = &noted_; }

QuietCalcErrors::~QuietCalcErrors() { g_report = previous_; }

} // namespace Common
