// The iqama a set number of minutes after each prayer, and the Sohour and Imsak alarms of
// Ramadan.
#include "scheduler/mainscheduler.h"

#include "core/msgbox.h"
#include "platform/numbers/numbers.h"
#include "platform/system/clock.h"
#include "platform/system/userstore.h"
#include "scheduler/dates.h"
#include "scheduler/periodguide.h"

#include <QLocale>

void MainScheduler::LoadIqamaDelays()
{
    IqamaDelay = {25, 15, 15, 5, 5};
    for (int i = 0; i < 5; ++i) {
        const QString stored =
            Platform::GetSetting(Platform::AppName, QStringLiteral("Settings"),
                                 QStringLiteral("Iqama ") + QString::number(i), QString::number(IqamaDelay[i]));
        Common::CInt(stored, IqamaDelay[i]); // a stored text that is no 16-bit number keeps the default
    }
}

void MainScheduler::SetIqamaDelay(int index, const QString &text)
{
    if (index < 0 || index > 4)
        return;
    // stored as the guide's box shows it; minutes that do not fit keep the delay in force
    if (const auto minutes = PeriodGuide::SaveIqamaDelay(index, text))
        IqamaDelay[index] = *minutes;
}

void MainScheduler::CheckIqama()
{
    try {
        if (isSilent())
            return;
        const QDate today = Platform::clock().now().date();
        // the evening before first: an Isha late in it has its iqama after midnight
        for (int day = -1; day <= 0; ++day)
            for (int index = 0; index <= 4; ++index) {
                if (IqamaDelay[index] == 0)
                    continue;
                const QDateTime prayer = PrayerAt(index, day);
                if (!prayer.isValid())
                    continue; // no time that day: no iqama
                const QDateTime iqama = prayer.addSecs(IqamaDelay[index] * 60);
                const QDate prayerDay = timesDay().addDays(day);
                if (!sound_.PlayerBusy() && iqama.date() == today
                    && iqama.toString(QStringLiteral("HH:mm")) == ClockText.left(5)
                    && IqamaDoneOn[index] != prayerDay) {
                    IqamaDoneOn[index] = prayerDay;
                    setCaptionByLanguage(lMsg, QStringLiteral(" حان الان موعد إقامة الصلاة"),
                                         QStringLiteral("It Is Now Iqama Time"));
                    display_->showMessage(lMsg);
                    announceTray(lMsg.Caption);
                    Platform::TimerHub::instance().doEvents();
                    playFile(folderFile(setup_.chkIqama() == 1 ? QStringLiteral("IqamaFull.mp3")
                                                               : QStringLiteral("Iqama.mp3")));
                }
            }
    } catch (const std::exception &e) {
        Common::ShowMsgBox(QString::fromUtf8(e.what()), 0, QStringLiteral("CheckIqama"));
    }
}

int MainScheduler::minutesLeftToFajer() const
{
    const QDateTime now = Platform::clock().now();
    // the coming Fajer, also one that falls after tonight's midnight
    QDateTime target = NextPrayerAt(0, now);
    if (!target.isValid()) {
        const QTime fajer = Sched::ParseTimeText(getT(0).left(5));
        target = QDateTime(now.date(), fajer.isValid() ? fajer : QTime(0, 0));
    }
    return Sched::ExactDateDiff(QStringLiteral("n"), now, target);
}

void MainScheduler::CheckSohour()
{
    const double sohour = Common::BoxNumber(setup_.txtSohour());
    if (sohour == 0 || sound_.PlayerBusy())
        return;
    if (!SohourTime) {
        if (minutesLeftToFajer() != sohour)
            return;
        SohourTime = true;
        ShowSohour();
    }
    AnnounceRuruz(5, true);
}

void MainScheduler::CheckImsak()
{
    const double imsak = Common::BoxNumber(setup_.txtImsak());
    if (imsak == 0)
        return;
    if (minutesLeftToFajer() != imsak)
        return;
    SohourTime = false;
    AnnounceRuruz(6, true);
}

void MainScheduler::ShowSohour()
{
    const QString title = QLocale::system().toString(Platform::clock().now(), QLocale::ShortFormat);
    display_->openBalloon(QStringLiteral("Sohour"), title,
                          setup_.OpArabic() ? QStringLiteral("وقت السحور") : QStringLiteral("Sohour Time"));
}
