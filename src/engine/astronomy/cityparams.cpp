#include "engine/astronomy/cityparams.h"

#include "engine/astronomy/summertime.h"

#include <cmath>
#include <limits>

namespace Common {

double Val(const QString &text)
{
    int i = 0;
    const int n = static_cast<int>(text.size());
    while (i < n && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    QString num;
    if (i < n && (text[i] == u'-' || text[i] == u'+'))
        num += text[i++];
    bool point = false, digits = false;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (c.isDigit() && c.unicode() < 128) {
            num += c;
            digits = true;
        } else if (c == u'.' && !point) {
            num += c;
            point = true;
        } else {
            break;
        }
    }
    if (!digits)
        return 0.0;
    bool ok = false;
    const double v = num.toDouble(&ok);
    return ok ? v : 0.0;
}

namespace {

class Reader {
public:
    explicit Reader(QString &unreadable) : unreadable_(unreadable) {}

    double number(const QString &text, const char *box)
    {
        bool ok = false;
        const double whole = text.trimmed().toDouble(&ok);
        if (ok && std::isfinite(whole))
            return whole;
        if (unreadable_.isEmpty())
            unreadable_ = QString::fromLatin1(box) + QStringLiteral(": ") + text;
        return Val(text);
    }
    std::int16_t int16(const QString &text, const char *box) { return clamp(std::nearbyint(number(text, box))); }
    static std::int16_t clamp(double v)
    {
        if (!(v >= std::numeric_limits<std::int16_t>::min()))
            return std::numeric_limits<std::int16_t>::min();
        if (v > std::numeric_limits<std::int16_t>::max())
            return std::numeric_limits<std::int16_t>::max();
        return static_cast<std::int16_t>(v);
    }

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
    p.placeless = t.txtLODeg.trimmed().isEmpty() || t.txtLADeg.trimmed().isEmpty();
    // 15 x 5.5 = 82.5 degrees is 82 degrees 30 minutes
    const double ref = r.number(t.txtRefDeg, "txtRefDeg") + r.number(t.txtRefMin, "txtRefMin") / 60.0;
    double deg = std::floor(ref);
    double min = std::nearbyint((ref - deg) * 60.0);
    if (min >= 60) {
        deg += 1;
        min -= 60;
    }
    p.refDeg = Reader::clamp(deg);
    p.refMin = Reader::clamp(min);
    p.refWest = t.cmbRef == 1;
    const double altitude = r.number(t.txtAltitude, "txtAltitude");
    p.altitude = Reader::clamp(std::nearbyint(t.opMeter ? altitude : altitude * 0.3048));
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
    p.fajerMinutes = Val(p.fajerText);
    p.ishaMinutes = Val(p.ishaText);
    p.timeDiff = Val(t.txtTimeDiff);
    p.hanafi = t.OpHanafi;
    return p;
}

void CalcTimes(const CityParams &c, const QDate &date, bool summer, DayTimes &times, std::int16_t &status)
{
    CalcTimes(c.lonDeg, c.lonMin, c.lonSec, c.lonWest, c.latDeg, c.latMin, c.latSec, c.latSouth, c.refDeg, c.refMin,
              c.refWest, c.altitude, date, c.fajerDeg, c.fajerMin, c.ishaDeg, c.ishaMin, summer, times, status);
}

bool IsSummerOn(const CityParams &c, CityRules &rules, const QDate &date)
{
    return IsSummer(rules, date, c.sumDay1, c.sumMon1, c.sumDay2, c.sumMon2);
}

} // namespace Common
