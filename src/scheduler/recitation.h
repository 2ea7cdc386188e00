#pragma once
// Between the prayers: a remembrance recording (azkar) every few minutes, Quran before each
// prayer (the next item of the play list, or verse after verse from a random place of the verse
// database) opened by a short intro, a countdown balloon in the last half hour, and the cut-off
// of a recitation less than 15 seconds before the prayer with a closing sound. Continuous reading
// recites at any time of day. Two 5-second timers and the scheduler's minute block drive it.
//
// Without any verse recording installed, "whole Quran" reads the play list instead, and says so on
// the status line once; a verse without a recording is named there once, not at every tick.
//
// Made beside the main scheduler, whose state (the day's times, the silent window, the cut-off
// flag, the countdown) it shares; Start() in the main window's load, after the scheduler's timers.
#include "platform/system/timerhub.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

namespace Common {
struct SoraTables;
}

class MainScheduler;
class SchedulerSound;

// The settings and the program state the recitation reads.
class RecitationHost {
public:
    virtual ~RecitationHost() = default;
    virtual QString txtAzkar() const = 0;  // remembrance every N minutes, 0 off
    virtual QString txtRemind() const = 0; // Quran from N minutes before a prayer, 0 off
    virtual QString txtBaloon() const = 0; // countdown balloon every N minutes
    virtual bool chkQuran() const = 0;     // recite from the verse database, not the play list
    virtual QStringList QuranList() const = 0;
    virtual void selectQuranListItem(int index) = 0; // 0-based
    virtual bool ReadQuranRandom() const = 0;        // continuous reading is on
    // Continuous reading has just been switched off (read and cleared).
    virtual bool takeQuranOptionChanged() = 0;
    // Continuous reading off, as the "Stop Playing" command leaves it.
    virtual void switchReadQuranOff() = 0;
    virtual bool PlayStopped() const = 0;
    virtual void setPlayStopped(bool on) = 0;
    virtual bool ProgramReady() const = 0;
    virtual bool UpdatesWindowOpen() const = 0;
};

// The per-verse recordings of the Quran database.
class VerseAudio {
public:
    virtual ~VerseAudio() = default;
    virtual bool isOpen() const = 0;
    virtual int verseCount(int sura) const = 0; // 1-114
    // The verse's recording; empty when it has none or cannot be read.
    virtual QByteArray recording(int sura, int verse) = 0;
    // Whether any verse has a recording at all (the shipped database has none).
    virtual bool hasRecordings() = 0;
};

// The verse table `Quran` (SoraNo, AiaNo, AiaMP3) on an open Qt SQL connection, the verse counts
// from the sura table.
class SqlVerseAudio final : public VerseAudio {
public:
    // soras: the verse counts of the open content (not owned, outliving this)
    SqlVerseAudio(QString connectionName, const Common::SoraTables &soras)
        : connection_(std::move(connectionName)), soras_(soras)
    {}
    bool isOpen() const override;
    int verseCount(int sura) const override;
    QByteArray recording(int sura, int verse) override;
    // Asked of the database once; recordings are not added while the program runs.
    bool hasRecordings() override;

private:
    QString connection_;
    const Common::SoraTables &soras_;
    int hasRecordings_ = -1; // not asked yet
};

class PrayerRecitation {
public:
    PrayerRecitation(MainScheduler &scheduler, SchedulerSound &sound, RecitationHost &host, VerseAudio &verses);
    ~PrayerRecitation();
    PrayerRecitation(const PrayerRecitation &) = delete;
    PrayerRecitation &operator=(const PrayerRecitation &) = delete;

    // The remembrance files from 001 again; Timer6 and Timer8 on.
    void Start();
    void Stop();

    void PlayAzkar(); // once per new minute while txtAzkar is not 0
    void Timer6_Timer();
    void CheckQuran();
    void PlayQuranIntro();
    void PlayRandomQuran();
    void Timer8_Timer();

    Platform::HubTimer Timer6{QStringLiteral("frmMain.Timer6")};
    Platform::HubTimer Timer8{QStringLiteral("frmMain.Timer8")};
    int AzkarTicks = 0;
    int AzkarIndex = 1;   // next remembrance file, 1 to 23
    int BalloonTicks = 0; // 5-second ticks since the last countdown balloon

    // A random recitation ends after this many verses in a row without a recording.
    static constexpr int MaxFailedVerses = 20;
    // Random numbers in [0, 1) for the random recitation's start.
    std::function<double()> Rnd;

private:
    // Minutes (interval "n") or seconds ("s") from now to prayer i's coming moment; false when
    // the prayer has no time.
    bool left(int prayer, const QString &interval, int &out) const;
    void note(const QString &arabic, const QString &english);
    bool toldNoRecordings_ = false;
    QSet<int> toldMissing_; // sura x 1000 + verse, named on the status line already

    MainScheduler &s_;
    SchedulerSound &sound_;
    RecitationHost &host_;
    VerseAudio &verses_;
};
