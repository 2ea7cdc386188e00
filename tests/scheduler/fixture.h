#pragma once
// Fakes around the scheduler: live settings and a city in plain values, a player that records
// every Play and lasts a set time of virtual time, a display that records everything it is told,
// and a fixed-times table in memory.
#include "core/common.h"
#include "core/msgbox.h"
#include "engine/astronomy/calcerror.h"
#include "platform/system/clock.h"
#include "platform/system/paths.h"
#include "platform/system/timerhub.h"
#include "scheduler/mainscheduler.h"
#include "support/printers.h"
#include "support/programfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

struct FakeSetup : SchedulerSetup {
    bool DB = false, Arabic = false, Hijri = false;
    int TwoDates = 1;
    int CountryIndex = 0;
    qint32 CountryId = 1;
    QString City = QStringLiteral("Amman");
    int AllahAkbar = 0, OldAthan = 0, AfterAthan = 1, FullIqama = 0;
    int Athan = 0, AthanCount = 9, AthanFajer = 0, AthanFajerCount = 3;
    QString Sohour = QStringLiteral("45"), Imsak = QStringLiteral("10"), Azkar = QStringLiteral("0");

    bool OpDB() const override { return DB; }
    bool OpArabic() const override { return Arabic; }
    bool opHijri() const override { return Hijri; }
    int chkTwoDates() const override { return TwoDates; }
    int cmbCountryListIndex() const override { return CountryIndex; }
    qint32 cmbCountryItemData(int) const override { return CountryId; }
    QString cmbCityText() const override { return City; }
    int chkAllahAkbar() const override { return AllahAkbar; }
    int chkOldAthan() const override { return OldAthan; }
    int chkAfterAthan() const override { return AfterAthan; }
    int chkIqama() const override { return FullIqama; }
    int cmbAthanListIndex() const override { return Athan; }
    int cmbAthanListCount() const override { return AthanCount; }
    void setCmbAthanListIndex(int i) override { Athan = i; }
    int cmbAthanFajerListIndex() const override { return AthanFajer; }
    int cmbAthanFajerListCount() const override { return AthanFajerCount; }
    QString txtSohour() const override { return Sohour; }
    QString txtImsak() const override { return Imsak; }
    QString txtAzkar() const override { return Azkar; }
    QString IshaDelay = QStringLiteral("0");
    QString txtIshaDelay() const override { return IshaDelay; }
    bool ReadQuran = false; // continuous random reading
    void switchReadQuranOff() override { ReadQuran = false; }
};

// Amman: 35° 56' E, 31° 57' N, GMT +2 (meridian 30° E), Egyptian angles.
inline CityValues amman()
{
    CityValues c;
    c.LODeg = "35";
    c.LOMin = "56";
    c.LOSec = "0";
    c.LADeg = "31";
    c.LAMin = "57";
    c.LASec = "0";
    c.RefDeg = "30";
    c.RefMin = "0";
    c.GMT = "2";
    c.TwilightDeg1 = "19";
    c.TwilightMin1 = "30";
    c.TwilightDeg2 = "17";
    c.TwilightMin2 = "30";
    c.City = "Amman";
    c.ArabicCity = QStringLiteral("عمان");
    return c;
}

struct PlayRecord {
    QDateTime at;
    QString file; // file name only
};

struct FakeSound : SchedulerSound {
    QList<PlayRecord> plays;
    QMap<QString, int> lengthMs; // by file name; default 30 s
    bool busy = false, quran = false, stopped = false, playStopped = false;
    bool flags[2] = {false, false};

    void Play(const QString &file, const QString &, const QString &, float) override
    {
        const QString name = QFileInfo(file).fileName();
        plays.append({Platform::clock().now(), name});
        busy = true;
        flags[0] = true;
        stopped = false;
        Platform::TimerHub::instance().waitUntil([this] { return stopped; }, lengthMs.value(name, 30000));
        busy = false;
        flags[0] = false;
    }
    void mpStop() override
    {
        stopped = true;
        busy = false;
    }
    void StopMP3() override
    {
        stopped = true;
        busy = false;
    }
    bool PlayerBusy() const override { return busy; }
    bool PlayingFlags(int i) const override { return flags[i]; }
    bool QuranPlaying() const override { return quran; }
    void setQuranPlaying(bool on) override { quran = on; }
    void setPlayStopped(bool on) override { playStopped = on; }

    QStringList namesSince(int from = 0) const
    {
        QStringList out;
        for (int i = from; i < plays.size(); ++i)
            out << plays[i].file;
        return out;
    }
};

struct Event {
    QDateTime at;
    QString kind; // "label", "highlight", "msg", "date", "status", "lamp", "stop", "tray", "icon",
                  // "balloon", "closeBalloon", "popup", "ask"
    QString text;
    int number = 0;
};

struct RecordingDisplay : SchedulerDisplay {
    QList<Event> events;
    QString language = QStringLiteral("English");
    bool visible = false;
    int nextBalloon = 1;
    int askAnswer = 7;

    void add(const QString &kind, const QString &text, int number = 0)
    {
        events.append({Platform::clock().now(), kind, text, number});
    }
    void showTimeLabel(int i, const Label &l) override { add("label", l.Caption, i); }
    void moveHighlight(int top) override { add("highlight", QString(), top); }
    void showMessage(const Label &l) override { add("msg", l.Caption); }
    void showDate(const Label &l) override { add("date", l.Caption); }
    void showStatus(const Label &l) override { add("status", l.Caption, int(l.ForeColor)); }
    void showLamp(quint32 c) override { add("lamp", QString(), int(c)); }
    void showStopPlaying(bool on) override { add("stop", QString(), on); }
    void setTrayIcon(const TrayCall &c) override { add("tray", c.text, c.flags); }
    void setWindowIcon(int icon) override { add("icon", QString(), icon); }
    QString windowLanguage() const override { return language; }
    bool isVisible() const override { return visible; }
    void setVisible(bool on) override { visible = on; }
    int openBalloon(const QString &caller, const QString &, const QString &body) override
    {
        add("balloon", caller + QStringLiteral(": ") + body, nextBalloon);
        return nextBalloon++;
    }
    void closeBalloon(int h) override { add("closeBalloon", QString(), h); }
    void showAthanPopup(bool picture) override { add("popup", QString(), picture); }
    int askAthanDownload(bool, const QString &missing) override
    {
        add("ask", missing);
        return askAnswer;
    }

    QList<Event> of(const QString &kind) const
    {
        QList<Event> out;
        for (const Event &e : events)
            if (e.kind == kind)
                out.append(e);
        return out;
    }
};

struct FakeCalendar : CalendarTable {
    QList<Row> result;
    bool ok = true;
    int calls = 0;
    QList<Row> rows(qint32, int, int, bool &okOut) override
    {
        ++calls;
        okOut = ok;
        return result;
    }
};

// The subsystems beside the scheduler: what they were handed, and the athan pack's fate.
struct RecordingNeighbours : SchedulerNeighbours {
    int memos = 0, azkar = 0, occasions = 0, downloads = 0;
    AthanPack pack = AthanPack::Unavailable;
    bool signedPossible = true; // false: this installation has no download key
    void CheckMemos() override { ++memos; }
    void PlayAzkar() override { ++azkar; }
    void ShowOccasion() override { ++occasions; }
    AthanPack DownloadAthanPack() override
    {
        ++downloads;
        return pack;
    }
    bool SignedDownloadPossible() const override { return signedPossible; }
};

// A program folder of its own, virtual time, the program ready, message boxes answered.
// The engine's calculation failures go to the report box, as the program wires them.
struct CalcErrorsToBoxes final : Common::CalcErrorReport {
    void report(const QString &operation, const QString &text, int style) override
    {
        Common::ShowMsgBox(text, style, operation);
    }
};

class SchedulerFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        program.ProgramReady = true;
        Common::setCalcErrorReport(&calcReports);
        Platform::TimerHub::instance().useVirtualTime(&clock);
    }
    void TearDown() override
    {
        Common::setCalcErrorReport(nullptr);
        Platform::TimerHub::instance().useVirtualTime(nullptr);
    }
    void setNow(const QDateTime &t) { clock.setNow(t); }
    // Creates the named sound files in the program folder (the athan list checks them).
    void makeSounds(const QStringList &names)
    {
        for (const QString &n : names) {
            QFile f(QDir(home.path()).filePath(n));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("ID3");
        }
    }

    // the test's own boxes: none answered by a window, every one recorded
    Common::MsgBoxes msgBoxes;
    CalcErrorsToBoxes calcReports;
    RecordingNeighbours neighbours;
    // the program's state the schedulers of a test are given: ready, not closing
    Common::ProgramState program;
    TestSupport::FreshProgramFolder home;
    Platform::VirtualClock clock{QDateTime(QDate(2024, 3, 19), QTime(12, 0))};
};
