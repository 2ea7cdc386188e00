#pragma once
// A numeric failure of the engine's helpers, carried to the caller with the classic run-time
// code: 5 argument outside a function's domain, 6 overflow, 9 index outside an array, 11 division
// by zero, 13 text that is not a number or a time. Helpers that have no handler of their own
// (ArcCos, ConvertZoneTime) throw it; the caller's handler decides what to show.
#include <QString>

#include <stdexcept>

namespace Common {

QString CalcErrorDescription(int code);

class CalcError : public std::runtime_error {
public:
    explicit CalcError(int code) : std::runtime_error(CalcErrorDescription(code).toStdString()), m_code(code) {}
    int code() const noexcept { return m_code; }
    QString description() const { return CalcErrorDescription(m_code); }

private:
    int m_code;
};

// Where a calculation reports a failure that it does not hand back to its caller: the report
// box of the operation, titled with its name ("Calc Times", "Calc Angle"), in the box style the
// operation uses (0 plain, 16 critical). The program installs the report at start-up; a failure
// with none installed throws std::logic_error, so that a forgotten report cannot pass a failure
// over unseen.
class CalcErrorReport {
public:
    virtual ~CalcErrorReport() = default;
    virtual void report(const QString &operation, const QString &text, int style) = 0;
};
void setCalcErrorReport(CalcErrorReport *report);
// The installed report, or nullptr.
CalcErrorReport *calcErrorReport();
void ReportCalcError(const QString &operation, const QString &text, int style);

// A read whose failures are another read's to report (the evening before, read again beside
// today): while the scope lives, a calculation failure is only noted here, and the program's
// report comes back when the scope ends, however it is left.
class QuietCalcErrors {
public:
    QuietCalcErrors();
    ~QuietCalcErrors();
    QuietCalcErrors(const QuietCalcErrors &) = delete;
    QuietCalcErrors &operator=(const QuietCalcErrors &) = delete;
    // Whether a calculation failed inside the scope so far.
    bool failed() const { return noted_.failed; }

private:
    struct Noted final : CalcErrorReport {
        bool failed = false;
        void report(const QString &, const QString &, int) override { failed = true; }
    } noted_;
    CalcErrorReport *previous_;
};

} // namespace Common
