#include "mainwindow/mainload.h"

#include "core/common.h"
#include "core/log.h"
#include "core/msgbox.h"

#include <exception>
#include "core/ui/formhelpers.h"

namespace MainLoad {

Sequence::Sequence()
{
    const auto status = [this](int n, const char *text) {
        steps_.append({n, QString::fromUtf8(text), false, {}});
    };
    const auto logged = [this](int n, const char *text) {
        steps_.append({n, QString::fromUtf8(text), true, {}});
    };
    const auto silent = [this](int n) { steps_.append({n, QString(), false, {}}); };

    silent(2);
    steps_.last().run = [] { Common::ProgramReady = false; return true; };
    silent(3);                                  // operating system and identity
    silent(4);                                  // machine name, mailslot prefix
    logged(5, "Copy Font");
    status(6, "Init Vars");
    steps_.last().run = [] {
        Common::Upgrading = false;
        Common::HourglassTop = 0;
        Common::NoCityPrompts = true;
        return true;
    };
    silent(7);                                  // version and path in the settings store
    silent(8);                                  // iqama delays
    logged(9, "Islamic Events");
    steps_.last().run = [] { Common::Closing = false; return true; };
    silent(10);                                 // the picture folder
    logged(10, "Open Mixer");
    status(11, "Read Registry");
    status(12, "Show Main Form");
    status(12, "Hide Main Form");
    status(13, "Connect DB");
    silent(14);                                 // caption by database mode
    status(15, "read INI");
    logged(15, "Set Volume");
    status(16, "Load Setup Form");
    silent(17);                                 // help link
    silent(18);                                 // version in the caption
    status(19, "Check Language");
    status(19, "Load City Setup Form");
    status(20, "Read Pictures");
    status(21, "read database");
    status(22, "Direct SMS 1");
    status(23, "Missing Files");
    status(24, "Player");
    status(25, "Setup Ticker");
    status(26, "Check GMT");
    status(27, "Load SMS/Email");
    status(28, "Check Subscribe Emaillist");
    status(29, "Check Setup");
    status(29, "check TIPs");
    silent(30);
    steps_.last().run = [] { Common::NoCityPrompts = false; return true; };
    logged(31, "Randomize");
    for (int n = 32; n <= 34; ++n)
        silent(n);
    status(35, "Set Language");
    status(36, "Get Media Files");
    status(37, "Setup Speech Driver");
    for (int n = 38; n <= 41; ++n)
        silent(n);
    status(42, "Get Soras");
    status(43, "Start Timers");
    status(44, "Check AthanStartup");
    silent(45);
    status(46, "Place Systray");
    for (int n = 47; n <= 54; ++n)
        silent(n);
    silent(55);
    steps_.last().run = [] { Common::ProgramReady = true; return true; };
    silent(56);                                 // the opening sound announces "Bismillah" itself
    silent(57);
    steps_.last().run = [] { Common::RestartHideTimer(); return true; };
    silent(58);                                 // early pop-up request
    silent(59);                                 // early translation request
}

void Sequence::setAction(const QString &status, std::function<bool()> fn)
{
    for (Step &s : steps_)
        if (s.status == status) {
            s.run = std::move(fn);
            return;
        }
}

void Sequence::setAction(int number, std::function<bool()> fn)
{
    for (Step &s : steps_)
        if (s.number == number && s.status.isEmpty()) {
            s.run = std::move(fn);
            return;
        }
    for (Step &s : steps_)
        if (s.number == number) {
            s.run = std::move(fn);
            return;
        }
}

void Sequence::appendAction(int number, std::function<bool()> fn)
{
    for (Step &s : steps_)
        if (s.number == number && s.status.isEmpty()) {
            auto before = std::move(s.run);
            s.run = [before = std::move(before), fn = std::move(fn)] {
                if (before && !before())
                    return false;
                return fn();
            };
            return;
        }
}

bool Sequence::run()
{
    for (const Step &s : steps_) {
        if (!s.status.isEmpty()) {
            if (s.logOnly) {
                if (Common::LoggingOn)
                    Common::WriteLog(s.status);
            } else {
                Common::ShowStatus(s.status);
            }
        }
        if (!s.run)
            continue;
        bool ok = false;
        QString failure;
        try {
            ok = s.run();
        } catch (const std::exception &e) {
            failure = QString::fromUtf8(e.what());
        } catch (...) {
            failure = QStringLiteral("Start-up failed at step %1").arg(s.number);
        }
        if (s.number > LastFatalStep) {
            // from the Randomize step on a failing step costs only itself: the program is
            // already able to serve, so the step is logged and the start goes on
            if (!ok && Common::LoggingOn)
                Common::WriteLog(QStringLiteral("Step %1 failed%2").arg(s.number).arg(
                    failure.isEmpty() ? QString() : QStringLiteral(": ") + failure));
            continue;
        }
        if (!ok) {
            // an unexpected failure before that leaves a program that cannot serve: say why and
            // end it
            if (!failure.isEmpty())
                Common::ShowMsgBox(failure, 0, QString());
            Common::Closing = true;
            return false;
        }
    }
    return true;
}

} // namespace MainLoad
