/*
 * Holds the program's start as a fixed table of steps and runs them in order. The constructor
 * fills the table and gives a few steps work that only sets flags; setAction and appendAction
 * attach the rest before run is called. run announces each step, does its work and decides by the
 * step's number whether a failure ends the start or is only logged. The ProgramState is shared by
 * reference and must outlive the sequence.
 */
#include "mainwindow/mainload.h"

#include "core/busy.h"
#include "core/common.h"
#include "core/programstate.h"
#include "core/log.h"
#include "core/msgbox.h"
#include "core/uistate.h"

#include <exception>
#include <stdexcept>
#include <string>

namespace MainLoad {

Sequence::Sequence(Common::ProgramState &state) : state_(state)
{
    // the table stands in the order of the names, so that a step is found by its name's position
    const auto add = [this](StepId id, int n, const char *text, bool logOnly) {
        // at and step use the StepId as an index, so a row out of place would run or change the
        // wrong step. Adding a name means adding its row at the same position.
        if (static_cast<int>(id) != steps_.size())
            throw std::logic_error("MainLoad: step table out of the order of StepId");
        steps_.append({id, n, text ? QString::fromUtf8(text) : QString(), logOnly, {}});
    };
    // Three kinds of row: status shows its text to the user, logged writes it to the log only,
    // silent announces nothing.
    const auto status = [&add](StepId id, int n, const char *text) { add(id, n, text, false); };
    const auto logged = [&add](StepId id, int n, const char *text) { add(id, n, text, true); };
    const auto silent = [&add](StepId id, int n) { add(id, n, nullptr, false); };
    using S = StepId;

    silent(S::ProgramNotReady, 2);
    // last() is the row just added, so an action must be set before the next row is appended.
    steps_.last().run = [&state] {
        state.ProgramReady = false;
        return true;
    };
    silent(S::OperatingSystem, 3); // operating system and identity
    silent(S::MachineName, 4);     // machine name, mailslot prefix
    logged(S::CopyFont, 5, "Copy Font");
    status(S::InitVars, 6, "Init Vars");
    steps_.last().run = [&state] {
        state.Upgrading = false;
        Common::HourglassTop = 0;
        // Stays set until the CityPrompts step clears it, so it covers all steps in between.
        state.NoCityPrompts = true;
        return true;
    };
    silent(S::VersionAndPath, 7); // version and path in the settings store
    silent(S::IqamaDelays, 8);    // iqama delays
    logged(S::IslamicEvents, 9, "Islamic Events");
    steps_.last().run = [&state] {
        state.Closing = false;
        return true;
    };
    silent(S::PictureFolder, 10); // the picture folder
    // Numbers may repeat, as 10 does here; they serve messages and the LastFatalStep test, while a
    // step is identified by its StepId.
    logged(S::OpenMixer, 10, "Open Mixer");
    status(S::ReadRegistry, 11, "Read Registry");
    status(S::ShowMainForm, 12, "Show Main Form");
    status(S::HideMainForm, 12, "Hide Main Form");
    status(S::ConnectDB, 13, "Connect DB");
    silent(S::DatabaseCaption, 14); // caption by database mode
    status(S::ReadIni, 15, "read INI");
    logged(S::SetVolume, 15, "Set Volume");
    status(S::LoadSetupForm, 16, "Load Setup Form");
    silent(S::HelpLink, 17);       // help link
    silent(S::VersionCaption, 18); // version in the caption
    status(S::CheckLanguage, 19, "Check Language");
    status(S::LoadCitySetupForm, 19, "Load City Setup Form");
    status(S::ReadPictures, 20, "Read Pictures");
    status(S::ReadDatabase, 21, "read database");
    status(S::DirectSms, 22, "Direct SMS 1");
    status(S::MissingFiles, 23, "Missing Files");
    status(S::Player, 24, "Player");
    status(S::SetupTicker, 25, "Setup Ticker");
    status(S::CheckGmt, 26, "Check GMT");
    status(S::LoadSmsEmail, 27, "Load SMS/Email");
    status(S::CheckSubscribeEmaillist, 28, "Check Subscribe Emaillist");
    status(S::CheckSetup, 29, "Check Setup");
    status(S::CheckTips, 29, "check TIPs");
    silent(S::CityPrompts, 30);
    steps_.last().run = [&state] {
        state.NoCityPrompts = false;
        return true;
    };
    logged(S::Randomize, 31, "Randomize");
    silent(S::RunCounters, 32);
    silent(S::QuranDatabase, 33);
    silent(S::SummerTimeTip, 34);
    status(S::SetLanguage, 35, "Set Language");
    status(S::GetMediaFiles, 36, "Get Media Files");
    status(S::SetupSpeechDriver, 37, "Setup Speech Driver");
    silent(S::FixShortcuts, 38);
    silent(S::OSVersion, 39);
    silent(S::UserFonts, 40);
    silent(S::FirstTips, 41);
    status(S::GetSoras, 42, "Get Soras");
    status(S::StartTimers, 43, "Start Timers");
    status(S::CheckAthanStartup, 44, "Check AthanStartup");
    silent(S::ClockTimers, 45);
    status(S::PlaceSystray, 46, "Place Systray");
    silent(S::Azkar, 47);
    silent(S::EnglishButtons, 48);
    silent(S::CallerId, 49);
    silent(S::Indicators, 50);
    silent(S::Certificate, 51);
    silent(S::Mailslot, 52);
    silent(S::BrowserMenu, 53);
    silent(S::CodePages, 54);
    silent(S::ProgramReady, 55);
    steps_.last().run = [&state] {
        // Set this late so that the flag, cleared by the first step, stays false during the steps
        // before.
        state.ProgramReady = true;
        return true;
    };
    silent(S::Bismillah, 56); // the opening sound announces "Bismillah" itself
    silent(S::RestartHideTimer, 57);
    steps_.last().run = [] {
        Common::RestartHideTimer();
        return true;
    };
    silent(S::PopUpRequest, 58); // early pop-up request
    silent(S::WordRequest, 59);  // early translation request
}

Step &Sequence::at(StepId id) { return steps_[static_cast<int>(id)]; }

const Step &Sequence::step(StepId id) const { return steps_.at(static_cast<int>(id)); }

// Gives work to a step that has none. A second call, or one for a step the constructor already
// filled, throws instead of silently replacing the work.
void Sequence::setAction(StepId id, std::function<bool()> fn)
{
    Step &s = at(id);
    if (s.run)
        throw std::logic_error("MainLoad: step " + std::to_string(s.number) + " " + s.status.toStdString()
                               + " already has its work; add to it with appendAction");
    s.run = std::move(fn);
}

void Sequence::appendAction(StepId id, std::function<bool()> fn)
{
    Step &s = at(id);
    auto before = std::move(s.run);
    // The old work moves into the new function and runs first; if it returns false, the added work
    // is skipped and the step fails. A step without earlier work simply gets fn.
    s.run = [before = std::move(before), fn = std::move(fn)] {
        if (before && !before())
            return false;
        return fn();
    };
}

bool Sequence::run()
{
    for (const Step &s : steps_) {
        if (!s.status.isEmpty()) {
            if (s.logOnly) {
                Common::WriteLog(s.status);
            } else {
                Common::ShowStatus(s.status);
            }
        }
        // A step without work counts as passed; its text has already been announced.
        if (!s.run)
            continue;
        // Stays false when the work throws, so an exception and a returned false are both
        // failures; only the exception leaves a text in failure.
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
            if (!ok)
                Common::WriteLog(QStringLiteral("Step %1 failed%2")
                                     .arg(s.number)
                                     .arg(failure.isEmpty() ? QString() : QStringLiteral(": ") + failure));
            continue;
        }
        if (!ok) {
            // an unexpected failure before that leaves a program that cannot serve: say why and
            // end it
            if (!failure.isEmpty())
                Common::ShowMsgBox(failure, 0, QString());
            // Tells the rest of the program, through the shared state, that it is ending; the
            // caller sees it as false.
            state_.Closing = true;
            return false;
        }
    }
    // Reached even if steps after LastFatalStep failed, so true means that the start was not
    // broken off.
    return true;
}

} // namespace MainLoad
