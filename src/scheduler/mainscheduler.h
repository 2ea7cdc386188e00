#pragma once
// The main window's scheduler: today's times of the current city, the prayer state and its
// countdown, the clock timers with their once-a-minute block, the athan with its announcement,
// the iqama and the Ramadan alarms. It holds the state that the main window shows (the time
// labels, the message, date and status lines) and tells the window through SchedulerDisplay.
//
// Construct it with the live settings, the current city and the sound path; give it the
// fixed-times table and a display when they exist. Then, in the main window's load:
//   ReadRotationCounters(); // the muezzin turns and the Quran item kept from the last run
//   readDatabase();   // today's times
//   StartTimers();    // Timer1, the state from the clock, Timer2 (once at once), Timer10
// Every read of the clock goes through Platform::clock() and every timer is a HubTimer, so a
// test runs a whole day in virtual time.
#include "core/programstate.h"
#include "engine/astronomy/cityparams.h"
#include "engine/astronomy/prayertimes.h"
#include "platform/system/timerhub.h"
#include "scheduler/schedulerio.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <cstdint>

class MainScheduler {
public:
    MainScheduler(SchedulerSetup &setup, CurrentCity &city, SchedulerSound &sound, CalendarTable *calendar = nullptr,
                  SchedulerDisplay *display = nullptr);
    ~MainScheduler();
    MainScheduler(const MainScheduler &) = delete;
    MainScheduler &operator=(const MainScheduler &) = delete;

    void setDisplay(SchedulerDisplay *display);
    // The program's state (not owned): an athan is announced only once the program is ready
    // and city checks may speak, and the tick ends the program once it is closing.
    // std::logic_error from programState() when none was given.
    void setProgramState(const Common::ProgramState *state) { program_ = state; }
    const Common::ProgramState &programState() const;

    // ---- day's times ----------------------------------------------------------------------
    void readDatabase();
    QString getT(int index) const { return index >= 0 && index < 6 ? TimeText[index] : QString(); }
    std::array<QString, 6> TimeText; // "HH:mm" by the shown-times index
    Common::DayTimes DayTimes{};     // the engine's seven times
    float DBTimeOffset = 0;          // minutes added to the table times
    QString QiblaD;
    // The day TimeText was read for, and the texts of the day before it. A prayer of an evening
    // may fall after its midnight (an Isha at 00:09): it belongs to that evening, and is still to
    // come on the next day, when TimeText already holds the new day's times.
    QDate TimesDate;
    std::array<QString, 6> EveTimeText;
    // The moment of prayer `index` (0-4) of the prayer day TimesDate + `day` (-1, 0 or 1; the
    // clock's date while no day was read), on the date Common::PrayerDayShifts puts it (an Isha
    // after midnight on the date after). The day before takes EveTimeText (today's texts while
    // there are none), the day after today's texts, as the countdown always did; invalid for a
    // missing time.
    QDateTime PrayerAt(int index, int day) const;
    // The first moment of prayer `index` after `now` (the reminders before a prayer).
    QDateTime NextPrayerAt(int index, const QDateTime &now) const;
    std::array<Label, 6> lT; // 0 Fajer, 1 Zuhr, 2 Asr, 3 Maghrib, 4 Isha, 5 Sunrise

    // ---- state and countdown --------------------------------------------------------------
    void CurState(int state, bool announce);
    void UpdateTimeLeft();
    void CheckAthanStartup();
    bool isSilent() const;
    static bool TimeIN(const QDateTime &T1, const QDateTime &t2, const QDateTime &t3);
    int CurrentState = 0;
    QString CountdownText;
    QDateTime LastCountdownTime;
    int Shape4Top = 240;
    Label lMsg;

    // ---- "Stop Playing" and the silent window ---------------------------------------------
    void mStop_Click(); // the tray command
    void SetStopPlaying(bool state);
    bool mStopChecked = false;
    QDateTime LastStopTime;

    // ---- clock timers ---------------------------------------------------------------------
    // The load's part: clock text, cleared day and minute marks, delays and athan turns read,
    // Timer1 on, the state from the clock, Timer2 on and run once, Timer10 on, the countdown.
    void StartTimers();
    void StopTimers();
    void Timer1_Timer();
    void Timer2_Timer();
    void Timer10_Timer();
    void AllahAkbarTimer_Timer();
    void SetupDate();
    // A failure that belongs on the date line (the summer-time test's): the caption in its
    // colour (0x00BBGGRR) until the next date line.
    void ShowDateLineError(const QString &caption, quint32 colour);
    void SetIconByTime();
    Platform::HubTimer Timer1{QStringLiteral("frmMain.Timer1")};
    Platform::HubTimer Timer2{QStringLiteral("frmMain.Timer2")};
    Platform::HubTimer Timer10{QStringLiteral("frmMain.Timer10")};
    Platform::HubTimer AllahAkbarTimer{QStringLiteral("frmMain.AllahAkbarTimer")};
    QString ClockText;
    QDate LastClockDate;
    QString LastDateLine;
    QString LastMinute;
    bool PlayingLamp = false;
    int StatusStep = 0;
    int IconNumber = 0; // the tray icon chosen last (1 or 2)
    Label lDate;
    Label CurSettings;
    quint32 LPLayBackColor = 0x4000; // the lamp's design colour
    bool QuranCutOff = false;

    // ---- athan ----------------------------------------------------------------------------
    void CheckAthan();
    void AnnounceRuruz(int index, bool announce);
    QString SelectAthan(int index);
    void Athan1();
    void Athan2();
    void ShowDoaa();
    // The prayer day and minute at which each prayer's athan was last called: a clock set back
    // over that minute does not call it again, while a prayer that a new city or new settings
    // moved to a later minute of the same day still sounds there. The prayer day of an Isha
    // after midnight is the evening's, so the day's change at midnight neither loses nor repeats it.
    std::array<QDate, 5> AthanDoneOn;
    std::array<QString, 5> AthanDoneAt;
    int AthanTurn = 0;
    int AthanFajerTurn = 0;
    // The last pre-prayer Quran item; kept across runs beside the two muezzin turns.
    int QuranListIndex = 0;
    // The three rotation counters from the per-user store ("Athan", "AthanFajer", "Quran").
    void ReadRotationCounters();
    bool DoaaBalloonOpen = false;
    int DoaaBalloon = 0;
    // A balloon window was closed (by the user or by the program).
    void BalloonUnloaded(const QString &caller);

    // ---- iqama ----------------------------------------------------------------------------
    void CheckIqama();
    // The delays from the per-user store ("Iqama 0".."Iqama 4" over 25, 15, 15, 5, 5).
    void LoadIqamaDelays();
    // A delay changed in the guide: stored and in force at once (0 stops that iqama).
    void SetIqamaDelay(int index, const QString &text);
    std::array<std::int16_t, 5> IqamaDelay{25, 15, 15, 5, 5};
    std::array<QDate, 5> IqamaDoneOn; // by prayer day, as the athan's

    // ---- Ramadan --------------------------------------------------------------------------
    void CheckSohour();
    void CheckImsak();
    void ShowSohour();
    bool SohourTime = false;

    // ---- neighbours ------------------------------------------------------------------------
    // The memos, the azkar, the occasions and the athan-pack download (not owned).
    void setNeighbours(SchedulerNeighbours *neighbours) { neighbours_ = neighbours; }
    // The neighbours given; std::logic_error when none were.
    SchedulerNeighbours &neighbours() const;

    // Prayer names of the state table and of the labels LS.
    static QString StateName(int state, bool arabic);
    static QString PrayerName(int index, bool arabic);
    // The supplication shown after every athan (Arabic in both interfaces).
    static const QString &DoaaText();

    SchedulerSetup &setup() { return setup_; }
    SchedulerDisplay &display() { return *display_; }
    CurrentCity &city() { return city_; }

private:
    void setCaptionByLanguage(Label &label, const QString &arabic, const QString &english);
    void announceTray(const QString &text);
    QString folderFile(const QString &name) const;
    int minutesLeftToFajer() const;
    void playFile(const QString &file);
    void previewAthan(int index);
    void showLabels(int from, int to);
    // One day's times: the engine's (steps 3 and 4, `step` following them), the fixed table's
    // row over them when there is one (its missing cells marked in `red`, may be null), and
    // the rest filled from the engine's.
    void calculateDay(const Common::CityParams &p, const QDate &date, bool summer, Common::DayTimes &times,
                      std::int16_t &status, int &step);
    void fixedTimesOfDay(const Common::CityParams &p, const QDate &date, const Common::DayTimes &times,
                         std::array<QString, 6> &texts, std::int16_t &status, std::array<bool, 6> *red, float &offset);
    void fillFromCalculation(const Common::DayTimes &times, std::array<QString, 6> &texts,
                             std::array<bool, 6> *red) const;
    // EveTimeText for the day before.
    void readEvening(const Common::CityParams &p, const QDate &date);
    QDate timesDay() const;
    // The current prayer's moment (the latest of its moments not after now), invalid when none.
    QDateTime currentPrayerAt(int index, const QDateTime &now) const;

    SchedulerSetup &setup_;
    CurrentCity &city_;
    SchedulerSound &sound_;
    const Common::ProgramState *program_ = nullptr;
    CalendarTable *calendar_ = nullptr;
    SchedulerDisplay fallbackDisplay_;
    SchedulerDisplay *display_ = &fallbackDisplay_;
    SchedulerNeighbours *neighbours_ = nullptr;
};
