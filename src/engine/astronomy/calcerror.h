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
    explicit CalcError(int code)
        : std::runtime_error(CalcErrorDescription(code).toStdString()), m_code(code) {}
    int code() const noexcept { return m_code; }
    QString description() const { return CalcErrorDescription(m_code); }

private:
    int m_code;
};

} // namespace Common
