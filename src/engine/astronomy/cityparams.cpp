/*
 * Turns the texts and choices of a city's boxes into the numbers the prayer time calculation
 * takes, and passes them on. ReadCity does not stop at a bad text: it fills in a fallback number
 * and names the first such box in unreadable, which the caller can check before using the result.
 * CalcTimes and IsSummerOn then unpack the finished CityParams for the functions that do the work.
 */
#include "engine/astronomy/cityparams.h"

#include "engine/astronomy/summertime.h"

#include "platform/numbers/numbers.h"

#include <cmath>

namespace Common {

namespace {

class Reader {
public:
    explicit Reader(QString &unreadable) : unreadable_(unreadable) {}

    double number(const QString &text, const char *box)
    {
        double whole = 0;
        if (StrictNumber(text, whole))
            return whole;
        // Only the first failure is kept, as box name, colon and text. The colon makes the note
        // non-empty even for an empty box name, which the summer rules below depend on.
        if (unreadable_.isEmpty())
            unreadable_ = QString::fromLatin1(box) + QStringLiteral(": ") + text;
        return BoxNumber(text);
    }
    std::int16_t int16(const QString &text, const char *box) { return ClampInt16(number(text, box)); }

private:
    QString &unreadable_;
};

} // namespace

CityParams ReadCity(const CityTexts &t)
{
    CityParams p;
    Reader r(p.unreadable);
    p.lonDeg = r.int16(t.txtLODeg, "txtLODeg");
    p.lonMin = r.int16(t.txtLOMin, "txtLOMin");
    p.lonSec = r.int16(t.txtLOSec, "txtLOSec");
    p.lonWest = t.cmbLongitude == 1;
    p.latDeg = r.int16(t.txtLADeg, "txtLADeg");
    p.latMin = r.int16(t.txtLAMin, "txtLAMin");
    p.latSec = r.int16(t.txtLASec, "txtLASec");
    p.latSouth = t.cmbLatitude == 1;
    // A blank degree box means no place was given, while a typed 0 is a real coordinate.
    p.placeless = t.txtLODeg.trimmed().isEmpty() || t.txtLADeg.trimmed().isEmpty();
    // 15 x 5.5 = 82.5 degrees is 82 degrees 30 minutes
    const double ref = r.number(t.txtRefDeg, "txtRefDeg") + r.number(t.txtRefMin, "txtRefMin") / 60.0;
    double deg = std::floor(ref);
    double min = RoundHalfEven((ref - deg) * 60.0);
    // Rounding can reach a full degree: 82.995 leaves 59.7 minutes, which round to 60 and become
    // 83 degrees 0 minutes.
    if (min >= 60) {
        deg += 1;
        min -= 60;
    }
    p.refDeg = ClampInt16(deg);
    p.refMin = ClampInt16(min);
    p.refWest = t.cmbRef == 1;
    const double altitude = r.number(t.txtAltitude, "txtAltitude");
    // Feet are converted before the clamp, so the 16-bit range applies to metres: 1000 feet go in
    // as 304.8.
    p.altitude = ClampInt16(t.opMeter ? altitude : altitude * 0.3048);
    p.gmt = r.number(t.txtGMT, "txtGMT");
    p.fajerDeg = static_cast<float>(r.number(t.txtTwilightDeg1, "txtTwilightDeg1"));
    p.fajerMin = static_cast<float>(r.number(t.txtTwilightMin1, "txtTwilightMin1"));
    p.ishaDeg = static_cast<float>(r.number(t.txtTwilightDeg2, "txtTwilightDeg2"));
    p.ishaMin = static_cast<float>(r.number(t.txtTwilightMin2, "txtTwilightMin2"));
    p.summerEnabled = t.chkSumEna;
    p.sumFrom = t.cmbSumFrom;
    p.sumTo = t.cmbSumTo;
    // the rule's day boxes are optional numbers: an unreadable one switches summer time off
    // (its day 0), it does not make the city unreadable
    QString ignored;
    Reader rules(ignored);
    p.sumDay1 = rules.int16(t.txtSumDay1, "");
    p.sumMon1 = rules.int16(t.txtSUMMon1, "");
    p.sumDay2 = rules.int16(t.txtSUMDay2, "");
    p.sumMon2 = rules.int16(t.txtSUMMon2, "");
    if (!ignored.isEmpty())
        p.sumDay1 = 0;
    p.fajerText = t.txtFajer.trimmed();
    p.ishaText = t.txtIsha.trimmed();
    // These are read without the Reader, so a text here that is not a number leaves unreadable as
    // it was.
    p.fajerMinutes = BoxNumber(p.fajerText);
    p.ishaMinutes = BoxNumber(p.ishaText);
    p.timeDiff = BoxNumber(t.txtTimeDiff);
    p.hanafi = t.OpHanafi;
    return p;
}

// Summer time is taken as the caller gives it; the city's own rule is not consulted here.
void CalcTimes(const CityParams &c, const QDate &date, bool summer, const QString &ishaDelay, DayTimes &times,
               std::int16_t &status)
{
    CalcTimes(c.lonDeg, c.lonMin, c.lonSec, c.lonWest, c.latDeg, c.latMin, c.latSec, c.latSouth, c.refDeg, c.refMin,
              c.refWest, c.altitude, date, c.fajerDeg, c.fajerMin, c.ishaDeg, c.ishaMin, summer, ishaDelay, times,
              status);
}

bool IsSummerOn(const CityParams &c, CityRules &rules, const QDate &date)
{
    return IsSummer(rules, date, c.sumDay1, c.sumMon1, c.sumDay2, c.sumMon2);
}

} // namespace Common
