/*
 * Connects the live settings to code that must not know SetupModel: the Hijri, month-name and
 * interface code get callbacks that read the controls afresh at each call, while the user fonts
 * are pushed out as copies.
 */
#include "settings/setupmodel.h"

#include "core/calendar/hijri.h"
#include "core/uistate.h"

namespace Settings {

// The callbacks hold the bare pointer, so call this with nullptr before the model is destroyed.
void InstallLiveSources(const SetupModel *live)
{
    if (!live) {
        M_convert::setHijriAdjustSource(nullptr);
        M_civil::setMonthNamesSource(nullptr);
        Common::setInterfaceSource(nullptr);
        return;
    }
    M_convert::setHijriAdjustSource([live] { return live->txtHijriAdjust.Text(); });
    M_civil::setMonthNamesSource([live] { return live->chkMonthNames.checked(); });
    Common::setInterfaceSource([live] {
        const SetupModel &m = *live;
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
    if (!isLive())
        return; // only the live settings speak for the program
    for (int i = 0; i < 2; ++i) {
        // Fonts 0 and 1 go to slots 1 and 2; slot 0 is left alone.
        Common::UserFonts[i + 1] = UserFonts[i].desc();
        Common::UserFontColors[i + 1] = UserFonts[i].color;
    }
}

} // namespace Settings
