#pragma once
// The program's live settings: the values of the settings window's controls, under the
// controls' names, kept in section [Setup] of Rovuzu.ini (and a few in the per-user store),
// loaded once at start-up and written back by Apply. main owns the one live model of the run and
// lends it to every window that reads it, whether the settings window is shown or not.
#include "core/playerstate.h"
#include "engine/citysetup/controls.h"
#include "platform/system/timerhub.h"
#include "platform/system/fonts.h"
#include "settings/controls.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace Settings {

// One of the two user font slots (the font object and its colour).
// The font object (name, size, style, weight, character set) with its colour.
struct FontSlot : Platform::FontDesc {
    // the design font of the settings window's font buttons
    FontSlot()
    {
        name = QStringLiteral("Tahoma");
        charset = Platform::ArabicCharset;
    }
    quint32 color = 0xFF0000; // 0x00BBGGRR

    // The font object's coupling of bold and weight.
    void setBold(bool b)
    {
        bold = b;
        weight = b ? 700 : 400;
    }
    void setWeight(int w);  // InvalidValue outside 1..1000
    void setSize(double s); // InvalidValue unless above 0 and at most 2048
    void setCharset(int c); // InvalidValue outside 0..255
    // The font object as the window kit and the font dialog hold it (the colour apart).
    const Platform::FontDesc &desc() const { return *this; }
    bool operator==(const FontSlot &) const = default;
};

// Number boxes are read as the city store reads its own: Common::BoxNumber takes the number a
// text begins with, Common::RoundHalfEven rounds halves to the even neighbour.
// A number as a number box shows it ("0", "30", "-1", "1.5").
QString NumberText(double v);

// Jet buffer sizes of the slider: 128 * 2^position KB for positions 0..6, 7 = engine default (0).
int BufferSliderPosition(qint32 kb);
qint32 BufferSizeOfPosition(int position);

class SetupModel {
public:
    // The live settings speak for the program (they publish the user fonts, and their window is
    // one of the program's windows); any other model is a scratch copy that only holds values.
    enum class Role { Scratch, Live };
    explicit SetupModel(Role role = Role::Scratch);
    bool isLive() const { return role_ == Role::Live; }
    SetupModel(const SetupModel &) = delete;
    SetupModel &operator=(const SetupModel &) = delete;

    // The program's player state (not owned), which the continuous-reading box and the Quran
    // preview set; std::logic_error from playerState() when none was given.
    void setPlayerState(Common::PlayerState *state) { playerState_ = state; }
    Common::PlayerState &playerState() const;

    // ---- controls -------------------------------------------------------------------------
    // Location (shown on every page)
    ComboBox cmbCountry{true}; // item data: Countries.ID
    ComboBox cmbCity{true};
    // Interface
    OptionButton OpArabic, OpEnglish;
    OptionButton opGregorian, opHijri;
    TextBox txtHijriAdjust;
    TextBox txtIshaDelay;
    CheckBox chkAfterAthan, chkMonthNames, chkIqama, chkAudio, chkQuran, chkTwoDates;
    TextBox txtTakbeer; // not kept
    ListBox QuranList;
    std::array<Button, 2> cmdFont;
    CheckBox chkButtons, chkTexts;
    std::array<CheckBox, 4> chkTab; // page tabs: Internet, Options, Sound, Database
    // Internet page
    TextBox txtTimeSync, txtUpgrade;
    ComboBox cmbMirror;
    CheckBox chkDialUp;
    ComboBox cmbDialUp;
    TextBox txtIP, txtPort;
    // Options page
    TextBox txtRemind, txtBaloon, txtSohour, txtImsak, txtAzkar;
    CheckBox chkTips, chkReadQuran, chkAllahAkbar, chkOldAthan, chkBasmala;
    // Sound page
    ComboBox cmbAthan, cmbAthanFajer;
    // Database page
    OptionButton OpDB, OpCalc;
    Slider dbOptimize{0, 7, 7};
    std::array<ComboBox, 3> cmbCDs{ComboBox(false, true), ComboBox(false, true), ComboBox(false, true)};
    ComboBox cmbSupport;
    Button OS; // information label
    // Buttons whose state the program changes
    Button cmdQuran, cmdAddMp3, cmdDelMP3, cmdApply;

    // ---- window variables -----------------------------------------------------------------
    qint16 AthanIndex = 0;
    qint16 AthanFajerIndex = 0;
    qint16 LastCountryIndex = -1;
    qint16 LastCityIndex = -1;
    // Rovuzu.ini named a country or city that the lists do not hold: the lists show the first
    // entries in its place, told to the user, and that city is never written for (see
    // CitySetup::SourceStandsIn) until settings are applied.
    bool LocationStandsIn = false;
    bool FillingSupport = false;
    QString LinkTarget;
    QString Tag = QStringLiteral("Arabic"); // the language the window is shown in
    std::array<FontSlot, 2> UserFonts;      // slot 1 = index 0, slot 2 = index 1
    // Apply-caption blinker: 500 ms, disabled as designed. A tag of "." ends the blinking with
    // the caption given back.
    Platform::HubTimer Timer1{QStringLiteral("frmSetup.Timer1")};
    QString Timer1Tag;
    QString SavedApplyCaption;
    void Timer1_Timer();

    // ---- the store ------------------------------------------------------------------------
    // Path of Rovuzu.ini.
    static QString iniPath();
    // frmSetup.ReadSettings: every key in the load order, each falling back to its default.
    void ReadSettings();
    // frmSetup.cmdApply_Click. False when nothing (or not everything) could be applied.
    bool cmdApply_Click();
    static qint32 GetMDACBuffer();
    static void SetMDACBuffer(qint32 kb);

    // ---- window logic without widgets -----------------------------------------------------
    // The load sequence of the window (everything but the widgets).
    void Form_Load();
    // The repaint: support list, remembered muezzin positions, language, muezzin lists, link.
    // switchLanguage is called with "Arabic" or "English" when the window must switch.
    void Form_Paint(bool minimised, const std::function<void(const QString &)> &switchLanguage);
    // Closing undoes an unapplied choice of country and city.
    void RestoreLocation();
    // "Apply settings?" in the interface language.
    QString ApplyQuestion() const;

    static void SelectByText(ComboBox &combo, const QString &text);
    // Hands the two font slots to the window kit, which applies them to every window.
    void PublishUserFonts() const;
    void FillSupportList();
    void chkTab_Click(int index);
    void cmdFont_Chosen(int index); // after the font dialog, OK or Cancel

    // Country and city (cmbCountry_Click is also run by the city setup window's Apply).
    void cmbCountry_Click();
    void cmdNew_Click();
    void cmdUpdate_Click();
    // Adds the 64 newer country names to a Countries table of exactly 206 rows.
    static bool UpgradeCountries();
    static const QStringList &NewCountries();
    void ImportLocations();

    // Sounds and the partial Quran list.
    void FillAthanLists();
    void LoadQuranList();
    bool SaveQuranList();
    void cmdAthan_Click();
    void cmdAthanFajer_Click();
    void cmdPLayShour_Click();
    void cmdTakbeer_Click();
    void cmdQuran_Click();
    void cmdRuruz_Click();
    void AddToQuranList(const QString &file); // after the open-file dialog
    void cmdDelMP3_Click();
    static const QStringList &AthanNames(bool arabic);
    static const QStringList &AthanFajerNames(bool arabic);
    // Entries that begin with this prefix are cut to their file name when the list loads.
    static QString DevSharePrefix();

    // Internet page and the contact link.
    void cmdGetProxy_Click();
    void cmdCheckSite_Click();
    QString MirrorSite() const;
    static QString ContactEmail();
    static const QStringList &MirrorNames();
    // The proxy of the desktop session: http_proxy (or https_proxy) read as a URL. False when
    // none is set or the value is not a URL with a host.
    static bool SessionProxy(QString &host, QString &port, QString *error = nullptr);
    // frmMain.CheckSite when the online services have not installed theirs: milliseconds until
    // "/Ver.asp" answered, -1 unreachable / not 200 / empty, -2 without the word "Version".
    static int CheckSite(const QString &site, const QString &proxyHost, const QString &proxyPort,
                         int timeoutMs = 10000);

    // Content CDs.
    void ListCDDrives();
    QString FindCDPath(const QString &cdNo) const;
    void TrimCDPath(int index);
    void RememberCDPath(int index);
    void CDFolderChosen(int index, const QString &folder); // after the folder dialog
    // After the destination dialog: asks, copies, or asks for the CD.
    void CopyContent(int index, const QString &destination);
    void cmbSupport_Click();
    // A content root that is one of the CD drives found at load (a drive, not a copied folder).
    bool isBareDrive(const QString &text) const;
    // The optical discs mounted on this machine; tests put their own volumes here.
    struct Volume {
        QString root;  // mount point
        QString label; // volume label
    };
    static std::function<QList<Volume>()> &volumeSource();

    // Codec installer, system sound library and database compaction.
    void cmdCodec_Click();
    // The volume button: the desktop's own volume control, or a word in the interface language
    // where this computer has none.
    void Image1_Click();
    void cmdCompact_Click();
    // Writes a compacted copy of an SQLite file beside it and puts it in the file's place in one
    // rename; the original stays whole until then. Empty on success, else the error.
    static QString CompactDatabaseFile(const QString &file, const QString &tempFile);
    // Copies the folder src into dest (arriving as dest/<name of src>), replacing files.
    static bool CopyFolder(const QString &src, const QString &dest);

private:
    void wireReactions();
    void loadCountries();
    void setDesignState();
    void chkAudio_Click();
    void chkQuran_Click();
    void chkReadQuran_Click();
    void chkOldAthan_Click();
    void chkAllahAkbar_Click();
    bool readingSettings_ = false;
    QStringList cdDrives_;
    Common::PlayerState *playerState_ = nullptr;
    Role role_;
};

// Points the readers below the settings (Hijri conversion, month names, interface choices) at the
// live values (nullptr: back to their defaults, once the live settings go). Called at start-up.
void InstallLiveSources(const SetupModel *live);

} // namespace Settings
