/*
 * Holds one city as the values of its input controls and keeps those values consistent with each
 * other. The constructor sets the starting options and wires the handlers; from then on a chosen
 * method fills the twilight boxes, a search result fills the coordinates, and the offset or the
 * longitude decides the reference meridian. FillLists has to run before a list index is chosen,
 * because list positions are the stored numbers. The Checking flag is shared with the loading
 * code: while it is set, loads and validity checks return at once. Operations that change values
 * end with notify(), so the window can show them again.
 */
#include "engine/citysetup/citystore.h"

#include "core/cipher.h"
#include "core/common.h"
#include "core/msgbox.h"
#include "core/programstate.h"
#include "engine/citysetup/cityhost.h"
#include "engine/citysetup/countrydata.h"
#include "engine/citysetup/locationtext.h"
#include "engine/astronomy/solar.h"

#include <cmath>

namespace CitySetup {

namespace {

// The f pair goes into the first twilight boxes and the i pair into the second. The region is
// shown as the caption for methods 1 to 7 only.
struct Method {
    const char16_t *english;
    const char16_t *arabic;
    int fDeg, fMin, iDeg, iMin;
    const char16_t *region;
};

// List order is the stored method number.
const Method kMethods[MethodCount] = {
    {u"Sun Declination", u"ميلان الشمس", 18, 0, 18, 0, u""},
    {u"World Islamic League", u"المجمع الاسلامي", 18, 0, 17, 0, u"Europe,Far East,Part of USA"},
    {u"Egyptian General Organization Of Survey", u"دائرة الاحصاء المصرية", 19, 30, 17, 30,
     u"Africa,Syria,Iraq,Lebanon,Malysia,Part of USA"},
    {u"University of islamic Scinces, Karachi", u"جامعة العلوم الاسلامية - كراتشي", 18, 0, 18, 0,
     u"Pakistan,Bangladesh,India,Afghanistan,Part of Europe"},
    {u" Islamic Society of North America", u"المجتمع الاسلامي - شمال امريكا", 15, 0, 15, 0, u"Canada,Parts of UK"},
    {u"Eastern", u"الطريقة الشرقية", 18, 0, 19, 30, u""},
    {u"Middle Eastern", u"الطريقة الشرق اوسطية", 19, 30, 19, 30, u""},
    {u"Suadian", u"الطريقة السعودية", 19, 0, 0, 90, u"The Arabian Peninsula"},
    {u"Fixed", u"وقت ثابت", 0, 90, 0, 90, u""},
};

// The position in the list is what gets stored, so both languages must keep the same order. Index
// 0 means a plain calendar day, and it is the only rule that keeps the day box open for typing.
const char16_t *const kRulesEnglish[9] = {u"Day",     u"1st Fri", u"2nd Fri", u"3rd Fri", u"4th Fri",
                                          u"1st Sun", u"2nd Sun", u"3rd Sun", u"4th Sun"};
const char16_t *const kRulesArabic[9] = {u"يوم",     u"اول جمعة", u"ثاني جمعة", u"ثالث جمعة", u"اخر جمعة",
                                         u"اول احد", u"ثاني احد", u"ثالث احد",  u"اخر احد"};

QString S(const char16_t *s) { return QString::fromUtf16(s); }

} // namespace

namespace {
// the current city (owned by the city window): CurrentCity() is read from every subsystem
CityStore *g_current = nullptr;
} // namespace

CityStore *CurrentCity() { return g_current; }

void setCurrentCity(CityStore *store) { g_current = store; }

QString kArabicCityPromptText() { return QStringLiteral(" - ادخل اسم المدينة بالعربية - خيارات المدينة"); }

bool IsArabicCityPlaceholder(const QString &text)
{
    const QString t = text.trimmed();
    // The last comparison also accepts the prompt without its leading dash: the trimmed prompt
    // starts with "-", which remove(0, 1) drops before the text is trimmed again.
    return t.isEmpty() || t == kArabicCityPromptText().trimmed() || t == QStringLiteral("اسم المدينة")
        || t == kArabicCityPromptText().trimmed().remove(0, 1).trimmed();
}

QString CityStore::ArabicCityName() const
{
    return IsArabicCityPlaceholder(txtArabicCity.Text) ? txtCity.Text.trimmed() : txtArabicCity.Text.trimmed();
}

QString MethodText(int index, bool english)
{
    // A list with nothing selected passes -1 here and gets an empty text.
    if (index < 0 || index >= MethodCount)
        return {};
    return S(english ? kMethods[index].english : kMethods[index].arabic);
}

CityStore::CityStore(QObject *parent) : QObject(parent)
{
    // These starting values are written straight into the members before wire() runs, so no
    // handler is attached yet that could react to them.
    txtChars.Text = QStringLiteral("3");
    opMeter.Value = true;
    OpGMTAuto.Value = true;
    opShafi.Value = true;
    wire();
}

void CityStore::wire()
{
    // Each button of a pair names the other, so the link has to be set in both directions.
    opMeter.partner = &OpFeet;
    OpFeet.partner = &opMeter;
    OpGMTAuto.partner = &OpGMTManual;
    OpGMTManual.partner = &OpGMTAuto;
    OpHanafi.partner = &opShafi;
    opShafi.partner = &OpHanafi;

    cmbMethod.Click = [this] { cmbMethod_Click(); };
    // Ticking the override runs the method's reaction again, because methods 0 and 8 write their
    // preset angles only while it is ticked.
    chkOverride.Click = [this] { cmbMethod_Click(); };
    chkForceRef.Click = [this] { FixRef(); };
    // Ticking the box recomputes the meridian at once; clearing it leaves the last computed values
    // in the boxes for editing.
    chkRef.Click = [this] {
        if (chkRef.Value == 1)
            FixRef();
    };
    cmbLoc.Click = [this] { cmbLoc_Click(); };
    OpGMTAuto.Click = [this] { FixRef(); };
    // A typed offset moves the meridian only while chkRef is ticked; otherwise the user's own
    // reference values stay.
    txtGMT.Change = [this] {
        if (chkRef.Value == 1)
            FixRef();
    };
    cmbSumFrom.Click = [this] { cmbSumFrom_Click(); };
    cmbSumTo.Click = [this] { cmbSumTo_Click(); };
}

void CityStore::resetWindowState()
{
    // Dropping Checking matters most here: while it is set, RefreshDB answers Skipped and
    // checkValidity does nothing. KeepShown is not touched; cmdApply_Click resets it.
    Searching = false;
    SearchPrimed = false;
    cmbLoc.Clear();
    Checking = false;
}

int CityStore::askYesNo(const QString &en1, const QString &en2, const QString &ar1, const QString &ar2)
{
    const bool ar = HostArabic();
    const QString text = ar ? ar1 + QStringLiteral("\r\n") + ar2 : en1 + QStringLiteral("\r\n") + en2;
    // The host's answer is passed on unchanged, and the callers take 6 as consent.
    return HostMBox(text, 7, 4, 4, ar ? QStringLiteral("تثبيت") : QStringLiteral("Apply"));
}

// ---------------------------------------------------------------- lists and methods

void CityStore::FillLists()
{
    const bool english = !HostArabic();
    // Clearing also loses the selections, so a load fills the lists first and chooses the indexes
    // from the rows afterwards.
    for (ComboBox *c : {&cmbMethod, &cmbLongitude, &cmbLatitude, &cmbRef}) {
        c->RightToLeft = !english;
        c->Clear();
    }
    for (int i = 0; i < MethodCount; ++i)
        cmbMethod.AddItem(MethodText(i, english));
    const QString east = english ? QStringLiteral("East") : QStringLiteral("شرق");
    const QString west = english ? QStringLiteral("West") : QStringLiteral("غرب");
    // Index 0 is the positive side (East, North) and 1 the negative one. The search results,
    // expectedRefSide and the zone calculation all rely on this order.
    cmbLongitude.AddItem(east);
    cmbLongitude.AddItem(west);
    cmbRef.AddItem(east);
    cmbRef.AddItem(west);
    cmbLatitude.AddItem(english ? QStringLiteral("North") : QStringLiteral("شمال"));
    cmbLatitude.AddItem(english ? QStringLiteral("South") : QStringLiteral("جنوب"));
    cmbSumFrom.Clear();
    cmbSumTo.Clear();
    for (int i = 0; i < 9; ++i) {
        cmbSumFrom.AddItem(S(english ? kRulesEnglish[i] : kRulesArabic[i]));
        cmbSumTo.AddItem(S(english ? kRulesEnglish[i] : kRulesArabic[i]));
    }
    notify();
}

void CityStore::cmbMethod_Click()
{
    // The old state is put back at the end rather than set to false, so a call made during a
    // running check does not end that check early.
    const bool was = Checking;
    Checking = true;
    lblCalcRegion.Caption.clear();
    chkOverride.Enabled = false;
    const int m = cmbMethod.ListIndex;
    auto write = [this](int fd, int fm, int id, int im) {
        txtTwilightDeg1.setText(QString::number(fd));
        txtTwilightMin1.setText(QString::number(fm));
        txtTwilightDeg2.setText(QString::number(id));
        txtTwilightMin2.setText(QString::number(im));
    };
    // Methods 0 and 8 leave the angles to the user: the boxes keep what they hold unless the
    // override is ticked. The other methods replace the four values each time.
    if (m == 0 || m == 8) {
        if (chkOverride.Value == 1)
            write(kMethods[m].fDeg, kMethods[m].fMin, kMethods[m].iDeg, kMethods[m].iMin);
        chkOverride.Enabled = true;
    } else if (m >= 1 && m <= 7) {
        write(kMethods[m].fDeg, kMethods[m].fMin, kMethods[m].iDeg, kMethods[m].iMin);
        lblCalcRegion.Caption = S(kMethods[m].region);
    }
    lblCalcRegion.ToolTipText = QStringLiteral("Calc Region = ") + lblCalcRegion.Caption;
    Checking = was;
    notify();
}

void CityStore::cmbLoc_Click()
{
    if (Searching || cmbLoc.ListIndex < 0)
        return;
    const QStringList f = cmbLoc.Text().split(u',');
    // i is the position of the latitude. "Paris,48.86,2.35" has it at 1; in "Paris,FR,48.86,2.35"
    // the second field is not a number, so it moves to 2.
    int i = 1;
    if (f.size() > 1 && !IsNumeric(f[1]))
        i = 2;
    // An entry without two numbers for its place is not a place: nothing changes.
    if (i + 1 >= f.size() || !IsNumeric(f[i]) || !IsNumeric(f[i + 1]))
        return;
    auto place = [&](int at, TextBox &deg, TextBox &min, TextBox &sec, ComboBox &side) {
        if (at >= f.size())
            return; // a missing field leaves its boxes as they were
        // For 48.86 the text is "048.86": 48 degrees, then 0.86 * 60 = 51.6 gives 51 minutes, and
        // 0.6 * 60 gives 36 seconds. The sign is left out of the text and only picks the side, so
        // -2.35 as a longitude becomes 2° 21' West.
        const float v = static_cast<float>(BoxNumber(f[at]));
        // "0##.#0": three digits before the point, two after; the last two are hundredths of
        // a degree, turned into minutes and seconds.
        const QString t = QString::asprintf("%06.2f", std::fabs(static_cast<double>(v)));
        deg.setText(QString::number(t.left(3).toInt()));
        const float m = static_cast<float>(t.right(2).toInt()) / 100.0f * 60.0f;
        const float whole = std::floor(m);
        min.setText(QString::number(static_cast<int>(whole)));
        sec.setText(QString::number(static_cast<int>(RoundHalfEven((m - whole) * 60.0f))));
        side.setListIndex(v >= 0 ? 0 : 1);
    };
    txtCity.setText(f.value(0));
    place(i, txtLADeg, txtLAMin, txtLASec, cmbLatitude);
    place(i + 1, txtLODeg, txtLOMin, txtLOSec, cmbLongitude);
    notify();
}

// ---------------------------------------------------------------- zone and reference meridian

namespace {

// The meridian of a typed offset, 15 degrees an hour. One more than 12 hours from Greenwich
// (Samoa's +13, Kiribati's +14) lies beyond 180 degrees: it is the same meridian counted the
// other way round, on the other side.
double forcedRefDegrees(double gmt, bool &flip)
{
    // An offset of 5.5 gives 82.5 degrees. 13 gives 195, which turns into 165 with flip set;
    // exactly 12 gives 180 and is not flipped.
    const double deg = std::fabs(gmt) * 15.0;
    flip = deg > 180.0;
    return flip ? 360.0 - deg : deg;
}

} // namespace

int CityStore::expectedRefSide() const
{
    // With a forced meridian, +3 gives 0 (East) and +13 gives 1 (West) because of the flip. An
    // offset of 0 has no sign, so it falls through to the longitude's side, which is -1 when none
    // is chosen.
    if (chkForceRef.Value == 1) {
        const double g = BoxNumber(txtGMT.Text);
        bool flip = false;
        forcedRefDegrees(g, flip);
        if (g > 0)
            return flip ? 1 : 0;
        if (g < 0)
            return flip ? 0 : 1;
    }
    return cmbLongitude.ListIndex;
}

namespace {

float zoneOfBoxes(const CityStore &s)
{
    std::int16_t d = 0, m = 0, sec = 0;
    // If one of the boxes cannot be converted, the zone is 0, so callers always get a number to
    // show.
    if (!CInt(s.txtLODeg.Text, d) || !CInt(s.txtLOMin.Text, m) || !CInt(s.txtLOSec.Text, sec))
        return 0.0f;
    return Common::ZoneFromLongitude(d, m, sec, s.cmbLongitude.ListIndex == 1);
}

std::int32_t utcOffsetSeconds(QString &name) { return cityNetwork().utcOffset(name); }

} // namespace

void CityStore::FixRef()
{
    QString zone;
    const std::int32_t offset = utcOffsetSeconds(zone);
    // The offset arrives in seconds, so 19800 is shown as 5.5.
    txtWinGMT.setText(NumText(offset / 3600.0));
    LZone.Caption = zone;
    const float z = zoneOfBoxes(*this);
    txtAutoGMT.setText(NumText(z));
    // The two offsets are compared as texts, not as numbers, so the same value written differently
    // counts as a difference.
    txtAutoGMT.BackColor = txtAutoGMT.Text == txtGMT.Text ? 0xE0E0E0u : 255u;
    bool flip = false;
    // A forced meridian follows the offset typed in txtGMT; otherwise it follows the zone computed
    // from the longitude, where a zone of -3 gives 45 degrees and the side comes from
    // expectedRefSide.
    if (chkForceRef.Value == 1)
        txtRefDeg.setText(NumText(forcedRefDegrees(BoxNumber(txtGMT.Text), flip)));
    else
        txtRefDeg.setText(NumText(std::fabs(z) * 15.0f));
    // Any fraction is already in the degrees box (82.5 for an offset of 5.5), so minutes left from
    // before would be counted on top of it.
    txtRefMin.setText(QStringLiteral("0"));
    // The meridian of a forced zone lies on the side of the offset's sign (Madrid, 3° 42' W on
    // GMT +1, keeps its clock on 15° E); otherwise on the longitude's side.
    cmbRef.setListIndex(expectedRefSide() < cmbRef.ListCount() ? expectedRefSide() : -1);
    notify();
}

void CityStore::cmdCalcGMT_Click()
{
    // Replaces the offset in use with the zone of the longitude; RefreshDB calls this after a load
    // when the automatic option is on.
    txtGMT.setText(NumText(zoneOfBoxes(*this)));
    txtAutoGMT.setText(txtGMT.Text);
    notify();
}

void CityStore::cmdGetGMT_Click()
{
    // The manual option has to go with this value: under the automatic one, the next load would
    // replace it with the zone of the longitude.
    OpGMTManual.setValue(true);
    QString zone;
    const std::int32_t offset = utcOffsetSeconds(zone);
    txtGMT.setText(NumText(offset / 3600.0));
    txtGMT.ToolTipText = zone;
    txtWinGMT.setText(txtGMT.Text);
    notify();
}

// ---------------------------------------------------------------- standard data, clear, checks

void CityStore::cmdFix_Click()
{
    // A country that is not in the standard table keeps its method, offset and summer setting, and
    // only the switch to a manual offset below takes effect.
    if (const auto row = FindStandardCountry(LCountry.Caption)) {
        std::int16_t method = 0;
        // A method field that is not a number leaves the chosen method as it was.
        if (CInt(row->methodField, method))
            cmbMethod.setListIndex(method);
        txtGMT.setText(NumText(BoxNumber(row->gmtField)));
        chkForceRef.setValue(1);
        chkSumEna.setValue(row->summerField == QLatin1String("1") ? 1 : 0);
    }
    OpGMTManual.setValue(true);
    notify();
}

void CityStore::cmdClear_Click()
{
    txtCity.setText(QStringLiteral("CityName"));
    // This text is one that IsArabicCityPlaceholder recognises, so saving without a change stores
    // an empty Arabic name.
    txtArabicCity.setText(QStringLiteral("اسم المدينة"));
    // Empty coordinate boxes make cmdApply_Click refuse the save until a place has been entered.
    for (TextBox *b : {&txtLODeg, &txtLOMin, &txtLOSec, &txtLADeg, &txtLAMin, &txtLASec})
        b->setText(QString());
    cmbLongitude.setListIndex(cmbLongitude.ListCount() > 0 ? 0 : -1);
    cmbLatitude.setListIndex(cmbLatitude.ListCount() > 0 ? 0 : -1);
    chkSumEna.setValue(0);
    ownSummer_ = false; // a city the user makes keeps its country's summer rule
    txtAltitude.setText(QStringLiteral("0"));
    txtTimeDiff.setText(QStringLiteral("0"));
    // This comes after the coordinates are emptied, so the reaction works from the cleared boxes
    // and not from the previous city.
    if (OpGMTAuto.Value)
        OpGMTAuto.Click(); // choosing the option again runs its reaction
    else
        OpGMTAuto.setValue(true);
    notify();
}

void CityStore::checkValidity()
{
    // a stand-in city was not chosen by the user: nothing is offered to fix in it
    if (Checking || CitySetup::programState().NoCityPrompts || frmSource == 0 || standIn_)
        return;
    // Set for the whole check, so a load requested while a question is open is skipped and cannot
    // replace the values being checked.
    Checking = true;
    const int expected = expectedRefSide();
    if (cmbRef.ListIndex != expected) {
        const int answer =
            askYesNo(QStringLiteral("East/West Differs in Longitude & Ref"), QStringLiteral("Fix it?"),
                     QStringLiteral("شرق/غرب مختلفة بين خط الطول والمرجعية"), QStringLiteral("تصحيح الوضع؟"));
        if (answer == 6) {
            cmbRef.setListIndex(expected);
            // The corrected side is saved straight away, before the summer dates are looked at.
            Apply();
        }
    }
    const TextBox *boxes[4] = {&txtSumDay1, &txtSUMMon1, &txtSUMDay2, &txtSUMMon2};
    bool wrong = false;
    double v[4] = {};
    for (int i = 0; i < 4; ++i) {
        if (!IsNumeric(boxes[i]->Text))
            wrong = true;
        else
            v[i] = boxes[i]->Text.trimmed().toDouble();
    }
    if (!wrong)
        wrong =
            (v[0] == 1 && v[1] == 1 && v[2] == 1 && v[3] == 1) || v[0] == 0 || v[2] == 0 || (v[1] == 0 && v[3] == 0);
    if (wrong) {
        const int answer = askYesNo(QStringLiteral("Summertime is wrong"), QStringLiteral("Fix It?"),
                                    QStringLiteral("التوقيت الصيفي خطأ"), QStringLiteral("تصحيح الوضع؟"));
        if (answer == 6) {
            // Keeps cmdApply_Click from hiding the window after the save, so the user sees the
            // dates put in below.
            KeepShown = true;
            if (showWindow)
                showWindow();
            txtSumDay1.setText(QStringLiteral("2"));
            txtSUMMon1.setText(QStringLiteral("4"));
            txtSUMDay2.setText(QStringLiteral("1"));
            txtSUMMon2.setText(QStringLiteral("11"));
        }
    }
    Checking = false;
    notify();
}

// An index of -1 counts like 0, the plain day. For a weekday rule such as "2nd Sun" the typed day
// is closed to editing.
void CityStore::cmbSumFrom_Click() { txtSumDay1.Enabled = cmbSumFrom.ListIndex <= 0; }

void CityStore::cmbSumTo_Click() { txtSUMDay2.Enabled = cmbSumTo.ListIndex <= 0; }

} // namespace CitySetup
