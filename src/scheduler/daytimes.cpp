// Today's six shown times of the current city, from the engine or from the fixed-times table.
#include "scheduler/mainscheduler.h"

#include "core/msgbox.h"
#include "platform/numbers/numbers.h"
#include "engine/astronomy/calcerror.h"
#include "engine/astronomy/cityparams.h"
#include "engine/astronomy/qibla.h"
#include "engine/astronomy/summertime.h"
#include "platform/system/clock.h"
#include "scheduler/dates.h"

#include <QLocale>

#include <cmath>
#include <stdexcept>

namespace {

constexpr quint32 Black = 0x000000;
constexpr quint32 White = 0xFFFFFF;
constexpr quint32 Red = 0x0000FF; // RGB(255, 0, 0) as 0x00BBGGRR

// A cell of the fixed-times table as a time of day; invalid for an empty or unreadable cell.
QTime cellTime(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return QTime();
    if (v.typeId() == QMetaType::QTime)
        return v.toTime();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().time();
    return Sched::ParseTimeText(v.toString());
}

QString plusMinutes(const QTime &t, float minutes)
{
    return t.addSecs(Common::ClampInt32(minutes) * 60).toString(QStringLiteral("HH:mm")).trimmed();
}

} // namespace

void MainScheduler::readDatabase()
{
    int step = 1;
    try {
        // 1. reset
        for (int i = 0; i < 6; ++i) {
            lT[i].ForeColor = Black;
            lT[i].BackColor = White;
            TimeText[i].clear();
        }

        // 2. the city, read by the engine's one reader of a city's boxes
        step = 2;
        CurrentCity &c = city_;
        const Common::CityParams p = c.params();
        const QDateTime now = Platform::clock().now();
        TimesDate = now.date();
        EveTimeText = {};
        // a city without a readable place (its location text could not be read, or no city
        // was loaded) gives no times at all: neither another city's nor those of latitude and
        // longitude 0, and nothing stays shown from before
        if (p.placeless) {
            for (Label &l : lT) {
                l.Caption.clear();
                l.Tag.clear();
                l.ToolTipText.clear();
            }
            QiblaD.clear();
            throw std::runtime_error(
                (setup_.OpArabic()
                     ? QStringLiteral("لا توجد اوقات: موقع المدينة غير محدد، يرجى ضبطه في اعدادات المدينة ")
                     : QStringLiteral("No times: the city has no location; please set it in City Setup "))
                    .toStdString());
        }
        // the evening before, whose Isha may still be to come after midnight; read first, so
        // that a weekday rule's day boxes are left with today's year
        readEvening(p, now.date().addDays(-1));
        const bool answer = Common::IsSummerOn(p, c, now.date());
        const bool summer = p.summerEnabled ? answer : false;

        // 3. and 4. calculate, with the high-latitude substitutes
        std::int16_t status = 0;
        DayTimes = Common::DayTimes{}; // a failed calculation must not leave yesterday's times
        calculateDay(p, now.date(), summer, DayTimes, status, step);

        // 5. Qibla: a failure here costs only the Qibla text
        step = 5;
        try {
            QString letters;
            const float bearing = Common::CalcAngle(p.lonDeg, p.lonMin, p.lonSec, p.lonWest, p.latDeg, p.latMin,
                                                    p.latSec, p.latSouth, 39, 49, 0, false, 21, 26, 0, false, letters);
            QiblaD = Common::QiblaText(bearing, letters);
        } catch (...) {
            QiblaD.clear();
        }

        // 6.
        lT[0].ToolTipText.clear();
        lT[4].ToolTipText.clear();

        // 7. the fixed-times table
        step = 7;
        std::array<bool, 6> red{};
        if (setup_.OpDB())
            fixedTimesOfDay(p, now.date(), DayTimes, TimeText, status, &red, DBTimeOffset);
        for (int i = 0; i < 6; ++i)
            if (red[i]) {
                lT[i].ForeColor = Red;
                lT[i].BackColor = White;
            }

        // 8. the rest from the calculation
        step = 8;
        fillFromCalculation(DayTimes, TimeText, nullptr);

        // 9. show
        for (int i = 0; i < 6; ++i) {
            try {
                lT[i].Caption = Sched::FormatTime12(TimeText[i], false);
            } catch (...) {
                // the label keeps its old text
            }
            lT[i].Tag = lT[i].Caption;
            lT[i].ToolTipText = lT[i].Caption;
        }

        // 10. status marks
        const bool arabic = setup_.OpArabic();
        auto mark = [&](int i, const QString &ar, const QString &en) {
            lT[i].ForeColor = White;
            lT[i].BackColor = Red;
            lT[i].ToolTipText = arabic ? ar : en;
        };
        if (status & Common::TimeStatus::NoFajer)
            mark(0, QStringLiteral("انعدام وقت الفجر"), QStringLiteral("Non-Existance Fajer"));
        if (status & Common::TimeStatus::NoIsha)
            mark(4, QStringLiteral("انعدام وقت العشاء"), QStringLiteral("Non-Existance Isha"));
        if (status & Common::TimeStatus::NoSunrise) {
            mark(3, QStringLiteral("انعدام وقت الشروق والغروب"), QStringLiteral("Non-Existance Sunrise/Sunset"));
            mark(5, QStringLiteral("انعدام وقت الشروق والغروب"), QStringLiteral("Non-Existance Sunrise/Sunset"));
        }
        showLabels(0, 5);
    } catch (const std::exception &e) {
        showLabels(0, 5);
        Common::ShowMsgBox(QString::fromUtf8(e.what()) + QString::number(step) + QStringLiteral("!"), 0,
                           QStringLiteral("read DB/Calc "));
    }
}

void MainScheduler::calculateDay(const Common::CityParams &p, const QDate &date, bool summer, Common::DayTimes &times,
                                 std::int16_t &status, int &step)
{
    step = 3;
    Common::CalcTimes(p, date, summer, setup_.txtIshaDelay(), times, status);

    // the two boxes compared with each other as texts; a box that holds no number is reported
    // rather than read as 0, which would put Fajer at sunrise
    step = 4;
    if (status != 0) {
        const QString &F = p.fajerText, &I = p.ishaText;
        if (!F.isEmpty() && F != I)
            times[Common::Prayer::Fajer] =
                times[Common::Prayer::Sunrise].addSecs(-Common::ClampInt32(Sched::StrictNumber(F) * 60));
        if (!I.isEmpty() && F != I)
            times[Common::Prayer::Isha] =
                times[Common::Prayer::Maghrib].addSecs(Common::ClampInt32(Sched::StrictNumber(I) * 60));
    }
}

void MainScheduler::fixedTimesOfDay(const Common::CityParams &p, const QDate &date, const Common::DayTimes &times,
                                    std::array<QString, 6> &texts, std::int16_t &status, std::array<bool, 6> *red,
                                    float &offset)
{
    offset = static_cast<float>(p.timeDiff);
    const int listIndex = setup_.cmbCountryListIndex();
    if (!calendar_ || listIndex < 0)
        return;
    const qint32 country = setup_.cmbCountryItemData(listIndex);
    bool ok = false;
    const QList<CalendarTable::Row> rows = calendar_->rows(country, date.month(), date.day(), ok);
    if (!ok || rows.size() != 1)
        return;
    status = 0;
    if (Common::IsSummerOn(p, city_, date))
        offset += 60;
    for (int i = 0; i < 6; ++i) {
        const QTime t = cellTime(rows.front()[i]);
        texts[i] = t.isValid() ? plusMinutes(t, offset) : QString();
    }
    if (country == 1739) {
        // dated corrections of that country's table
        struct Fix {
            int day, month, index;
            const char *time;
        };
        static const Fix fixes[] = {{1, 1, 2, "14:27"},  {6, 1, 5, "06:37"},  {10, 1, 5, "06:37"}, {4, 2, 4, "18:38"},
                                    {17, 4, 3, "18:16"}, {29, 2, 3, "17:42"}, {27, 1, 1, "11:51"}, {21, 6, 5, "04:31"}};
        for (const Fix &f : fixes) {
            const QString time = QString::fromLatin1(f.time);
            if (date.day() == f.day && date.month() == f.month && texts[f.index] != time)
                texts[f.index] = plusMinutes(Sched::ParseTimeText(time), offset);
        }
    }
    // a time missing from the table is the calculated one, shown in red
    for (int i = 0; i < 6; ++i)
        if (red && texts[i].isEmpty())
            (*red)[i] = true;
    fillFromCalculation(times, texts, nullptr);
}

void MainScheduler::fillFromCalculation(const Common::DayTimes &times, std::array<QString, 6> &texts,
                                        std::array<bool, 6> *red) const
{
    static const int fromCalc[6] = {Common::Prayer::Fajer,   Common::Prayer::Zuhr, -1,
                                    Common::Prayer::Maghrib, Common::Prayer::Isha, Common::Prayer::Sunrise};
    for (int i = 0; i < 6; ++i) {
        if (!texts[i].isEmpty())
            continue;
        int k = fromCalc[i];
        if (i == 2)
            k = city_.texts().OpHanafi ? Common::Prayer::Asr2 : Common::Prayer::Asr1;
        texts[i] = times[k].toString(QStringLiteral("HH:mm"));
        if (red)
            (*red)[i] = true;
    }
}

void MainScheduler::readEvening(const Common::CityParams &p, const QDate &date)
{
    // only the alarms and the state read it: whatever fails here was or will be reported by
    // today's own reading
    const Common::QuietCalcErrors failed;
    try {
        const Common::QuietBoxes quiet;
        const bool answer = Common::IsSummerOn(p, city_, date);
        Common::DayTimes times{};
        std::int16_t status = 0;
        int step = 0;
        calculateDay(p, date, p.summerEnabled ? answer : false, times, status, step);
        std::array<QString, 6> texts;
        float offset = 0;
        if (setup_.OpDB())
            fixedTimesOfDay(p, date, times, texts, status, nullptr, offset);
        fillFromCalculation(times, texts, nullptr);
        if (!failed.failed())
            EveTimeText = texts;
    } catch (...) {
        EveTimeText = {}; // a day that cannot be computed shows no times of the eve
    }
}

void MainScheduler::showLabels(int from, int to)
{
    for (int i = from; i <= to; ++i)
        display_->showTimeLabel(i, lT[i]);
}
