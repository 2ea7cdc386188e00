// The main window's clock: the one-second clock text and date line, the two-second scheduler
// loop with its once-a-minute block, and the rotating status line.
#include "core/helpers/bidi.h"
#include "scheduler/mainscheduler.h"

#include "core/common.h"
#include "core/msgbox.h"
#include "core/runstep.h"
#include "core/seam.h"
#include "core/seam.h"
#include "platform/numbers/numbers.h"
#include "engine/astronomy/cityparams.h"
#include "engine/astronomy/summertime.h"
#include "platform/system/clock.h"
#include "platform/system/userstore.h"
#include "scheduler/dates.h"

namespace {
// Both the colour of the idle lamp and the test for it: Timer1_Timer compares the lamp's colour
// with this value to see whether it is lit.
constexpr quint32 LampGrey = 0xE0E0E0;

// A failed step of the scheduler loop is reported by the loop's name; the next step still runs.
template <typename Fn>
void timer1Step(Fn &&fn)
{
    Common::RunStepOr(fn, [] { Common::ShowMsgBox(QStringLiteral("Timer1"), 0, QString()); });
}

} // namespace

// Only sets up intervals and handlers; nothing ticks until StartTimers enables the timers.
MainScheduler::MainScheduler(SchedulerSetup &setup, CurrentCity &city, SchedulerSound &sound, CalendarTable *calendar,
                             SchedulerDisplay *display)
    : setup_(setup), city_(city), sound_(sound), calendar_(calendar)
{
    setDisplay(display);
    Timer1.setInterval(2000);
    Timer2.setInterval(1000);
    Timer10.setInterval(2000);
    AllahAkbarTimer.setInterval(100);
    // The handlers capture this, so the scheduler must stay at its address for as long as the
    // timers can fire.
    Timer1.onTick = [this] { Timer1_Timer(); };
    Timer2.onTick = [this] { Timer2_Timer(); };
    Timer10.onTick = [this] { Timer10_Timer(); };
    AllahAkbarTimer.onTick = [this] { AllahAkbarTimer_Timer(); };
}

MainScheduler::~MainScheduler() = default;

const Common::ProgramState &MainScheduler::programState() const
{
    return Common::RequiredSeam(program_, "MainScheduler", "program state", "given");
}

// A null display selects the built-in one whose methods do nothing, so the other methods use
// display_ without a null test.
void MainScheduler::setDisplay(SchedulerDisplay *display) { display_ = display ? display : &fallbackDisplay_; }

SchedulerNeighbours &MainScheduler::neighbours() const
{
    return Common::RequiredSeam(neighbours_, "MainScheduler", "neighbours", "given");
}

// Can be called again after StopTimers, since it resets the loop's memory itself. The day's times
// should be loaded before: CheckAthanStartup reads them here, ahead of the first Timer1 tick, and
// without them settles on Isha.
void MainScheduler::StartTimers()
{
    ClockText = Platform::clock().now().toString(QStringLiteral("HH:mm:ss"));
    // An empty date line and minute match nothing, so the first Timer1 pass reads the times and
    // runs the minute block whatever the clock shows.
    LastDateLine.clear();
    LastMinute.clear();
    StatusStep = 0;
    LoadIqamaDelays();
    DoaaBalloonOpen = false;
    QuranCutOff = false;
    Timer1.setEnabled(true);
    CheckAthanStartup();
    Timer2.setEnabled(true);
    // Run at once so that the date line is there before the first Timer1 pass compares it.
    Timer2_Timer();
    Timer10.setEnabled(true);
    UpdateTimeLeft();
}

// Restores the saved positions of the three rotations. A missing entry counts as 0, and a number
// beyond 32 bits is brought into range instead of wrapping.
void MainScheduler::ReadRotationCounters()
{
    const auto counter = [](const char *key) {
        return Common::ClampInt32(Common::BoxNumber(Platform::GetSetting(
            Platform::AppName, QStringLiteral("Settings"), QString::fromLatin1(key), QStringLiteral("0"))));
    };
    AthanTurn = counter("Athan");
    AthanFajerTurn = counter("AthanFajer");
    QuranListIndex = counter("Quran");
}

void MainScheduler::StopTimers()
{
    Timer1.setEnabled(false);
    Timer2.setEnabled(false);
    Timer10.setEnabled(false);
    // A pop-up armed by CurState but not yet shown is dropped with it.
    AllahAkbarTimer.setEnabled(false);
}

void MainScheduler::Timer2_Timer()
{
    // a scheduler without the program's state is a wiring fault, not a tick that does nothing
    const bool closing = programState().Closing;
    try {
        // Closing is acted on here, within a second of being set, and ahead of any date or clock
        // work.
        if (closing) {
            display_->unloadMainWindow();
            return;
        }
        const QDateTime now = Platform::clock().now();
        // LastClockDate is written only after SetupDate has succeeded, so a failure is tried again
        // a second later. The clock text comes last: at midnight the new date line is in place
        // before the minute changes, and Timer1_Timer reads the new day's times before its minute
        // block.
        if (now.date() != LastClockDate) {
            SetupDate();
            LastClockDate = now.date();
        }
        ClockText = now.toString(QStringLiteral("HH:mm:ss"));
    } catch (...) {
        // the next second tries again
    }
}

void MainScheduler::Timer1_Timer()
{
    // no box raised by the pass may hold up the memos, the azkar or the athan after it
    const Common::NoteBoxes notes;
    // 1. the playing lamp
    timer1Step([this] {
        // Flag 0 stands for a file, flag 1 for the lecture stream.
        PlayingLamp = sound_.PlayingFlags(0) || sound_.PlayingFlags(1);
        if (LPLayBackColor == LampGrey && PlayingLamp) {
            // Yellow for the stream, green for Quran, red for any other sound (the bytes are blue,
            // green, red). The colour is picked only when the lamp leaves grey, so a change of
            // sound without a pause keeps the first colour.
            LPLayBackColor = sound_.PlayingFlags(1) ? 0xFFFF : sound_.QuranPlaying() ? 0xC000 : 0xC0;
            display_->showLamp(LPLayBackColor);
        }
        if (LPLayBackColor != LampGrey && !PlayingLamp) {
            LPLayBackColor = LampGrey;
            display_->showLamp(LPLayBackColor);
        }
    });
    // 2. a new date line: the day's times again and the occasion line
    timer1Step([this] {
        // The caption is copied after readDatabase, so a failed read is repeated at the next tick
        // and a caption replaced during the read counts as seen. It is copied before ShowOccasion,
        // so a failing occasion line does not cause the times to be read again.
        if (LastDateLine != lDate.Caption) {
            readDatabase();
            LastDateLine = lDate.Caption;
            neighbours().ShowOccasion();
        }
    });
    // 3. once per new minute
    if (ClockText.mid(3, 2) == LastMinute)
        return;
    // The mark goes in the pass that finds exactly 15 minutes. If no pass meets that minute,
    // CurState clears the mark at the next announcement.
    timer1Step([this] {
        const QDateTime now = Platform::clock().now();
        if (mStopChecked && LastStopTime.isValid()
            && Sched::ExactDateDiff(QStringLiteral("n"), LastStopTime, now) == 15)
            SetStopPlaying(false);
    });
    timer1Step([this] { SetIconByTime(); });
    timer1Step([this] {
        if (Sched::IsRamadan(Platform::clock().now().date())) {
            CheckSohour();
            CheckImsak();
        }
    });
    // Playing the athan can hold this step for minutes while Timer2 moves ClockText on. The minute
    // is therefore read afresh below: an athan from 12:05 to 12:08 stores "08", and the next block
    // runs at 12:09.
    timer1Step([this] { CheckAthan(); });
    // written only after the athan has ended, so that a tick inside it cannot repeat the minute
    LastMinute = ClockText.mid(3, 2);
    // The cut-off flag is cleared only after the athan step, so it still holds while CheckAthan
    // runs.
    timer1Step([this] {
        QuranCutOff = false;
        neighbours().CheckMemos();
    });
    timer1Step([this] {
        if (Common::BoxNumber(setup_.txtAzkar()) != 0)
            neighbours().PlayAzkar();
    });
    timer1Step([this] { CheckIqama(); });
}

// Icon 1 marks the unpreferred times, icon 2 the rest of the day. A needed label without a
// readable time throws before anything is changed, so the old icon stays and Timer1_Timer reports
// the step.
void MainScheduler::SetIconByTime()
{
    auto at = [this](int i) {
        const QTime t = Sched::ParseTimeText(lT[i].Caption);
        if (!t.isValid())
            throw Sched::TypeMismatch();
        // The date is a mere carrier, since TimeIN looks at the time of day alone.
        return QDateTime(QDate(1899, 12, 30), t);
    };
    const QDateTime now = Platform::clock().now();
    // Label 5 is Sunrise. Isha is not read, so its label may be empty without harm.
    const QDateTime fajer = at(0), sunrise = at(5), zuhr = at(1), asr = at(2), maghrib = at(3);
    // Three stretches, ends included: Fajer to half an hour after sunrise, the half hour before
    // Zuhr, and Asr to Maghrib. With sunrise at 05:40 the first ends at 06:10; with Zuhr at 12:00
    // the second starts at 11:30.
    const bool unpreferred = TimeIN(now, fajer, sunrise.addSecs(30 * 60)) || TimeIN(now, zuhr.addSecs(-30 * 60), zuhr)
        || TimeIN(now, asr, maghrib);
    IconNumber = unpreferred ? 1 : 2;
    TrayCall call;
    call.message = 1;
    call.icon = IconNumber;
    call.tip = CountdownText;
    call.title = display_->fCaption();
    call.text = CountdownText;
    call.balloonIcon = 2;
    call.flags = 2;
    call.timeoutMs = 5000;
    display_->setTrayIcon(call);
    display_->setWindowIcon(IconNumber);
}

// The caption doubles as the signal of a new day: when it differs from LastDateLine, Timer1_Timer
// reads the times and the occasion again. A change of language or date style alters it too and has
// the same effect.
void MainScheduler::SetupDate()
{
    const QDate today = Platform::clock().now().date();
    const bool arabic = setup_.OpArabic();
    std::int16_t hd = 0, hm = 0, hy = 0;
    Sched::GetHijriDate(today, hd, hm, hy);
    const QString hijri = QString::number(hd) + QLatin1Char(' ') + Sched::HijriMonthName(hm, arabic) + QLatin1Char(' ')
        + QString::number(hy);
    const QString gregorian = QString::number(today.day()) + QLatin1Char(' ')
        + Sched::GregorianMonthName(today.month(), arabic) + QLatin1Char(' ') + QString::number(today.year());
    // With both dates on, opHijri is not asked and the Gregorian date comes first.
    if (setup_.chkTwoDates() == 1)
        lDate.Caption = gregorian + QStringLiteral(" - ") + hijri;
    else
        lDate.Caption = setup_.opHijri() ? hijri : gregorian;
    lDate.Tag = lDate.Caption;
    // Takes back a colour left by ShowDateLineError.
    lDate.ForeColor = 0;
    display_->showDate(lDate);
}

// The text stays until SetupDate runs again, which Timer2_Timer does only on a change of date. Set
// outside the reading step, it counts as a new date line and triggers another read.
void MainScheduler::ShowDateLineError(const QString &caption, quint32 colour)
{
    lDate.Caption = caption;
    lDate.Tag = caption;
    lDate.ForeColor = colour;
    display_->showDate(lDate);
}

void MainScheduler::Timer10_Timer()
{
    try {
        // Blue again at each tick, because the summer time step turns the line red.
        CurSettings.ForeColor = 0xFF0000;
        // While the window is hidden or a sound plays, StatusStep stands still, so the rotation
        // later goes on where it left off.
        if (!display_->isVisible()) {
            display_->showStatus(CurSettings);
            return;
        }
        if (sound_.PlayerBusy()) {
            CurSettings.Caption.clear();
            display_->showStatus(CurSettings);
            return;
        }
        // Steps run 1, 2, 3, 0. As StartTimers sets 0, the first text shown is the city's name.
        StatusStep = StatusStep + 1 > 3 ? 0 : StatusStep + 1;
        const bool arabic = setup_.OpArabic();
        switch (StatusStep) {
        case 0:
            CurSettings.Caption = arabic ? QStringLiteral("حسب توقيت مدينة") : QStringLiteral("According to City");
            break;
        case 1:
            CurSettings.Caption = arabic ? city_.txtArabicCity() : city_.txtCity();
            break;
        case 2: {
            // The city is passed twice: as values to test, and as the store into which the test
            // writes the computed rule days. This display tick can therefore change the city's day
            // boxes.
            const bool summer = Common::IsSummerOn(city_.params(), city_, Platform::clock().now().date());
            if (summer) {
                CurSettings.ForeColor = 0x0000FF;
                CurSettings.Caption = arabic ? QStringLiteral("بالتوقيت الصيفي") : QStringLiteral("Using Summer Time");
            } else {
                CurSettings.Caption = arabic ? QStringLiteral("بالتوقيت الشتوي") : QStringLiteral("No DayLightSaving");
            }
            break;
        }
        default:
            // The value is isolated as left-to-right text so that its parts keep their order
            // inside the Arabic line.
            CurSettings.Caption =
                arabic ? QStringLiteral("القبلة = ") + Common::IsolateLtr(QiblaD) : QStringLiteral("Qibla = ") + QiblaD;
            break;
        }
        display_->showStatus(CurSettings);
    } catch (...) {
        // the next tick tries again
    }
}

// Fires once for each arming by CurState. While the program is closing no pop-up is opened, but
// the timer is still turned off.
void MainScheduler::AllahAkbarTimer_Timer()
{
    if (!programState().Closing)
        display_->showAthanPopup(setup_.chkOldAthan() != 0);
    AllahAkbarTimer.setEnabled(false);
}
