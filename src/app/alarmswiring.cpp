#include "app/alarmswiring.h"

#include "app/messagingwiring.h"
#include "core/common.h"
#include "core/log.h"
#include "core/msgbox.h"
#include "core/seam.h"
#include "platform/system/locale.h"
#include "scheduler/schedulerio.h"
#include "messaging/notifier.h"
#include "settings/services.h"
#include "settings/setupmodel.h"

#include <QApplication>
#include <QDir>
#include <QProcess>

namespace App {

void ProgramMemoActions::showBalloon(const QString &title, const QString &body)
{
    if (SchedulerDisplay *d = display ? display() : nullptr)
        d->openBalloon(QStringLiteral("Notes"), title, body);
}

void ProgramMemoActions::beep() { QApplication::beep(); }

bool ProgramMemoActions::startProgram(const QString &program, const QStringList &arguments)
{
    // started on its own, in the user's home folder, and not waited for
    return QProcess::startDetached(program, arguments, QDir::homePath());
}

void ProgramMemoActions::readQuran()
{
    try {
        settings_.chkReadQuran.setValue(1);
    } catch (const Settings::InvalidValue &) {}
}

void ProgramMemoActions::powerOff(std::function<void(bool accepted, const QString &why)> done)
{
    log(QStringLiteral("Memo shutdown: power-off asked of the system"));
    exWindows::EnableShutdownPrivilege(
        [done = std::move(done)]() mutable { exWindows::RequestPowerOff(std::move(done)); });
}

void ProgramMemoActions::endProgram()
{
    Common::RequiredSeam(program, "memo actions", "program state", "given").Closing = true;
}

bool ProgramMemoActions::cityPromptsRunning() const
{
    return Common::RequiredSeam(program, "memo actions", "program state", "given").NoCityPrompts;
}

void ProgramMemoActions::log(const QString &text) { Common::WriteLog(text); }

void ProgramMemoActions::actionFailed(const QString &text)
{
    // raised inside the scheduler's minute pass, where a box is a note that does not wait
    Common::ShowMsgBox(text, 48, arabic() ? QStringLiteral("التذكير") : QStringLiteral("Memo"));
}

bool ProgramMemoActions::arabic() const { return settings_.OpArabic.Value() != 0; }

QString LiveRecitationHost::txtAzkar() const { return settings_.txtAzkar.Text(); }
QString LiveRecitationHost::txtRemind() const { return settings_.txtRemind.Text(); }
QString LiveRecitationHost::txtBaloon() const { return settings_.txtBaloon.Text(); }
bool LiveRecitationHost::chkQuran() const { return settings_.chkQuran.Value() == 1; }
QStringList LiveRecitationHost::QuranList() const { return settings_.QuranList.items(); }
void LiveRecitationHost::selectQuranListItem(int index)
{
    try {
        settings_.QuranList.setListIndex(index);
    } catch (const Settings::InvalidValue &) {}
}
bool LiveRecitationHost::ReadQuranRandom() const { return player_.ReadQuranRandom; }
bool LiveRecitationHost::takeQuranOptionChanged()
{
    const bool changed = player_.QuranOptionChanged;
    player_.QuranOptionChanged = false;
    return changed;
}
void LiveRecitationHost::switchReadQuranOff()
{
    try {
        if (settings_.chkReadQuran.Value() != 0)
            settings_.chkReadQuran.setValue(0);
    } catch (const Settings::InvalidValue &) {}
}
bool LiveRecitationHost::PlayStopped() const { return player_.PlayStopped; }
void LiveRecitationHost::setPlayStopped(bool on) { player_.PlayStopped = on; }
bool LiveRecitationHost::ProgramReady() const
{
    return Common::RequiredSeam(program, "recitation", "program state", "given").ProgramReady;
}
bool LiveRecitationHost::UpdatesWindowOpen() const
{
    return Common::RequiredSeam(program, "recitation", "program state", "given").UpdatesWindowOpen;
}

void HandOverToNotifier(Outbox::Store &, Messaging::Notifier *notifier)
{
    // the rows stay in the outbox until the notifier has sent them, so a message the program
    // ends with is sent after the next start
    if (notifier)
        notifier->TakeOutbox();
}

} // namespace App
