/*
 * Turns today's Hijri date into a day code, month times 100 plus day, finds the texts for that
 * code and shows them in the window's language. DayOccasion only reads the table; ShowOccasion
 * holds the state, remembering the last code announced so that repeated calls renew the line
 * without opening the balloon again.
 */
#include "scheduler/occasions.h"

#include "platform/system/clock.h"
#include "scheduler/dates.h"

#include <QLocale>

OccasionText DayOccasion(const OccasionTable &table, int dayCode)
{
    OccasionText out;
    const QList<OccasionRec> &all = table.Occasions();
    // Entry 0 holds the heading for ordinary days, so the search below starts at entry 1 and takes
    // the first match. An empty table leaves both texts empty.
    if (!all.isEmpty()) {
        out.ArabicName = all.first().ArabicName;
        out.EnglishName = all.first().EnglishName;
    }
    for (qsizetype i = 1; i < all.size(); ++i) {
        if (all[i].Code == dayCode) {
            out = {all[i].ArabicName, all[i].EnglishName, false};
            break;
        }
    }
    // the fasting reminders replace the day's own line
    switch (dayCode) {
    case 108:
        out = {QStringLiteral(" غداصيام تاسوعاء و عاشوراء"), QStringLiteral("Tomorrow Fast Tasooa & Ashora"), false};
        break;
    case 1002:
        out = {QStringLiteral("صيام ستة من شوال"), QStringLiteral("Fast six days in Shawal"), false};
        break;
    // Month 11 can end on day 29 or day 30, so both count as the eve of month 12.
    case 1129:
    case 1130:
        out = {QStringLiteral(" غداصيام 9 ايام ذي الحجة"), QStringLiteral("Tomorrow Fast Thi Hija 9 days"), false};
        break;
    case 1208:
        out = {QStringLiteral("غدا صيام وقفة عرفة"), QStringLiteral("Tomorrow fast Waqfeh"), false};
        break;
    default:
        break;
    }
    return out;
}

void OccasionLine::ShowOccasion(SchedulerDisplay &display)
{
    const QDate today = Platform::clock().now().date();
    std::int16_t d = 0, m = 0, y = 0;
    // Day 8 of month 12 gives 1208. A failed conversion gives 0, which matches no reminder.
    const int code = Sched::GetHijriDate(today, d, m, y) ? m * 100 + d : 0;
    const OccasionText text = DayOccasion(table_, code);
    const bool arabic = display.windowLanguage() == QLatin1String("Arabic");
    Occasions.Caption = arabic ? text.ArabicName : text.EnglishName;
    Occasions.Tag = arabic ? text.EnglishName : text.ArabicName;
    display.showOccasion(Occasions);
    // A heading day returns before the code is stored, so LastOccasionCode keeps the last
    // announced occasion.
    if (text.heading || code == LastOccasionCode)
        return;
    LastOccasionCode = std::int16_t(code);
    display.openBalloon(QStringLiteral("Notes"), QLocale::system().toString(today, QLocale::ShortFormat),
                        Occasions.Caption);
}
