/*
 * Works out the bounds and colour of each explained prayer period from the captions on the main
 * window, and converts iqama minutes between typed text, stored text and a number. PeriodOf parses
 * all six captions first and then combines them by period index, so one unreadable caption empties
 * only the bounds built on it. The only lasting effect is the setting written by SaveIqamaDelay.
 */
#include "scheduler/periodguide.h"

#include "scheduler/dates.h"

#include "platform/numbers/numbers.h"
#include "platform/system/userstore.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace PeriodGuide {

namespace {

constexpr quint32 White = 0xFFFFFF;
constexpr quint32 Red = 0xFF;

// The index is not checked against the array, so pass only ShownTime values, 0 to 5.
std::optional<QTime> shown(const ShownTimes &captions, int index)
{
    const QTime t = Sched::ParseTimeText(captions[index]);
    if (!t.isValid())
        return std::nullopt;
    return t;
}

// QTime wraps at midnight: 00:10 less 30 minutes gives 23:40. A missing time stays missing.
std::optional<QTime> plusMinutes(const std::optional<QTime> &t, int minutes)
{
    if (!t)
        return std::nullopt;
    return t->addSecs(minutes * 60);
}

} // namespace

QTime LastThirdStart(const QTime &fajr, const QTime &maghrib)
{
    const QDate day(2000, 1, 1);
    const qint32 d = Sched::ExactDateDiff(QStringLiteral("n"), QDateTime(day, fajr), QDateTime(day, maghrib));
    // Both times are put on one date, so d is the length of the day and d - 1440 is minus the
    // length of the night. Fajr 05:00 and Maghrib 18:00 give d = 780 and a shift of -220 minutes,
    // hence 01:20.
    const double shift = (double(d) - 1440.0) / 3.0;
    return fajr.addSecs(qint64(Common::ClampInt32(shift)) * 60);
}

Period PeriodOf(int index, const ShownTimes &c)
{
    Period p;
    // Index 11 and anything outside 0 to 12 return with changes false, which leaves the boxes
    // alone.
    if (index < 0 || index > 12 || index == 11)
        return p;
    p.changes = true;
    const auto fajr = shown(c, Fajr), zuhr = shown(c, Zuhr), asr = shown(c, Asr), maghrib = shown(c, Maghrib),
               isha = shown(c, Isha), sunrise = shown(c, Sunrise);
    switch (index) {
    case 0:
        p.from = fajr, p.to = sunrise, p.backColor = White;
        break;
    case 1:
        p.from = zuhr, p.to = asr, p.backColor = White;
        break;
    case 2:
        p.from = asr, p.to = maghrib, p.backColor = White;
        break;
    case 3:
        p.from = maghrib, p.to = isha, p.backColor = White;
        break;
    case 4:
        p.from = isha, p.to = fajr, p.backColor = White;
        break;
    // Same bounds as case 4; only the colour differs.
    case 5:
        p.from = isha, p.to = fajr, p.backColor = 0x40C0;
        break;
    case 6:
        // The start needs both times, while the end needs Fajr alone and is set even when the
        // start stays empty.
        if (fajr && maghrib)
            p.from = LastThirdStart(*fajr, *maghrib);
        p.to = fajr;
        p.backColor = 0xC000;
        break;
    case 7:
        p.from = plusMinutes(sunrise, 30), p.to = plusMinutes(zuhr, -30), p.backColor = 0x8080;
        break;
    case 8:
        p.from = fajr, p.to = plusMinutes(sunrise, 30), p.backColor = Red;
        break;
    case 9:
        p.from = plusMinutes(zuhr, -30), p.to = zuhr, p.backColor = Red;
        break;
    case 10:
        p.from = asr, p.to = maghrib, p.backColor = Red;
        break;
    case 12:
        p.from = fajr, p.to = plusMinutes(sunrise, 30), p.backColor = 0xE890;
        break;
    default:
        break;
    }
    return p;
}

QString SystemTimeText(const QTime &t)
{
    QString format = QLocale::system().timeFormat(QLocale::LongFormat);
    // a time of day has no zone: drop the zone field and the blank before it
    static const QRegularExpression zone(QStringLiteral("\\s*t+"));
    format.remove(zone);
    format = format.trimmed();
    if (format.isEmpty())
        format = QStringLiteral("HH:mm:ss");
    return QLocale::system().toString(t, format);
}

QString StoredDelayText(const QString &typed) { return QString::number(Common::BoxNumber(typed), 'g', 15); }

std::optional<std::int16_t> StoredDelay(const QString &stored)
{
    std::int16_t minutes = 0;
    // CInt reports a text it cannot convert by returning false, so a bad text is told apart from a
    // stored 0.
    if (!Common::CInt(stored, minutes))
        return std::nullopt;
    return minutes;
}

std::optional<std::int16_t> SaveIqamaDelay(int index, const QString &typed)
{
    // The text is stored before it is checked. A typed 40000 is therefore saved but gives no
    // minutes, because it does not fit 16 bits.
    const QString stored = StoredDelayText(typed);
    Platform::SaveSetting(Platform::AppName, QStringLiteral("Settings"),
                          QStringLiteral("Iqama ") + QString::number(index), stored);
    return StoredDelay(stored);
}

} // namespace PeriodGuide
