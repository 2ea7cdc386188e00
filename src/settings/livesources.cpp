#include "settings/setupmodel.h"

#include "calendar/arithmetic/hijri.h"
#include "engine/astronomy/prayertimes.h"

namespace Settings {

void InstallLiveSources()
{
    Common::setIshaDelaySource([] { return live().txtIshaDelay.Text(); });
    M_convert::setHijriAdjustSource([] { return live().txtHijriAdjust.Text(); });
    M_civil::setMonthNamesSource([] { return live().chkMonthNames.checked(); });
}

} // namespace Settings
