#include "mainwindow/slotlistener.h"

#include "core/programstate.h"
#include "platform/devices/mailslot.h"
#include "platform/system/userstore.h"

#include <QSocketNotifier>

#include <exception>

namespace {

MailslotClass &lanSlot()
{
    // the one listening slot of the process, reached from the listener's free functions
    static MailslotClass slot;
    return slot;
}

const QString kOwnSlot = QStringLiteral("QorviDozade");
const QString kStarterSlot = QStringLiteral("QorviStarter");

} // namespace

SlotListener::SlotListener(Automation::ProgramLink &program, Common::ProgramState &state)
    : mSlotTimer(QStringLiteral("mSlotTimer")), program_(program), state_(state)
{
    mSlotTimer.setInterval(750);
    mSlotTimer.onTick = [this] { mSlotTimer_Timer(); };
}

SlotListener::~SlotListener() { Close(); }

QString SlotListener::MakeSlotPrefix() { return QLatin1Char('$') + lanSlot().pcName() + QLatin1Char('$'); }

bool SlotListener::SlotWanted()
{
    return Platform::GetSetting(Platform::AppName, QStringLiteral("Settings"), QStringLiteral("RequestSlot"),
                                QStringLiteral("1"))
               .trimmed()
        != QLatin1String("0");
}

bool SlotListener::Open()
{
    if (state_.SlotPrefix.isEmpty())
        state_.SlotPrefix = MakeSlotPrefix();
    const bool open = SlotWanted() && lanSlot().openMailSlot(kOwnSlot);
    mSlotTimer.setEnabled(open);
    watch(open);
    return open;
}

void SlotListener::Close()
{
    // an enabled reader means the slot was opened
    watch(false);
    if (mSlotTimer.isEnabled())
        lanSlot().closeMailSlot();
    mSlotTimer.setEnabled(false);
}

void SlotListener::watch(bool on)
{
    arrival_.reset();
    mSlotTimer.setHeld(on);
    if (!on)
        return;
    arrival_ = std::make_unique<QSocketNotifier>(lanSlot().Handle(), QSocketNotifier::Read);
    QObject::connect(arrival_.get(), &QSocketNotifier::activated, [this] {
        // the tick reads; until then the socket stays readable and need not be watched
        arrival_->setEnabled(false);
        mSlotTimer.setHeld(false);
    });
}

void SlotListener::mSlotTimer_Timer()
{
    MailslotClass &slot = lanSlot();
    QString message;
    try {
        while (slot.ReadMessage(message)) {
            if (!message.startsWith(state_.SlotPrefix) || state_.SlotPrefix.isEmpty())
                continue;
            serve(message.mid(state_.SlotPrefix.size()));
        }
    } catch (const std::exception &) {
        // a failed command ends the tick; what still waits is read at the next one
    }
    // a command that ended the program's listening (its unload) has already let the socket go
    if (arrival_ && slot.isOpen()) {
        mSlotTimer.setHeld(true);
        arrival_->setEnabled(true); // what still waits wakes the reader again at once
    }
}

void SlotListener::serve(const QString &command)
{
    if (command.startsWith(QLatin1String("Translate:"))) {
        program_.DictionarySearch(command.mid(10));
    } else if (command.startsWith(QLatin1String("PopUp:"))) {
        program_.OpenApp();
    } else if (command.startsWith(QLatin1String("isRun:"))) {
        lanSlot().SendMessage(state_.SlotPrefix + QStringLiteral("UAC1"), QStringLiteral("*"), kStarterSlot);
    } else if (command.startsWith(QLatin1String("LocalTimes:"))) {
        lanSlot().SendMessage(Automation::LocalTimesText(program_), QStringLiteral("*"), kStarterSlot);
    }
}
