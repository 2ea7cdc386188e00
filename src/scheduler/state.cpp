// The running prayer period, the highlight, the message line and the countdown to the next
// prayer; the silent window after "Stop Playing".
#include "scheduler/mainscheduler.h"

#include "core/msgbox.h"
#include "platform/system/clock.h"
#include "scheduler/dates.h"

// States 0 to 4 are the prayers in the order of the day; 5 (Sohour) and 6 (Imsak) exist only as
// message texts for CurState. Any other number gives an empty string.
QString MainScheduler::StateName(int state, bool arabic)
{
    static const char *const english[] = {"Fajer Ruruz", "Zuhr Ruruz", "Asr Ruruz", "Maghrib Ruruz",
                                          "Isha Ruruz",  "Sohour",     "Imsak"};
    static const char16_t *const arabicNames[] = {u"صلاة الفجر",  u"صلاة الظهر", u"صلاة العصر", u"صلاة المغرب",
                                                  u"صلاة العشاء", u"السحور",     u"الامساك"};
    if (state < 0 || state > 6)
        return QString();
    return arabic ? QString::fromUtf16(arabicNames[state]) : QString::fromLatin1(english[state]);
}

// Shares 0 to 4 with StateName, but index 5 is Sunrise here and Sohour there, so the two tables
// cannot stand in for each other.
QString MainScheduler::PrayerName(int index, bool arabic)
{
    static const char *const english[] = {"Fajer", "Zuhr", "Asr", "Maghrib", "Isha", "Sunrise"};
    static const char16_t *const arabicNames[] = {u"الفجر", u"الظهر", u"العصر", u"المغرب", u"العشاء", u"الشروق"};
    if (index < 0 || index > 5)
        return QString();
    return arabic ? QString::fromUtf16(arabicNames[index]) : QString::fromLatin1(english[index]);
}

// The text not shown is kept in Tag, so the label carries both languages. The choice follows the
// language the window is shown in, not the OpArabic setting that UpdateTimeLeft goes by.
void MainScheduler::setCaptionByLanguage(Label &label, const QString &arabic, const QString &english)
{
    if (display_->windowLanguage() == QLatin1String("Arabic")) {
        label.Caption = arabic;
        label.Tag = english;
    } else {
        label.Caption = english;
        label.Tag = arabic;
    }
}

// With announce false only the highlight, the countdown and the plain name change;
// CheckAthanStartup uses this to restore the running period quietly. With announce true the full
// sentence is shown, the pop-up is armed and an expired stop mark is removed.
void MainScheduler::CurState(int state, bool announce)
{
    try {
        // Sohour and Imsak are not prayer periods, so they leave the highlight, CurrentState and
        // the countdown as they were.
        if (state < 5) {
            // Fajer stands apart at 240 twips; the others follow in steps of 480 from 1200, so Asr
            // (2) gives 1680 and Isha (4) gives 2640.
            Shape4Top = state == 0 ? 240 : 1200 + 480 * (state - 1);
            display_->moveHighlight(Shape4Top);
            // Must be set before UpdateTimeLeft, which derives the next prayer from it.
            CurrentState = state;
            UpdateTimeLeft();
        }
        const QString english = StateName(state, false), arabic = StateName(state, true);
        if (!announce) {
            setCaptionByLanguage(lMsg, arabic, english);
            display_->showMessage(lMsg);
            return;
        }
        const QString en =
            QStringLiteral("It Is Now ") + english + QStringLiteral(" at ") + setup_.cmbCityText().trimmed();
        const QString ar = QStringLiteral(" حان الان موعد ") + arabic + QStringLiteral(" حسب توقيت مدينة ")
            + city_.txtArabicCity().trimmed();
        setCaptionByLanguage(lMsg, ar, en);
        display_->showMessage(lMsg);
        // The pop-up is left to the timer, whose first tick shows it and turns the timer off
        // again.
        if (setup_.chkAllahAkbar() == 1)
            AllahAkbarTimer.setEnabled(true);
        // Within the silent window the "Stop Playing" mark survives the announcement; once the
        // window is over, a mark still set is cleared here.
        if (!isSilent())
            SetStopPlaying(false);
    } catch (const std::exception &e) {
        Common::ShowMsgBox(QString::fromUtf8(e.what()) + QStringLiteral("\r\n") + QString::number(state), 16,
                           QStringLiteral("CurState"));
    }
}

// The date the loaded times belong to; until one is set, today stands in.
QDate MainScheduler::timesDay() const { return TimesDate.isValid() ? TimesDate : Platform::clock().now().date(); }

// The moment of prayer index on the times' day (0), the day before (-1) or the day after (1). An
// invalid QDateTime means an index or day out of range, or a prayer without a readable time;
// callers test isValid().
QDateTime MainScheduler::PrayerAt(int index, int day) const
{
    if (index < 0 || index > 4 || day < -1 || day > 1)
        return QDateTime();
    // Day -1 uses the eve's own times when its Zuhr text is filled, otherwise the loaded day's
    // times serve for it too. Day 1 is built from the loaded day's times as well.
    const std::array<QString, 6> &texts = day < 0 && !EveTimeText[1].isEmpty() ? EveTimeText : TimeText;
    std::array<QTime, 5> times;
    for (int i = 0; i < 5; ++i)
        times[i] = Sched::ParseTimeText(texts[i].left(5));
    if (!times[index].isValid())
        return QDateTime();
    // The shift needs all five times, not just the one asked for. With a shift of 1, an Isha at
    // 00:20 for day 0 falls on the following calendar date.
    const std::array<int, 5> shift = Common::PrayerDayShifts(times);
    return QDateTime(timesDay().addDays(day + shift[index]), times[index]);
}

// Days are tried from the earliest, so the first moment after now is the nearest. Day -1 matters
// just after midnight: at 00:05 the eve's Isha of 00:20 is still to come. A prayer due exactly now
// does not count as next.
QDateTime MainScheduler::NextPrayerAt(int index, const QDateTime &now) const
{
    for (int day = -1; day <= 1; ++day) {
        const QDateTime at = PrayerAt(index, day);
        if (at.isValid() && at > now)
            return at;
    }
    return QDateTime();
}

// The mirror of NextPrayerAt: days are tried from the latest, and a prayer due exactly now counts
// as begun. The result is invalid when the prayer has no time.
QDateTime MainScheduler::currentPrayerAt(int index, const QDateTime &now) const
{
    for (int day = 1; day >= -1; --day) {
        const QDateTime at = PrayerAt(index, day);
        if (at.isValid() && at <= now)
            return at;
    }
    return QDateTime();
}

// Builds CountdownText from CurrentState and the clock. It only stores the text; SetIconByTime
// later puts it into the tray tip.
void MainScheduler::UpdateTimeLeft()
{
    const QDateTime now = Platform::clock().now();
    LastCountdownTime = now;
    // Isha (4) wraps round to Fajer (0).
    const int next = (CurrentState + 1) % 5;
    // the next prayer after the current one's own moment (a state that lags behind the clock
    // counts to a moment already passed); an Isha after midnight is the evening's
    QDateTime target;
    // Counting from the current prayer's moment rather than from now lets the count run below
    // zero: at 19:32, with the state still Maghrib and Isha at 19:30, the target stays 19:30 and
    // the minutes are -2.
    const QDateTime current = currentPrayerAt(CurrentState, now);
    if (current.isValid())
        for (int day = -1; day <= 1 && !target.isValid(); ++day) {
            const QDateTime at = PrayerAt(next, day);
            if (at.isValid() && at > current)
                target = at;
        }
    if (!target.isValid()) {
        // no time for the next prayer: midnight at the start of its day
        QDate day = now.date();
        // From 13:00 on, the coming Fajer belongs to tomorrow.
        if (now.time().hour() > 12 && next == 0)
            day = day.addDays(1);
        // This path is also taken when only the current prayer lacks a time; the next prayer's own
        // time is then still used, and midnight only if that is missing too.
        const QTime at = Sched::ParseTimeText(TimeText[next].left(5));
        target = QDateTime(day, at.isValid() ? at : QTime(0, 0));
    }
    const int minutes = Sched::ExactDateDiff(QStringLiteral("n"), now, target);
    // 95 minutes give 1 hour and 35 minutes, and -95 give -1 and -35.
    const int hours = minutes / 60; // towards zero
    const int rest = minutes % 60;  // sign of minutes
    const bool arabic = setup_.OpArabic();
    QString text;
    if (!arabic) {
        // Zero parts are left out: 120 minutes read as hours alone, and at 0 minutes only the
        // prayer's name and the city remain.
        if (hours != 0)
            text += QString::number(hours) + QStringLiteral(" Hour(s) ");
        if (hours != 0 && rest != 0)
            text += QStringLiteral(" And ");
        if (rest != 0)
            text += QString::number(rest) + QStringLiteral(" Minute(s) ");
        text += QStringLiteral(" Left for Ruruz ") + PrayerName(next, false) + QStringLiteral(" ")
            + QStringLiteral(" at ") + setup_.cmbCityText().trimmed();
    } else {
        text = QStringLiteral(" بقي لصلاة ") + PrayerName(next, true) + QStringLiteral(" ");
        if (hours != 0)
            text += QString::number(hours) + QStringLiteral(" ساعة ");
        if (hours != 0 && rest != 0)
            text += QStringLiteral(" و ");
        if (rest != 0)
            text += QString::number(rest) + QStringLiteral(" دقيقة ");
        text += QStringLiteral(" حسب توقيت مدينة ") + city_.txtArabicCity().trimmed();
    }
    CountdownText = text;
}

void MainScheduler::CheckAthanStartup()
{
    // Declared outside the try block so that the message box can name the prayer being looked at.
    int i = 4;
    try {
        // the prayer whose moment came last: between Maghrib and an Isha after midnight that is
        // still Maghrib
        const QDateTime now = Platform::clock().now();
        int latest = -1;
        QDateTime latestAt;
        for (; i >= 0; --i) {
            const QDateTime at = currentPrayerAt(i, now);
            // The comparison is strict, so of two prayers at the same moment the later in the
            // day's order wins, as the loop runs down from Isha.
            if (at.isValid() && (!latestAt.isValid() || at > latestAt)) {
                latest = i;
                latestAt = at;
            }
        }
        CurState(latest >= 0 ? latest : 4, false); // with no times at all the night belongs to Isha
    } catch (const std::exception &e) {
        Common::ShowMsgBox(QString::fromUtf8(e.what()) + QStringLiteral("\r\n") + ClockText + QStringLiteral("\r\n")
                               + QString::number(i),
                           16, QStringLiteral("Check Athan Startup"));
    }
}

// Silence needs both the mark and a stop less than 15 minutes old. The mark is not cleared here;
// CurState and the minute block do that.
bool MainScheduler::isSilent() const
{
    return mStopChecked && LastStopTime.isValid()
        && Sched::ExactDateDiff(QStringLiteral("n"), LastStopTime, Platform::clock().now()) < 15;
}

// Compares the time of day only, both ends included; the dates are ignored. Zero-padded HH:mm:ss
// texts sort like the times themselves. A range whose start is later in the day than its end, such
// as one across midnight, matches nothing.
bool MainScheduler::TimeIN(const QDateTime &T1, const QDateTime &t2, const QDateTime &t3)
{
    const QString f = QStringLiteral("HH:mm:ss");
    const QString a = T1.toString(f), b = t2.toString(f), c = t3.toString(f);
    return a >= b && a <= c;
}

void MainScheduler::SetStopPlaying(bool state)
{
    // The menu is told only of real changes, so callers may set the same state repeatedly.
    if (mStopChecked == state)
        return;
    mStopChecked = state;
    display_->showStopPlaying(state);
}

void MainScheduler::mStop_Click()
{
    // Taken before the mark changes, so the silent window is measured from this click.
    LastStopTime = Platform::clock().now();
    // Only a stop during a recitation can set the mark, and a second click during one takes it
    // back. Stopping any other sound leaves no silent window.
    if (sound_.QuranPlaying())
        SetStopPlaying(!mStopChecked);
    else
        SetStopPlaying(false);
    // The flag goes first because StopMP3 lets the waiting Play call return, and the recitation
    // that called it must then find the flag set.
    sound_.setPlayStopped(true);
    sound_.StopMP3();
    // continuous reading would only start the next verse
    setup_.switchReadQuranOff();
}
