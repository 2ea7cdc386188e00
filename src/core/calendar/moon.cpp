/*
 * Computes lunar phases and builds the astronomical Hijri calendar on them. HijriMonthStart turns
 * the new moon of a lunation into a month-start value, JDToHijri searches for the lunation whose
 * month holds a day, and HijriToJD forms the lunation number from year and month and adds the day.
 * Both directions count months from lunation 1048, so that anchor has to stay the same in the two.
 */
#include "core/calendar/hijri.h"

#include "core/calendar/intrange.h"

#include <array>
#include <cmath>

namespace M_hijri {

using calendar_detail::to16;
using calendar_detail::to32;

// Phases of the Moon after J. Meeus, Astronomical Formulae for Calculators, with his constants
// (T in Julian centuries from 1900, angles in degrees).
double MoonPhaseJD(std::int32_t k, std::int16_t phase)
{
    const double dr = 0.0174532925199433;
    // A phase is a quarter of a lunation: the full moon of lunation 1048 has K = 1048.5.
    const double K = k + phase / 4.0;
    const double T = K / 1236.85;
    const double T2 = T * T;
    const double T3 = T2 * T;
    const double mean = 2415020.75933 + 29.53058868 * K + 0.0001178 * T2 - 0.000000155 * T3
        + 0.00033 * std::sin((166.56 + 132.87 * T - 0.009173 * T2) * dr);
    const double M = (359.2242 + 29.10535608 * K - 0.0000333 * T2 - 0.00000347 * T3) * dr;
    const double Mp = (306.0253 + 385.81691806 * K + 0.0107306 * T2 + 0.00001236 * T3) * dr;
    // F stays in degrees, unlike M and Mp, because F2 doubles and converts it with one factor.
    const double F = 21.2964 + 390.67050646 * K - 0.0016528 * T2 - 0.00000239 * T3;
    const double F2 = F * 0.0349065850398866; // 2F in radians

    double corr;
    if (phase == 0 || phase == 2) {
        corr = (0.1734 - 0.000393 * T) * std::sin(M) + 0.0021 * std::sin(2 * M) - 0.4068 * std::sin(Mp)
            + 0.0161 * std::sin(2 * Mp) - 0.0004 * std::sin(3 * Mp) + 0.0104 * std::sin(F2) - 0.0051 * std::sin(M + Mp)
            - 0.0074 * std::sin(M - Mp) + 0.0004 * std::sin(F2 + M) - 0.0004 * std::sin(F2 - M)
            - 0.0006 * std::sin(F2 + Mp) + 0.0010 * std::sin(F2 - Mp) + 0.0005 * std::sin(M + 2 * Mp);
    } else {
        // The quarters, from the same series.
        corr = (0.1721 - 0.0004 * T) * std::sin(M) + 0.0021 * std::sin(2 * M) - 0.6280 * std::sin(Mp)
            + 0.0089 * std::sin(2 * Mp) - 0.0004 * std::sin(3 * Mp) + 0.0079 * std::sin(F2) - 0.0119 * std::sin(M + Mp)
            - 0.0047 * std::sin(M - Mp) + 0.0003 * std::sin(F2 + M) - 0.0004 * std::sin(F2 - M)
            - 0.0006 * std::sin(F2 + Mp) + 0.0021 * std::sin(F2 - Mp) + 0.0003 * std::sin(M + 2 * Mp)
            + 0.0004 * std::sin(M - 2 * Mp) - 0.0003 * std::sin(2 * M + Mp);
        const double w = 0.0028 - 0.0004 * std::cos(M) + 0.0003 * std::cos(Mp);
        corr += phase == 1 ? w : -w;
    }
    // Ephemeris Time to Universal Time.
    return mean + corr - (0.41 + 1.2053 * T + 0.4992 * T2) / 1440;
}

double HijriMonthStart(std::int32_t k)
{
    const double c = MoonPhaseJD(k, 0);
    // The fraction and the hour are single precision, as the published month starts were made.
    const float f = static_cast<float>(c - std::floor(c));
    if (f <= 0.5f)
        return c + 1; // conjunction between noon and midnight UT
    // A fraction of 0.5 is midnight UT and gives 3; 0.625 is 03:00 UT and gives 6, the last hour
    // that keeps the earlier month start.
    const float h = static_cast<float>((static_cast<double>(f) - 0.5) * 24 + 3); // hour at UT+3
    return h <= 6 ? c : c + 1;
}

void JDToHijri(std::int32_t jdn, std::int16_t &year, std::int16_t &month, std::int16_t &day)
{
    std::int16_t y, m, d;
    M_civil::JDToGregorian(jdn, y, m, d);
    const double mh = std::nearbyint(m - 0.5); // ties to the even neighbour
    // First guess at the lunation, at 12.3685 lunations a year. The search below only steps down,
    // so the guess must not be too low: 2000-01-01 gives 1237, whose month starts later, and the
    // loop settles on 1236.
    std::int64_t k = static_cast<std::int64_t>(std::floor((mh / 12 + y + d / 365.0 - 1900) * 12.3685 + 0.6));
    double S;
    do {
        S = HijriMonthStart(to32(k));
        k = k - 1;
    } while (!(S <= jdn - 0.5));
    // Undoes the decrement that followed the accepted S.
    k = k + 1;

    const std::int64_t n = k - 1048;
    std::int64_t hy = static_cast<std::int64_t>(std::trunc(n / 12.0)) + 1405;
    std::int64_t hm = n % 12 + 1;
    // The remainder of a negative n is zero or negative: n = -1 first gives month 0 of 1405,
    // corrected here to month 12 of 1404.
    if (hm <= 0 && n != 0) {
        hm += 12;
        hy -= 1;
    }
    if (hy <= 0)
        hy -= 1; // there is no year 0
    // For 2000-01-01 S is about 2451521.44, which gives day 24 of month 9, 1420.
    const std::int64_t hd = static_cast<std::int64_t>(std::floor(jdn - S + 0.5));
    const std::int16_t y16 = to16(hy), m16 = to16(hm), d16 = to16(hd);
    year = y16;
    month = m16;
    day = d16;
}

std::int32_t HijriToJD(std::int16_t year, std::int16_t month, std::int16_t day)
{
    std::int64_t y = year;
    // Closes the gap at year 0, so that the months of year -1 come directly before those of year
    // 1.
    if (y < 0)
        y += 1;
    // 16-bit arithmetic, as the lunation was always formed: years above 2730 overflow.
    std::int16_t t = to16(12 * y);
    // Year 2730 passes only up to month 7, since 32760 + 8 no longer fits.
    t = to16(static_cast<std::int64_t>(t) + month);
    // 16861 is 12 * 1405 + 1, so month 1 of 1405 gives 0 and thus lunation 1048.
    t = to16(static_cast<std::int64_t>(t) - 16861);
    const std::int32_t k = static_cast<std::int32_t>(t) + 1048;
    return to32(static_cast<std::int64_t>(std::floor(HijriMonthStart(k) + day + 0.5)));
}

QString IslamicMonthName(std::int16_t month, std::int16_t language)
{
    static const std::array<const char16_t *, 12> english = {
        u"Moharam", u"Safar",   u"Rabi Awal", u"Rabi Thani", u"Jamadi Awal",   u"Jamadi Thani",
        u"Rajab",   u"Sha'ban", u"Ramadan",   u"Shawal",     u"Thi Al-Qi'dah", u"Thi Al-Hijah"};
    static const std::array<const char16_t *, 12> arabic = {u"محرم",      u"صفر",        u"ربيع اول",  u"ربيع ثاني",
                                                            u"جمادي اول", u"جمادي ثاني", u"رجب",       u"شعبان",
                                                            u"رمضان",     u"شوال",       u"ذي القعدة", u"ذي الحجة"};
    if (month < 1 || month > 12)
        return QStringLiteral("Error");
    return QString::fromUtf16(language == M_common::LangArabic ? arabic[month - 1] : english[month - 1]);
}

} // namespace M_hijri
