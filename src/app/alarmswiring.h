#pragma once
// What the memo scheduler and the recitation between the prayers do and read in the running
// program: balloons on the main window, programs started without a shell, the power-off through
// logind, the live settings and the program-wide player flags.
#include "core/database/outbox.h"
#include "core/playerstate.h"
#include "core/programstate.h"
#include "scheduler/memos.h"
#include "scheduler/recitation.h"

#include <functional>

class SchedulerDisplay;
namespace Settings {
class SetupModel;
}

namespace Messaging {
class Notifier;
}

namespace App {

class ProgramMemoActions final : public MemoActions {
public:
    // settings: the live settings (the language, the continuous-reading box).
    explicit ProgramMemoActions(Settings::SetupModel &settings) : settings_(settings) {}
    // The display the balloons open on (the main window's, once it is wired).
    std::function<SchedulerDisplay *()> display;
    // The program's state, given when the scheduler is wired.
    Common::ProgramState *program = nullptr;

    void showBalloon(const QString &title, const QString &body) override;
    void beep() override;
    bool startProgram(const QString &program, const QStringList &arguments) override;
    void readQuran() override;
    void powerOff(std::function<void(bool accepted, const QString &why)> done) override;
    void endProgram() override;
    bool cityPromptsRunning() const override;
    void log(const QString &text) override;
    void actionFailed(const QString &text) override;
    bool arabic() const override;

private:
    Settings::SetupModel &settings_;
};

class LiveRecitationHost final : public RecitationHost {
public:
    // settings: the live settings; player: the program's player state (continuous reading, the
    // cut-short flag).
    LiveRecitationHost(Settings::SetupModel &settings, Common::PlayerState &player)
        : settings_(settings), player_(player)
    {}
    QString txtAzkar() const override;
    QString txtRemind() const override;
    QString txtBaloon() const override;
    bool chkQuran() const override;
    QStringList QuranList() const override;
    void selectQuranListItem(int index) override;
    bool ReadQuranRandom() const override;
    bool takeQuranOptionChanged() override;
    void switchReadQuranOff() override;
    bool PlayStopped() const override;
    void setPlayStopped(bool on) override;
    bool ProgramReady() const override;
    bool UpdatesWindowOpen() const override;
    // The program's state, given when the scheduler is wired.
    const Common::ProgramState *program = nullptr;

private:
    Settings::SetupModel &settings_;
    Common::PlayerState &player_;
};

// The notifier (loaded for the whole run) takes the SMS and e-mail the memos left in the outbox
// into its queues; each stays in the outbox until it is sent. Without the notifier (null) they wait.
void HandOverToNotifier(Outbox::Store &outbox, Messaging::Notifier *notifier);

} // namespace App
