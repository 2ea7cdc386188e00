// The settings window's behaviour that needs no widgets: its load, repaint, closing, tabs,
// fonts and the option boxes that act at once.
#include "settings/setupmodel.h"

#include "core/common.h"
#include "core/log.h"
#include "core/msgbox.h"
#include "platform/system/userstore.h"
#include "core/programstate.h"
#include "settings/services.h"

namespace Settings {

// The order matters: the font slots get their defaults and the country list is loaded before
// ReadSettings, which needs them in place to put the stored values over them. FillSupportList runs
// ahead of the stored language; Form_Paint refills that list when the language differs.
void SetupModel::Form_Load()
{
    if (programState().Closing)
        return;
    FillSupportList();
    // the user fonts start as the font of the window's two font buttons
    UserFonts = {FontSlot(), FontSlot()};
    Common::ShowStatus(QStringLiteral("Get CD Drives"));
    ListCDDrives();
    Common::ShowStatus(QStringLiteral("Read Countries"));
    loadCountries();
    Common::ShowStatus(QStringLiteral("read Setup INI"));
    ReadSettings();
    Common::ShowStatus(QStringLiteral("read Quran List"));
    LoadQuranList();
    Common::ShowStatus(QStringLiteral("Refresh DB"));
    currentCity().refreshCity();
    Common::ShowStatus(QStringLiteral("Refresh Athan"));
    FillAthanLists();
    LinkTarget = MirrorSite();
    // Sets the buttons to match the loaded box directly, without the holyQuranOpen() test that
    // chkQuran_Click makes.
    if (chkQuran.checked()) {
        cmdQuran.setEnabled(false);
        cmdAddMp3.setEnabled(false);
        cmdDelMP3.setEnabled(false);
    }
    systemServices().applyFontsToAll();
    // Taken last, when the stored location is in the lists, as the positions RestoreLocation goes
    // back to.
    LastCountryIndex = static_cast<qint16>(cmbCountry.ListIndex());
    LastCityIndex = static_cast<qint16>(cmbCity.ListIndex());
}

void SetupModel::Form_Paint(bool minimised, const std::function<void(const QString &)> &switchLanguage)
{
    if ((Tag == QLatin1String("English") && !OpEnglish.Value())
        || (Tag == QLatin1String("Arabic") && !OpArabic.Value()))
        FillSupportList();
    // The user's present choice must be picked up before FillAthanLists clears both lists below,
    // or the refill would bring back the older position. A list without a selection (-1) leaves
    // the remembered one alone.
    if (cmbAthan.ListIndex() >= 0)
        AthanIndex = static_cast<qint16>(cmbAthan.ListIndex());
    if (cmbAthanFajer.ListIndex() >= 0)
        AthanFajerIndex = static_cast<qint16>(cmbAthanFajer.ListIndex());
    // A minimised window keeps its language, and Tag with it, until a later repaint finds it open.
    // Tag must change before FillAthanLists, which picks the names by it.
    if (!minimised) {
        QString to;
        if (Tag != QLatin1String("Arabic") && OpArabic.Value())
            to = QStringLiteral("Arabic");
        else if (Tag != QLatin1String("English") && OpEnglish.Value())
            to = QStringLiteral("English");
        if (!to.isEmpty()) {
            if (switchLanguage)
                switchLanguage(to);
            Tag = to;
        }
    }
    FillAthanLists();
    LinkTarget = QStringLiteral("mailto:") + ContactEmail();
}

void SetupModel::RestoreLocation()
{
    // The country goes first, as the city position counts within that country's list. If the
    // country is refused, the city is not tried.
    try {
        cmbCountry.setListIndex(LastCountryIndex);
        cmbCity.setListIndex(LastCityIndex);
    } catch (const InvalidValue &) {
        // the lists changed under the remembered positions: keep what is shown
    }
}

QString SetupModel::ApplyQuestion() const
{
    return OpArabic.Value() ? QStringLiteral("حفظ التعديلات؟") : QStringLiteral("Apply settings?");
}

void SetupModel::FillSupportList()
{
    // The flag stays up through the refill and the selection of entry 0, so that a reaction can
    // tell them from a choice by the user.
    FillingSupport = true;
    cmbSupport.Clear();
    if (OpEnglish.Value()) {
        for (const char *e : {"New Books", "RealPlayer", "Support Programs", "Arabic Fonts"})
            cmbSupport.AddItem(QString::fromLatin1(e));
    } else {
        for (const QString &a :
             {QStringLiteral("اضافة كتب"), QStringLiteral("تنصيب ريال بليير"), QStringLiteral("برامج دعم"),
              QStringLiteral("خطوط عربية"), QStringLiteral("حافظ الشاشة")})
            cmbSupport.AddItem(a);
    }
    cmbSupport.setListIndex(0);
    FillingSupport = false;
}

void SetupModel::chkTab_Click(int index)
{
    if (!chkTab[index].checked())
        return; // a click that clears the box leaves its page in front
    // Makes the four boxes act as one group: ticking index 2 clears 0, 1 and 3. Should clearing a
    // box run this method again, it returns at the test above.
    for (int i = 0; i < 4; ++i)
        if (i != index)
            chkTab[i].setValue(0);
}

void SetupModel::cmdFont_Chosen(int index)
{
    // The character set is put back whatever the dialog left, on Cancel too. The slots are then
    // published before the windows are told to apply them.
    UserFonts[index].charset = 178;
    PublishUserFonts();
    systemServices().applyFontsToAll();
}

void SetupModel::Timer1_Timer()
{
    if (Timer1Tag == QLatin1String(".")) {
        cmdApply.setCaption(SavedApplyCaption, cmdApply.Tag());
        Timer1.setEnabled(false);
        return;
    }
    // The caption is saved again each time it is about to be blanked, so a text changed between
    // blinks is the one that returns. The button's Tag is passed through unchanged.
    if (!cmdApply.Caption().isEmpty()) {
        SavedApplyCaption = cmdApply.Caption();
        cmdApply.setCaption(QString(), cmdApply.Tag());
    } else {
        cmdApply.setCaption(SavedApplyCaption, cmdApply.Tag());
    }
}

void SetupModel::chkAllahAkbar_Click()
{
    if (!chkAllahAkbar.checked())
        chkOldAthan.setValue(0);
}

void SetupModel::chkOldAthan_Click()
{
    // Runs when the box is ticked or cleared, but not when chkAllahAkbar_Click clears it, because
    // chkAllahAkbar is already off by then.
    if (chkAllahAkbar.checked())
        mainDisplay().allahAkbarPreview();
}

void SetupModel::chkAudio_Click()
{
    const bool on = chkAudio.checked();
    const QString ar = on ? QStringLiteral("تحكم صوت - قورفي") : QStringLiteral("تحكم صوت - وندوز");
    const QString en = on ? QStringLiteral("SoundVol-Qorvi") : QStringLiteral("SoundVol-Win");
    // The second text is the same caption in the other language, kept as the button's Tag. The
    // choice is stored at once, without waiting for Apply.
    if (OpArabic.Value())
        chkAudio.setCaption(ar, en);
    else
        chkAudio.setCaption(en, ar);
    Platform::SaveSetting(Platform::AppName, QStringLiteral("Settings"), QStringLiteral("SoundControl"),
                          on ? QStringLiteral("1") : QStringLiteral("0"));
}

void SetupModel::chkQuran_Click()
{
    const bool open = systemServices().holyQuranOpen();
    if (!open && chkQuran.Value() != 0) {
        chkQuran.setValue(0); // runs this reaction once more
        return;
    }
    const bool partial = !chkQuran.checked();
    cmdQuran.setEnabled(partial);
    cmdAddMp3.setEnabled(partial);
    cmdDelMP3.setEnabled(partial);
}

void SetupModel::chkReadQuran_Click()
{
    const bool on = chkReadQuran.checked();
    Common::PlayerState &player = playerState();
    // The old value is read before it is overwritten, because only a change from on to off raises
    // QuranOptionChanged.
    const bool was = player.ReadQuranRandom;
    player.ReadQuranRandom = on;
    mainDisplay().setReadQuranMenu(on);
    if (was && !on)
        player.QuranOptionChanged = true;
}

} // namespace Settings
