// The day's times of the city a store holds.
#include "engine/citysetup/citystore.h"

#include "engine/astronomy/summertime.h"

#include <cmath>

namespace CitySetup {

// Lets the summer time code work on the store's live boxes instead of a copy, so each getter gives
// the state at the moment of the call. The day setters go through setText, so a new day also runs
// the box's Change, while the same text again does nothing.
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

CityStore::~CityStore() { delete rules_; }

Common::CityRules &CityStore::rules()
{
    // Built on the first call and kept, so every caller shares one object until the destructor
    // deletes it. It holds a reference to this store and must not be used after it.
    if (!rules_)
        rules_ = new Rules(*this);
    return *rules_;
}

Common::CityTexts CityStore::texts() const
{
    Common::CityTexts t;
    t.txtLODeg = txtLODeg.Text;
    t.txtLOMin = txtLOMin.Text;
    t.txtLOSec = txtLOSec.Text;
    t.cmbLongitude = cmbLongitude.ListIndex;
    t.txtLADeg = txtLADeg.Text;
    t.txtLAMin = txtLAMin.Text;
    t.txtLASec = txtLASec.Text;
    t.cmbLatitude = cmbLatitude.ListIndex;
    t.txtRefDeg = txtRefDeg.Text;
    t.txtRefMin = txtRefMin.Text;
    t.cmbRef = cmbRef.ListIndex;
    t.txtAltitude = txtAltitude.Text;
    t.opMeter = opMeter.Value;
    t.txtGMT = txtGMT.Text;
    t.txtTwilightDeg1 = txtTwilightDeg1.Text;
    t.txtTwilightMin1 = txtTwilightMin1.Text;
    t.txtTwilightDeg2 = txtTwilightDeg2.Text;
    t.txtTwilightMin2 = txtTwilightMin2.Text;
    // The grey state 2 counts as off here, just as in Rules::chkSumEna; the two tests have to stay
    // alike.
    t.chkSumEna = chkSumEna.Value == 1;
    t.cmbSumFrom = cmbSumFrom.ListIndex;
    t.cmbSumTo = cmbSumTo.ListIndex;
    t.txtSumDay1 = txtSumDay1.Text;
    t.txtSUMMon1 = txtSUMMon1.Text;
    t.txtSUMDay2 = txtSUMDay2.Text;
    t.txtSUMMon2 = txtSUMMon2.Text;
    t.txtTimeDiff = txtTimeDiff.Text;
    t.txtFajer = txtFajer.Text;
    t.txtIsha = txtIsha.Text;
    t.OpHanafi = OpHanafi.Value;
    return t;
}

bool CityStore::IsSummerOn(const QDate &date) { return Common::IsSummerOn(params(), rules(), date); }

bool CityStore::CalcDayTimes(const QDate &date, const QString &ishaDelay, Common::DayTimes &times, std::int16_t &status)
{
    const Common::CityParams city = params();
    // One unreadable entry is enough to stop: the caller gets false, with times and status
    // untouched.
    if (!city.unreadable.isEmpty())
        return false;
    // The parameters are copied before the summer question is asked, so a day that the rules write
    // into a box during that question is not in this copy.
    Common::CalcTimes(city, date, Common::IsSummerOn(city, rules(), date), ishaDelay, times, status);
    return true;
}

} // namespace CitySetup
