#pragma once
// A small location database and engine for timetable tests: the times of a day are a fixed
// pattern moved by the day of the month, so a test can tell which day and source a cell came from.
#include "calendar/timetable.h"

#include <QHash>
#include <QMap>

class FakeTimetableData : public TimetableData {
public:
    struct City {
        QString name;
        CityLocation loc;
    };
    QMap<QString, qint64> countries{{QStringLiteral("Saudi Arabia"), 1}, {QStringLiteral("Egypt"), 2}};
    QMap<qint64, QList<City>> cities;
    QHash<QString, FixedTimesRow> calendar; // "country/month/day"
    QHash<QDate, int> status;               // status mask of a computed day
    QDate summerFrom, summerTo;             // daylight saving of every city
    int calcCalls = 0;
    CalcInput lastInput;
    QString version; // what DataVersion answers (empty: unknown)

    FakeTimetableData()
    {
        CityLocation makkah;
        makkah.txtLODeg = "39";
        makkah.txtLOMin = "49";
        makkah.txtLOSec = "0";
        makkah.txtLADeg = "21";
        makkah.txtLAMin = "26";
        makkah.txtLASec = "0";
        makkah.txtRefDeg = "45";
        makkah.txtRefMin = "0";
        makkah.txtAltitude = "277";
        makkah.txtGMT = "3";
        makkah.txtTwilightDeg1 = "19";
        makkah.txtTwilightMin1 = "0";
        makkah.txtTwilightDeg2 = "18";
        makkah.txtTwilightMin2 = "0";
        makkah.txtSumDay1 = "1";
        makkah.txtSUMMon1 = "4";
        makkah.txtSUMDay2 = "30";
        makkah.txtSUMMon2 = "9";
        makkah.txtTimeDiff = "0";
        CityLocation riyadh = makkah;
        riyadh.txtLODeg = "46";
        riyadh.txtLOMin = "43";
        riyadh.txtLADeg = "24";
        riyadh.txtLAMin = "38";
        CityLocation cairo = makkah;
        cairo.txtLODeg = "31";
        cairo.txtLOMin = "15";
        cairo.txtLADeg = "30";
        cairo.txtLAMin = "3";
        cities[1] = {{QStringLiteral("Riyadh"), riyadh}, {QStringLiteral("Makkah"), makkah}};
        cities[2] = {{QStringLiteral("Cairo"), cairo}};
    }

    QString DataVersion() override { return version; }
    QList<CountryEntry> Countries(bool &ok) override
    {
        ok = true;
        QList<CountryEntry> out;
        for (auto it = countries.begin(); it != countries.end(); ++it)
            out.append({it.key(), it.value()});
        return out;
    }
    QList<CountryEntry> CountriesNamed(const QString &name) override
    {
        QList<CountryEntry> out;
        for (auto it = countries.begin(); it != countries.end(); ++it)
            if (it.key() == name)
                out.append({it.key(), it.value()});
        return out;
    }
    QStringList CitiesOf(qint64 id) override
    {
        QStringList out;
        for (const City &c : cities.value(id))
            out << c.name;
        return out;
    }
    bool RefreshDB(const QString &country, const QString &city, CityLocation &frm1) override
    {
        for (const City &c : cities.value(countries.value(country, -1)))
            if (c.name == city) {
                frm1 = c.loc;
                return true;
            }
        return false;
    }
    int CalendarRows(qint64 country, int month, int day, FixedTimesRow &row) override
    {
        const QString key = QStringLiteral("%1/%2/%3").arg(country).arg(month).arg(day);
        if (!calendar.contains(key))
            return 0;
        row = calendar.value(key);
        return 1;
    }
    // Fajer 04:30, Sunrise 06:00, Zuhr 12:05, Asr 15:30 / 16:10, Maghrib 18:10, Isha 19:40,
    // each plus (day of month) minutes and an hour in daylight saving.
    DayTimes CalcTimes(const CalcInput &in) override
    {
        ++calcCalls;
        lastInput = in;
        static const int base[7] = {270, 360, 725, 930, 970, 1090, 1180};
        DayTimes d;
        for (int i = 0; i < 7; ++i)
            d.t[i] = (base[i] + in.D.day() + (in.Summer ? 60 : 0)) / 1440.0;
        d.status = status.value(in.D, 0);
        return d;
    }
    bool IsSummer(const CityLocation &, const QDate &d, int, int, int, int) override
    {
        return summerFrom.isValid() && d >= summerFrom && d <= summerTo;
    }
    // Hijri months of this fake start on the 1st of the Gregorian month of the same number of
    // the year y - 1421 and have 29 days; day 30 is the next month's first day.
    QDate HijriToGregorian(int y, int m, int d) override { return QDate(y - 1421, m, 1).addDays(d - 1); }
    void GregorianToHijri(int &y, int &m, int &d) override
    {
        y += 1421;
        (void)m;
        (void)d;
    }
    QString MonthName(int month, int lang, bool hijri) override
    {
        return QStringLiteral("%1%2-%3").arg(hijri ? "H" : "G").arg(month).arg(lang);
    }
    float CalcAngle(const std::array<qint16, 8> &p1, const std::array<qint16, 8> &, QString &letters) override
    {
        letters = QStringLiteral("SE");
        return float(p1[0]) + 4.97f; // a value that shows which city was asked for
    }
};
