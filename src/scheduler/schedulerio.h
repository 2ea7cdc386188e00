#pragma once
// What the scheduler reads from the rest of the program and what it hands to the main window.
// Each side is a small interface so that the scheduler runs, and is tested, without the windows
// that own these values: the live settings, the current-city store, the fixed-times table, the
// sound player and the main window's controls.
#include "engine/astronomy/cityparams.h"
#include "engine/astronomy/cityrules.h"

#include <QString>
#include <QVariant>

#include <array>
#include <cstdint>

// The live settings the scheduler reads (the settings window's controls, by their names).
class SchedulerSetup {
public:
    virtual ~SchedulerSetup() = default;
    virtual bool OpDB() const = 0;     // data source: the fixed-times table
    virtual bool OpArabic() const = 0; // interface language
    virtual bool opHijri() const = 0;  // one date: the Hijri one
    virtual int chkTwoDates() const = 0;
    virtual int cmbCountryListIndex() const = 0;
    virtual qint32 cmbCountryItemData(int index) const = 0; // Countries.ID
    virtual QString cmbCityText() const = 0;                // the current city's Latin name
    virtual int chkAllahAkbar() const = 0;                  // pop-up after an announcement
    virtual int chkOldAthan() const = 0;                    // checked: the picture pop-up
    virtual int chkAfterAthan() const = 0;
    virtual int chkIqama() const = 0; // the full iqama
    virtual int cmbAthanListIndex() const = 0;
    virtual int cmbAthanListCount() const = 0;
    virtual void setCmbAthanListIndex(int index) = 0;
    virtual int cmbAthanFajerListIndex() const = 0;
    virtual int cmbAthanFajerListCount() const = 0;
    virtual QString txtSohour() const = 0;
    virtual QString txtImsak() const = 0;
    virtual QString txtAzkar() const = 0;
    virtual QString txtIshaDelay() const = 0; // minutes added to every Isha, as typed
    // Continuous random reading off (the settings' box unticked, with its own reaction).
    virtual void switchReadQuranOff() = 0;
};

// The current city (the global city-setup store): its boxes by their controls' names and its
// names. The daylight-saving test writes the computed rule days back through Common::CityRules.
class CurrentCity : public Common::CityRules {
public:
    virtual Common::CityTexts texts() const = 0;
    virtual QString txtCity() const = 0;
    virtual QString txtArabicCity() const = 0;

    // The city's parameters as the engine takes them, read from the boxes with the engine's one
    // reader.
    Common::CityParams params() const { return Common::ReadCity(texts()); }
};

// A city held in plain values: the stand-in store until the city setup is wired, and the tests'.
struct CityValues : CurrentCity {
    QString LODeg = QStringLiteral("0"), LOMin = QStringLiteral("0"), LOSec = QStringLiteral("0");
    int Longitude = 0;
    QString LADeg = QStringLiteral("0"), LAMin = QStringLiteral("0"), LASec = QStringLiteral("0");
    int Latitude = 0;
    QString RefDeg = QStringLiteral("0"), RefMin = QStringLiteral("0");
    int Ref = 0;
    QString Altitude = QStringLiteral("0");
    bool Meter = true;
    QString GMT = QStringLiteral("0");
    QString TwilightDeg1 = QStringLiteral("18"), TwilightMin1 = QStringLiteral("0");
    QString TwilightDeg2 = QStringLiteral("18"), TwilightMin2 = QStringLiteral("0");
    bool SumEna = false;
    int SumFrom = 0, SumTo = 0;
    QString SumDay1 = QStringLiteral("0"), SUMMon1 = QStringLiteral("0");
    QString SUMDay2 = QStringLiteral("0"), SUMMon2 = QStringLiteral("0");
    QString Fajer, Isha;
    QString TimeDiff = QStringLiteral("0");
    bool Hanafi = false;
    QString City, ArabicCity;

    Common::CityTexts texts() const override
    {
        Common::CityTexts t;
        t.txtLODeg = LODeg;
        t.txtLOMin = LOMin;
        t.txtLOSec = LOSec;
        t.cmbLongitude = Longitude;
        t.txtLADeg = LADeg;
        t.txtLAMin = LAMin;
        t.txtLASec = LASec;
        t.cmbLatitude = Latitude;
        t.txtRefDeg = RefDeg;
        t.txtRefMin = RefMin;
        t.cmbRef = Ref;
        t.txtAltitude = Altitude;
        t.opMeter = Meter;
        t.txtGMT = GMT;
        t.txtTwilightDeg1 = TwilightDeg1;
        t.txtTwilightMin1 = TwilightMin1;
        t.txtTwilightDeg2 = TwilightDeg2;
        t.txtTwilightMin2 = TwilightMin2;
        t.chkSumEna = SumEna;
        t.cmbSumFrom = SumFrom;
        t.cmbSumTo = SumTo;
        t.txtSumDay1 = SumDay1;
        t.txtSUMMon1 = SUMMon1;
        t.txtSUMDay2 = SUMDay2;
        t.txtSUMMon2 = SUMMon2;
        t.txtTimeDiff = TimeDiff;
        t.txtFajer = Fajer;
        t.txtIsha = Isha;
        t.OpHanafi = Hanafi;
        return t;
    }
    QString txtCity() const override { return City; }
    QString txtArabicCity() const override { return ArabicCity; }
    bool chkSumEna() const override { return SumEna; }
    int cmbSumFrom() const override { return SumFrom; }
    int cmbSumTo() const override { return SumTo; }
    void setTxtSumDay1(int day) override { SumDay1 = QString::number(day); }
    void setTxtSUMDay2(int day) override { SUMDay2 = QString::number(day); }
};

// The fixed-times table: the rows of one country and calendar day. Each row holds the six
// columns T1, t2, t3, T4, T5, Sunrise in that order, as stored (a time, a date-time, a text, or
// null for an empty cell). ok is false when the table could not be read at all.
class CalendarTable {
public:
    using Row = std::array<QVariant, 6>;
    virtual ~CalendarTable() = default;
    virtual QList<Row> rows(qint32 country, int month, int day, bool &ok) = 0;
};

// The one sound path and the player's state.
class SchedulerSound {
public:
    virtual ~SchedulerSound() = default;
    // Plays the file and returns when it has ended or was stopped (timers run meanwhile).
    virtual void Play(const QString &file, const QString &from, const QString &to, float volume) = 0;
    virtual void mpStop() = 0;
    // Stops the playback; the waiting Play call then returns.
    virtual void StopMP3() = 0;
    virtual bool PlayerBusy() const = 0;
    // 0: a file plays or stopped less than 7.5 s ago; 1: the lecture stream plays.
    virtual bool PlayingFlags(int index) const = 0;
    virtual bool QuranPlaying() const = 0;
    virtual void setQuranPlaying(bool on) = 0;
    // A playback was cut short (read and cleared by the recitations).
    virtual void setPlayStopped(bool on) = 0;
};

// A label of the main window as the scheduler writes it (colours 0x00BBGGRR).
struct Label {
    QString Caption;
    QString Tag;
    QString ToolTipText;
    quint32 ForeColor = 0;
    quint32 BackColor = 0xFFFFFF;
    bool operator==(const Label &) const = default;
};

// One call of the tray icon service: message 0 add / 1 modify / 2 delete; icon 0 is the main
// window's own icon, 1 and 2 the two icons of the time of day.
struct TrayCall {
    int message = 1;
    int icon = 0;
    QString tip;
    QString title;
    QString text;
    int balloonIcon = 2;
    int flags = 21;
    int timeoutMs = 5000;
};

// What the main window shows for the scheduler. Every method has a harmless default so that the
// scheduler runs before (and without) a main window.
class SchedulerDisplay {
public:
    virtual ~SchedulerDisplay() = default;
    // The time labels lT(0..5), the highlight Shape4 (Top in twips), the message line lMsg, the
    // date line lDate, the status line CurSettings and the playing lamp LPLay (back colour).
    virtual void showTimeLabel(int index, const Label &label) { (void)index, (void)label; }
    virtual void moveHighlight(int topTwips) { (void)topTwips; }
    virtual void showMessage(const Label &lMsg) { (void)lMsg; }
    virtual void showDate(const Label &lDate) { (void)lDate; }
    virtual void showStatus(const Label &CurSettings) { (void)CurSettings; }
    virtual void showLamp(quint32 backColor) { (void)backColor; }
    // The occasion line Occasions, centred in its frame.
    virtual void showOccasion(const Label &line) { (void)line; }
    // The check mark of the tray menu item "Stop Playing".
    virtual void showStopPlaying(bool checked) { (void)checked; }
    // mSystray.SetTrayIcon on the main window's callback window.
    virtual void setTrayIcon(const TrayCall &call) { (void)call; }
    // The main window's own icon: 1 or 2 by the time of day.
    virtual void setWindowIcon(int icon) { (void)icon; }
    // The language the main window is shown in ("Arabic" or "English").
    virtual QString windowLanguage() const { return QStringLiteral("English"); }
    virtual bool isVisible() const { return false; }
    virtual void setVisible(bool on) { (void)on; }
    // The title label fCaption (the title of the tray balloons).
    virtual QString fCaption() const { return QStringLiteral("Rovuzu"); }
    // A balloon window at the bottom right of the screen; returns its handle (0: none made).
    // The display calls MainScheduler::BalloonUnloaded when the user closes one.
    virtual int openBalloon(const QString &caller, const QString &title, const QString &body)
    {
        (void)caller, (void)title, (void)body;
        return 0;
    }
    virtual void closeBalloon(int handle) { (void)handle; }
    // The athan pop-up: the picture design when picture is true, else the dot design.
    virtual void showAthanPopup(bool picture) { (void)picture; }
    // missing (the sentence that names the missing file and its folder), then "Do you want to
    // download Athan Files?" (yes 6, no 7).
    virtual int askAthanDownload(bool arabic, const QString &missing)
    {
        (void)arabic;
        (void)missing;
        return 7;
    }
    // The main window's hide timer, restarted when a child window closes.
    virtual void restartHideTimer() {}
    // Closing is set: unload the main window, which ends the program.
    virtual void unloadMainWindow() {}
};

// The subsystems the scheduler hands work to as the day goes: the memos and the azkar reminders
// of the minute block, the occasion line of a new day, and the download of a missing athan pack
// (and whether one can be made at all).
// The program implements it (src/app), each call going to its subsystem; a scheduler asked for
// one before the program gave it is a wiring fault.
class SchedulerNeighbours {
public:
    virtual ~SchedulerNeighbours() = default;
    // Once a minute, after the athan: the memos that fall due.
    virtual void CheckMemos() = 0;
    // Once a minute while the azkar reminder is on (txtAzkar not 0).
    virtual void PlayAzkar() = 0;
    // A new date line: the day's occasion.
    virtual void ShowOccasion() = 0;
    enum class AthanPack {
        Fetched,     // fetched, checked and unpacked (a pack is never executed)
        NotFetched,  // the download failed or was refused; the downloader has said why
        Unavailable, // no downloader: the scheduler tells the user so
    };
    // The user said Yes to fetching the missing athan files.
    virtual AthanPack DownloadAthanPack() = 0;
    // Whether a fetched pack could be checked at all: false when this installation has no
    // download key. The scheduler then says so and asks no question that cannot be answered.
    virtual bool SignedDownloadPossible() const = 0;
};
