#include "engine/citysetup/autosetup.h"

#include "engine/citysetup/cityhost.h"

#include <QRegularExpression>

#include <cmath>

namespace CitySetup {

namespace {

// A computed time that is missing (no Fajer that far north, a failed computation) matches no
// typed time: a whole day, worse than any real difference, so such a candidate never wins.
constexpr float kNoMatch = 1440.0f;
// Both best sums start above anything a candidate can reach, so the first one is taken.
constexpr float kStartBest = 65535.0f;

std::optional<int> minuteOfDay(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^(\\d{1,2}):(\\d{2})$"));
    const QRegularExpressionMatch m = form.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const int h = m.captured(1).toInt(), mi = m.captured(2).toInt();
    if (h > 23 || mi > 59)
        return std::nullopt;
    return h * 60 + mi;
}

float errorOf(const QString &typed, const QString &computed)
{
    return MinutesApart(typed, computed).value_or(kNoMatch);
}

// Each step of the fit stands on its own: one that fails leaves the next to run.
template <class F>
void attempt(F &&f)
{
    try {
        f();
    } catch (...) {
        // the fit is measured by what the steps that ran found; a failed one adds nothing
    }
}

// What the fit touches, as it stood before: put back exactly on a decline.
struct Saved {
    bool table = false;
    int chkRef = 0, chkOverride = 0;
    QString refDeg, refMin, altitude;
    int method = -1;
    bool hanafi = false, shafi = true;
    QString tw[4];
};

} // namespace

QString NormaliseTypedTime(const QString &text, bool &wrong)
{
    QString t = text;
    if (!t.contains(u':')) {
        while (t.size() < 4)
            t.prepend(u'0');
        if (t.size() == 4)
            t = t.left(2) + u':' + t.right(2);
    }
    wrong = BoxNumber(t.left(2)) > 23 || BoxNumber(t.right(2)) > 59;
    return t;
}

int FirstBadTypedTime(const TypedTimes &typed)
{
    static const QRegularExpression form(QStringLiteral("^\\d\\d:\\d\\d$"));
    std::array<int, 6> m{};
    for (int i = 0; i < 6; ++i) {
        const std::optional<int> v = form.match(typed[i]).hasMatch() ? minuteOfDay(typed[i]) : std::nullopt;
        if (!v)
            return i;
        m[i] = *v;
    }
    // the day's order, as the boxes stand on screen: Fajer, Sunrise, Zuhr, Asr, Maghrib
    const int order[5] = {0, 5, 1, 2, 3};
    for (int k = 1; k < 5; ++k)
        if (m[order[k]] <= m[order[k - 1]])
            return order[k];
    // Isha after Maghrib, or past midnight before the next Fajer
    if (m[4] <= m[3] && m[4] >= m[0])
        return 4;
    return -1;
}

std::optional<float> MinutesApart(const QString &typed, const QString &computed)
{
    const std::optional<int> a = minuteOfDay(typed), b = minuteOfDay(computed);
    if (!a || !b)
        return std::nullopt;
    return static_cast<float>(std::abs(*a - *b));
}

QString FormatErrorText(bool arabic)
{
    return arabic ? QStringLiteral("خطا في توصيف اوقات الصلاة، يجب ان تكون hh:mm")
                  : QStringLiteral("Rovuzu Times Format Error, Should be hh:mm");
}

QString WrongTimeText(bool arabic) { return arabic ? QStringLiteral("الوقت خاطيء") : QStringLiteral("Wrong Time"); }

QString FitDoneQuestion(bool arabic)
{
    return arabic
        ? QStringLiteral("لقد تم الانتهاء من الاعداد التلقائي، هل تريد تثبيت الاعدادات؟ علما انه باستطاعتك عمل "
                         "ضبط يدوي بعد ذلك لدقة اكثر ان لزم الامر")
        : QStringLiteral("Automatic Setup is now done, Do you want to save settings? , you can do more manual "
                         "fine tuning to settings if required.");
}

QString NoPlaceText(bool arabic)
{
    return arabic ? QStringLiteral("لا يوجد موقع للمدينة، اختر الدولة والمدينة وتاكد من موقعها اولا (الخطوتان 1 و 2)")
                  : QStringLiteral("The city has no location: choose the country and the city and check its place "
                                   "first (steps 1 and 2)");
}

AutoFitResult RunAutoFit(CityStore &city, AutoSetupHost &host, const TypedTimes &typed)
{
    AutoFitResult result;
    const bool arabic = HostArabic();
    if (FirstBadTypedTime(typed) >= 0) {
        HostMBox(FormatErrorText(arabic), 7, 1, 8, QStringLiteral("Format Error"));
        return result;
    }
    // a city without a place gives no times: every candidate would be a failed computation
    if (city.params().placeless || city.isStandIn()) {
        HostMBox(NoPlaceText(arabic), 7, 1, 8, QStringLiteral("Auto Setup"));
        return result;
    }

    Saved saved;
    attempt([&] { saved.table = host.dataSourceIsTable(); });
    saved.chkRef = city.chkRef.Value;
    saved.chkOverride = city.chkOverride.Value;
    saved.refDeg = city.txtRefDeg.Text;
    saved.refMin = city.txtRefMin.Text;
    saved.altitude = city.txtAltitude.Text;
    saved.method = city.cmbMethod.ListIndex;
    saved.hanafi = city.OpHanafi.Value;
    saved.shafi = city.opShafi.Value;
    TextBox *twilight[4] = {&city.txtTwilightDeg1, &city.txtTwilightMin1, &city.txtTwilightDeg2, &city.txtTwilightMin2};
    for (int i = 0; i < 4; ++i)
        saved.tw[i] = twilight[i]->Text;

    auto recompute = [&] {
        ++result.recomputations;
        attempt([&] { host.readDatabase(); });
    };
    auto computed = [&](int index) {
        QString t;
        attempt([&] { t = host.getT(index); });
        return t;
    };

    city.chkOverride.setValue(1);
    city.chkRef.setValue(0);
    attempt([&] { host.setDataSourceTable(false); });

    // 1. reference meridian (outer) and altitude (inner) against Sunrise and Maghrib; equal sums
    // go to the later candidate. The meridians are whole hours of offset apart and keep the
    // part of an hour the city's own meridian has (82° 30' of UTC+5:30 tries 7° 30', 22° 30' ...
    // 172° 30'), so a half-hour or 45-minute zone stays one.
    const int ownMinutes =
        static_cast<int>(std::lround((BoxNumber(city.txtRefDeg.Text) * 60 + BoxNumber(city.txtRefMin.Text))));
    const int fraction = ((ownMinutes % (15 * 60)) + 15 * 60) % (15 * 60);
    auto setMeridian = [&](int minutes) {
        city.txtRefDeg.setText(QString::number(minutes / 60));
        city.txtRefMin.setText(QString::number(minutes % 60));
    };
    float bestA = kStartBest, bestB = kStartBest;
    int bestRef = 0, bestAlt = 0;
    for (int ref = fraction; ref <= 180 * 60; ref += 15 * 60) {
        for (int alt = 0; alt <= 1200; alt += 100) {
            setMeridian(ref);
            city.txtAltitude.setText(QString::number(alt));
            recompute();
            const float eS = errorOf(typed[5], computed(5));
            const float eM = errorOf(typed[3], computed(3));
            if (bestA + bestB >= eS + eM) {
                bestA = eS;
                bestB = eM;
                bestRef = ref;
                bestAlt = alt;
            }
        }
    }
    setMeridian(bestRef);
    city.txtAltitude.setText(QString::number(bestAlt));

    // 2. the method against Fajer and Isha; equal sums go to the later method, except that the
    // city's own method stays when none fits better (saving writes it to the country's row)
    bestA = bestB = kStartBest;
    int bestMethod = 0;
    float ownSum = -1;
    for (int m = 0; m < MethodCount; ++m) {
        city.cmbMethod.setListIndex(m);
        recompute();
        const float eF = errorOf(typed[0], computed(0));
        const float eI = errorOf(typed[4], computed(4));
        if (m == saved.method)
            ownSum = eF + eI;
        if (bestA + bestB >= eF + eI) {
            bestA = eF;
            bestB = eI;
            bestMethod = m;
        }
    }
    if (ownSum >= 0 && ownSum <= bestA + bestB)
        bestMethod = saved.method;
    city.cmbMethod.setListIndex(bestMethod);

    // 3. the Asr school; equal errors keep the city's own (Shafi when it has none)
    city.OpHanafi.setValue(true);
    recompute();
    const float eH = errorOf(typed[2], computed(2));
    city.opShafi.setValue(true);
    recompute();
    const float eSh = errorOf(typed[2], computed(2));
    if (eH < eSh || (eH == eSh && saved.hanafi))
        city.OpHanafi.setValue(true);
    else
        city.opShafi.setValue(true);

    result.ref = bestRef / 60;
    result.refMinutes = bestRef % 60;
    result.altitude = bestAlt;
    result.method = bestMethod;
    result.hanafi = city.OpHanafi.Value;

    bool kept = HostMBox(FitDoneQuestion(arabic), 7, 13, 9, QStringLiteral("Auto Setup")) == 6;
    if (kept)
        kept = city.Apply(); // a save that fails (it says so) keeps nothing half-done in the store
    if (kept) {
        recompute();
        city.chkOverride.setValue(0);
        result.outcome = AutoFitResult::Kept;
    } else {
        attempt([&] { host.setDataSourceTable(saved.table); });
        city.chkRef.setValue(saved.chkRef);
        city.txtAltitude.setText(saved.altitude);
        city.chkOverride.setValue(saved.chkOverride);
        city.cmbMethod.setListIndex(saved.method);
        city.txtRefDeg.setText(saved.refDeg);
        city.txtRefMin.setText(saved.refMin);
        if (saved.hanafi)
            city.OpHanafi.setValue(true);
        else if (saved.shafi)
            city.opShafi.setValue(true);
        for (int i = 0; i < 4; ++i)
            twilight[i]->setText(saved.tw[i]);
        recompute();
        result.outcome = AutoFitResult::Restored;
    }
    attempt([&] { host.cityChanged(); });
    return result;
}

} // namespace CitySetup
