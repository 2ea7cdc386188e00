#include "engine/astronomy/prayertimes.h"

#include "engine/astronomy/calcerror.h"
#include "engine/astronomy/vbmath.h"

#include <cmath>

namespace Common {

namespace {

using namespace detail;

// Hour angle (hours) at which the sun stands at `altitudeSine` (the sine of its altitude).
inline int hourAngle(double altitudeSine, double sinDecl, double sinLat, double cosDecl, double cosLat, double &hours)
{
    double ratio;
    if (int e = divide(altitudeSine - sinDecl * sinLat, cosDecl * cosLat, ratio))
        return e;
    double a;
    if (int e = arcCos(ratio, a))
        return e;
    hours = radToDeg(a) / 15;
    return ErrNone;
}

inline QTime fromMinutes(int m) { return QTime(m / 60, m % 60); }

// The clock time of an Isha whose hour angle was found: it is the time it is also past midnight
// (an Isha at 24:27 is 00:27).
inline int wrappedMinutes(double x, bool summer)
{
    if (!std::isfinite(x) || std::fabs(x) > 48)
        return 0;
    int h = static_cast<int>(std::floor(x));
    int m = static_cast<int>(Common::RoundHalfEven((x - h) * 60));
    if (summer)
        h += 1;
    return (((h * 60 + m) % 1440) + 1440) % 1440;
}

// Whole seconds of a number of minutes; false when they do not fit a day's arithmetic.
inline bool minutesToSeconds(double minutes, int &secs)
{
    const double s = RoundHalfEven(minutes * 60);
    if (!(std::fabs(s) <= 2.0e9))
        return false;
    secs = static_cast<int>(std::fmod(s, 86400.0));
    return true;
}

// The Isha delay text as minutes; 13 when it is not a number (the whole text, blanks around it
// allowed; "inf" and "nan" are none).
int ishaDelayMinutes(const QString &text, double &minutes)
{
    minutes = 0;
    return StrictNumber(text, minutes) ? ErrNone : ErrTypeMismatch;
}

int calcTimes(double lon, double lat, double lonRef, int altitude, const QDate &date, float fajerDeg, float fajerMin,
              float ishaDeg, float ishaMin, bool summer, const QString &ishaDelay, DayTimes &times,
              std::int16_t &status)
{
    // Region 1: failures stop.
    if (!date.isValid())
        return ErrTypeMismatch;
    int year, month, day;
    date.getDate(&year, &month, &day);

    double decl, eqt;
    sunPosition(year, month, day, 12, 0, lon, lonRef, false, decl, eqt);

    std::int16_t fd, fm, id, im;
    if (int e = toInt16(fajerDeg, fd))
        return e;
    if (int e = toInt16(fajerMin, fm))
        return e;
    if (int e = toInt16(ishaDeg, id))
        return e;
    if (int e = toInt16(ishaMin, im))
        return e;
    const double F = fd + fm / 60.0;
    const double I = id + im / 60.0;

    const double Z = 12 + (lonRef - lon) / 15 - eqt / 60;

    const double sinDecl = std::sin(degToRad(decl));
    const double cosDecl = std::cos(degToRad(decl));
    const double sinLat = std::sin(degToRad(lat));
    const double cosLat = std::cos(degToRad(lat));

    // Region 2: a failing hour angle stays 0, which the status reports.
    double HF = 0, HI = 0, H0 = 0;
    if (fajerDeg != 0)
        hourAngle(-std::sin(degToRad(F)), sinDecl, sinLat, cosDecl, cosLat, HF);
    if (ishaDeg != 0)
        hourAngle(-std::sin(degToRad(I)), sinDecl, sinLat, cosDecl, cosLat, HI);
    if (altitude >= 0) {
        const double h0 = -0.8333 - 0.0347 * std::sqrt(static_cast<double>(altitude));
        hourAngle(std::sin(degToRad(h0)), sinDecl, sinLat, cosDecl, cosLat, H0);
    }

    // Region 3: failures stop. Asr by shadow factors 1 and 2.
    double A[2];
    for (int k = 1; k <= 2; ++k) {
        const double s = std::sin(arcCot(k + std::tan(degToRad(std::fabs(lat - decl)))));
        if (int e = hourAngle(s, sinDecl, sinLat, cosDecl, cosLat, A[k - 1]))
            return e;
    }

    const int fajer = hoursToMinutes(Z - HF, summer);
    times[0] = fromMinutes(fajer);
    // A Fajer the day cannot express (before its midnight) counts as missing; one found at
    // 00:00 itself is a time like any other.
    if (fajer == 0 && !(HF != 0 && Z - HF + (summer ? 1 : 0) >= -1.0 / 120))
        HF = 0;
    times[1] = fromMinutes(hoursToMinutes(Z - H0, summer));
    times[2] = fromMinutes(hoursToMinutes(Z, summer));
    times[3] = fromMinutes(hoursToMinutes(Z + A[0], summer));
    times[4] = fromMinutes(hoursToMinutes(Z + A[1], summer));
    times[5] = fromMinutes(hoursToMinutes(Z + H0, summer));
    // A found Isha past midnight is shown as its clock time; only a missing one (left at Zuhr) is
    // read as the first hour after midnight.
    if (HI != 0) {
        times[6] = fromMinutes(wrappedMinutes(Z + HI, summer));
    } else {
        times[6] = fromMinutes(hoursToMinutes(Z + HI, summer));
        // An Isha in the hour 12 can only be a missing Isha left at Zuhr: it is read as the first
        // hour after midnight.
        if (times[6].hour() == 12)
            times[6] = QTime(0, times[6].minute(), times[6].second());
    }

    // Region 4: fixed minutes; a failure only shows in the status.
    int secs;
    if (fajerDeg == 0) {
        if (minutesToSeconds(fajerMin, secs)) {
            times[0] = times[1].addSecs(-secs);
            HF = 1;
        } else {
            HF = 0;
        }
    }
    if (ishaDeg == 0) {
        if (minutesToSeconds(ishaMin, secs)) {
            times[6] = times[5].addSecs(secs);
            HI = 1;
        } else {
            HI = 0;
        }
    }

    // Region 5: failures stop.
    double delay;
    if (int e = ishaDelayMinutes(ishaDelay, delay))
        return e;
    if (!minutesToSeconds(delay, secs))
        return ErrOverflow;
    times[6] = times[6].addSecs(secs);

    std::int16_t st = 0;
    if (HF == 0)
        st += TimeStatus::NoFajer;
    if (HI == 0)
        st += TimeStatus::NoIsha;
    if (H0 == 0)
        st += TimeStatus::NoSunrise;
    status = st;
    return ErrNone;
}

} // namespace

void CalcTimes(std::int16_t lonDeg, std::int16_t lonMin, std::int16_t lonSec, bool lonWest, std::int16_t latDeg,
               std::int16_t latMin, std::int16_t latSec, bool latSouth, std::int16_t refDeg, std::int16_t refMin,
               bool refWest, std::int16_t altitude, const QDate &date, float fajerDeg, float fajerMin, float ishaDeg,
               float ishaMin, bool summer, const QString &ishaDelay, DayTimes &times, std::int16_t &status)
{
    const double lon = dmsToDegrees(lonDeg, lonMin, lonSec, lonWest);
    const double lat = dmsToDegrees(latDeg, latMin, latSec, latSouth);
    const double lonRef = dmsToDegrees(refDeg, refMin, 0, refWest);
    const int e = calcTimes(lon, lat, lonRef, altitude, date, fajerDeg, fajerMin, ishaDeg, ishaMin, summer, ishaDelay,
                            times, status);
    if (e != ErrNone)
        ReportCalcError(QStringLiteral("Calc Times"), QStringLiteral("City Setup Data Incorrect ( %1 )").arg(e), 16);
}

void CalcTimes(std::int16_t lonDeg, std::int16_t lonMin, std::int16_t lonSec, bool lonWest, std::int16_t latDeg,
               std::int16_t latMin, std::int16_t latSec, bool latSouth, std::int16_t refDeg, std::int16_t refMin,
               bool refWest, std::int16_t altitude, const QDate &date, float /*gmtUnused*/, float fajerDeg,
               float fajerMin, float ishaDeg, float ishaMin, bool summer, const QString &ishaDelay, DayTimes &times,
               std::int16_t &status)
{
    CalcTimes(lonDeg, lonMin, lonSec, lonWest, latDeg, latMin, latSec, latSouth, refDeg, refMin, refWest, altitude,
              date, fajerDeg, fajerMin, ishaDeg, ishaMin, summer, ishaDelay, times, status);
}

std::array<int, 5> PrayerDayShifts(const std::array<QTime, 5> &times)
{
    std::array<int, 5> shift{};
    const QTime &zuhr = times[1];
    if (times[0].isValid() && zuhr.isValid() && times[0] > zuhr)
        shift[0] = -1;
    int on = 0;
    QTime before;
    for (int i = 1; i < 5; ++i) {
        if (!times[i].isValid())
            continue;
        if (before.isValid() && times[i] < before)
            ++on;
        shift[i] = on;
        before = times[i];
    }
    return shift;
}

QDateTime ShiftTime(const QDateTime &moment, const QTime &offset, bool add)
{
    if (!moment.isValid())
        return moment;
    const QTime off = offset.isValid() ? offset : QTime(0, 0);
    QDate d = moment.date();
    const QTime t = moment.time();
    int s = t.second(), m = t.minute(), h = t.hour();
    if (add) {
        s += off.second();
        m += off.minute();
        h += off.hour();
        if (s >= 60) {
            s -= 60;
            m += 1;
        }
        if (m >= 60) {
            m -= 60;
            h += 1;
        }
        if (h > 23) {
            h -= 24;
            d = d.addDays(1);
        }
    } else {
        s -= off.second();
        m -= off.minute();
        h -= off.hour();
        if (s < 0) {
            s += 60;
            m -= 1;
        }
        if (m < 0) {
            m += 60;
            h -= 1;
        }
        if (h < 0) {
            h += 24;
            d = d.addDays(-1);
        }
    }
    QDateTime out = moment;
    out.setDate(d);
    out.setTime(QTime(h, m, s));
    return out;
}

} // namespace Common
