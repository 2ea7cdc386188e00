// The day's times of the city a store holds.
#include "engine/citysetup/citystore.h"

#include "engine/astronomy/summertime.h"

#include <cmath>

namespace CitySetup {

class CityStore::Rules : public Common::CityRules {
public:
    explicit Rules(CityStore &s) : s_(s) {}
    bool chkSumEna() const override { return s_.chkSumEna.Value == 1; }
    int cmbSumFrom() const override { return s_.cmbSumFrom.ListIndex; }
    int cmbSumTo() const override { return s_.cmbSumTo.ListIndex; }
    void setTxtSumDay1(int day) override { s_.txtSumDay1.setText(QString::number(day)); }
    void setTxtSUMDay2(int day) override { s_.txtSUMDay2.setText(QString::number(day)); }

private:
    CityStore &s_;
};

CityStore::~CityStore()
{
    delete rules_;
}

Common::CityRules &CityStore::rules()
{
    if (!rules_)
        rules_ = new Rules(*this);
    return *rules_;
}

bool CityStore::IsSummerOn(const QDate &date)
{
    std::int16_t d1 = 0, m1 = 0, d2 = 0, m2 = 0;
    ToInt16(txtSumDay1.Text, d1);
    ToInt16(txtSUMMon1.Text, m1);
    ToInt16(txtSUMDay2.Text, d2);
    ToInt16(txtSUMMon2.Text, m2);
    return Common::IsSummer(rules(), date, d1, m1, d2, m2);
}

bool CityStore::CalcDayTimes(const QDate &date, Common::DayTimes &times, std::int16_t &status)
{
    std::int16_t lo[3] = {}, la[3] = {};
    const TextBox *lob[3] = {&txtLODeg, &txtLOMin, &txtLOSec};
    const TextBox *lab[3] = {&txtLADeg, &txtLAMin, &txtLASec};
    for (int i = 0; i < 3; ++i)
        if (!ToInt16(lob[i]->Text, lo[i]) || !ToInt16(lab[i]->Text, la[i]))
            return false;
    if (!IsNumeric(txtRefDeg.Text) || !IsNumeric(txtRefMin.Text) || !IsNumeric(txtAltitude.Text))
        return false;
    // 15 x 5.5 = 82.5 degrees is 82 degrees 30 minutes.
    const double ref = txtRefDeg.Text.toDouble() + txtRefMin.Text.toDouble() / 60.0;
    const double refWhole = std::floor(ref);
    const auto refDeg = static_cast<std::int16_t>(refWhole);
    const auto refMin = static_cast<std::int16_t>(RoundHalfEven((ref - refWhole) * 60.0));
    double altitude = txtAltitude.Text.toDouble();
    if (!opMeter.Value)
        altitude *= 0.3048;
    const auto alt = static_cast<std::int16_t>(RoundHalfEven(altitude));
    const bool summer = IsSummerOn(date);
    Common::CalcTimes(lo[0], lo[1], lo[2], cmbLongitude.ListIndex == 1, la[0], la[1], la[2], cmbLatitude.ListIndex == 1,
                      refDeg, refMin, cmbRef.ListIndex == 1, alt, date, static_cast<float>(Val(txtTwilightDeg1.Text)),
                      static_cast<float>(Val(txtTwilightMin1.Text)), static_cast<float>(Val(txtTwilightDeg2.Text)),
                      static_cast<float>(Val(txtTwilightMin2.Text)), summer, times, status);
    return true;
}

} // namespace CitySetup
