#include "settings/setupmodel.h"

#include "core/calendar/hijri.h"
#include "core/uistate.h"

namespace Settings {

void InstallLiveSources()
{
    M_convert::setHijriAdjustSource([] { return live().txtHijriAdjust.Text(); });
    M_civil::setMonthNamesSource([] { return live().chkMonthNames.checked(); });
    Common::setInterfaceSource([] {
        const SetupModel &m = live();
        Common::InterfaceChoices c;
        c.OpArabic = m.OpArabic.Value();
        c.OpEnglish = m.OpEnglish.Value();
        c.chkTexts = m.chkTexts.checked();
        c.chkButtons = m.chkButtons.checked();
        return c;
    });
}

void SetupModel::PublishUserFonts() const
{
    if (this != &live())
        return; // only the live settings speak for the program
    for (int i = 0; i < 2; ++i) {
        Common::UserFonts[i + 1] = UserFonts[i].desc();
        Common::UserFontColors[i + 1] = UserFonts[i].color;
    }
}

} // namespace Settings
