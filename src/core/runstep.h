#pragma once
// Handlers made of steps that must each run even when an earlier one failed.
#include "core/log.h"

#include <QString>

#include <exception>

namespace Common {

// Runs one step; a failure is swallowed so that the next step still runs. When `who` names the
// caller, what failed goes to the debug log as "who: what"; a step of no interest is run with
// nullptr and leaves no line.
template <typename F>
void RunStep(const char *who, F &&step)
{
    try {
        step();
    } catch (const std::exception &e) {
        if (who)
            WriteLog(QString::fromLatin1(who) + QStringLiteral(": ") + QString::fromUtf8(e.what()));
    } catch (...) {
        // a failure that is no std::exception carries no text to log; the next step still runs
    }
}

// Runs one step; on a failure the caller's own report runs instead, and the next step still runs.
template <typename F, typename R>
void RunStepOr(F &&step, R &&onFailure)
{
    try {
        step();
    } catch (...) {
        onFailure();
    }
}

} // namespace Common
