#pragma once
// The scheduler in the running program: what it reads (the live settings, the current city, the
// fixed-times table), the one player it plays through, and the main window it shows on. The
// adapters below only translate; the decisions stay in MainScheduler.
//
// The athan pop-up goes through the wiring's display().athanPopup (the two pop-up windows by
// default); the prayer-period guide opens through Settings::mainDisplay().showRuruz().
#include "app/alarmswiring.h"
#include "core/database/outbox.h"
#include "scheduler/calendartable.h"
#include "scheduler/mainscheduler.h"
#include "scheduler/memos.h"
#include "scheduler/occasions.h"
#include "scheduler/recitation.h"
#include "scheduler/player.h"
#include "scheduler/schedulerio.h"
#include "mainwindow/mainservices.h"
#include "settings/services.h"

#include <QHash>
#include <QIcon>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class frmMain;
class frmBalloon;
namespace MainLoad {
class Sequence;
}
namespace DataBase {
class Databases;
}

namespace App {

// The live settings (Settings::live()) as the scheduler reads them.
class LiveSetup final : public SchedulerSetup {
public:
    bool OpDB() const override;
    bool OpArabic() const override;
    bool opHijri() const override;
    int chkTwoDates() const override;
    int cmbCountryListIndex() const override;
    qint32 cmbCountryItemData(int index) const override;
    QString cmbCityText() const override;
    int chkAllahAkbar() const override;
    int chkOldAthan() const override;
    int chkAfterAthan() const override;
    int chkIqama() const override;
    int cmbAthanListIndex() const override;
    int cmbAthanListCount() const override;
    void setCmbAthanListIndex(int index) override;
    int cmbAthanFajerListIndex() const override;
    int cmbAthanFajerListCount() const override;
    QString txtSohour() const override;
    QString txtImsak() const override;
    QString txtAzkar() const override;
    QString txtIshaDelay() const override;
    void switchReadQuranOff() override;
};

// The program-wide city store (CitySetup::CurrentCity()). Until the start-up has loaded it every
// box reads empty, which the day's times report as any unreadable city.
class StoreCity final : public CurrentCity {
public:
    Common::CityParams params() const override;
    QString txtLODeg() const override;
    QString txtLOMin() const override;
    QString txtLOSec() const override;
    int cmbLongitude() const override;
    QString txtLADeg() const override;
    QString txtLAMin() const override;
    QString txtLASec() const override;
    int cmbLatitude() const override;
    QString txtRefDeg() const override;
    QString txtRefMin() const override;
    int cmbRef() const override;
    QString txtAltitude() const override;
    bool opMeter() const override;
    QString txtGMT() const override;
    QString txtTwilightDeg1() const override;
    QString txtTwilightMin1() const override;
    QString txtTwilightDeg2() const override;
    QString txtTwilightMin2() const override;
    QString txtSumDay1() const override;
    QString txtSUMMon1() const override;
    QString txtSUMDay2() const override;
    QString txtSUMMon2() const override;
    QString txtFajer() const override;
    QString txtIsha() const override;
    QString txtTimeDiff() const override;
    bool OpHanafi() const override;
    QString txtCity() const override;
    QString txtArabicCity() const override;
    bool chkSumEna() const override;
    int cmbSumFrom() const override;
    int cmbSumTo() const override;
    void setTxtSumDay1(int day) override;
    void setTxtSUMDay2(int day) override;
};

// The one player (frmPlayer) and the program's player state.
class PlayerSound final : public SchedulerSound {
public:
    explicit PlayerSound(Common::PlayerState &state) : state_(state) {}
    void Play(const QString &file, const QString &from, const QString &to, float volume) override;
    void mpStop() override;
    void StopMP3() override;
    bool PlayerBusy() const override;
    bool PlayingFlags(int index) const override;
    bool QuranPlaying() const override;
    void setQuranPlaying(bool on) override;
    void setPlayStopped(bool on) override;

private:
    Common::PlayerState &state_;
};

// What the player shows and reads of the windows: the settings window's preview buttons, the
// own-volume choice and the main window's volume slider.
class WindowPlayerHost final : public PlayerHost {
public:
    explicit WindowPlayerHost(frmMain *f) : f_(f) {}
    void SetPreviewCaption(const QString &button, const QString &arabic, const QString &english) override;
    bool OwnVolume() const override;
    qint32 SliderVolume() const override;
    void ProgressBar(qint32 position, float length) override;
    void ProgressBarReset() override;
    // The athan stops the lecture browser's player while it plays.
    void StopLectureStream() override;

private:
    QPointer<frmMain> f_;
};

// The main window as the scheduler's display.
class MainDisplay final : public SchedulerDisplay {
public:
    explicit MainDisplay(frmMain *f);
    ~MainDisplay() override;

    // The athan pop-up window (true: the picture design); empty: none.
    std::function<void(bool picture)> athanPopup;
    // A balloon of the scheduler was closed (the caller text it was opened with).
    std::function<void(const QString &caller)> balloonClosed;

    void showTimeLabel(int index, const Label &label) override;
    void moveHighlight(int topTwips) override;
    void showMessage(const Label &lMsg) override;
    void showDate(const Label &lDate) override;
    void showStatus(const Label &CurSettings) override;
    void showLamp(quint32 backColor) override;
    void showOccasion(const Label &line) override;
    void showStopPlaying(bool checked) override;
    void setTrayIcon(const TrayCall &call) override;
    void setWindowIcon(int icon) override;
    QString windowLanguage() const override;
    bool isVisible() const override;
    void setVisible(bool on) override;
    QString fCaption() const override;
    int openBalloon(const QString &caller, const QString &title, const QString &body) override;
    void closeBalloon(int handle) override;
    void showAthanPopup(bool picture) override;
    int askAthanDownload(bool arabic, const QString &missing) override;
    void restartHideTimer() override;
    void unloadMainWindow() override;

    // The icon by number: 0 the window's own, 1 the unpreferred periods, 2 the other times.
    QIcon icon(int number) const;
    // The open balloons by handle.
    QList<frmBalloon *> balloons() const;

private:
    QPointer<frmMain> f_;
    QIcon base_;
    QIcon unpreferred_;
    int nextBalloon_ = 1;
    QHash<int, QPointer<frmBalloon>> balloons_;
    QRect occasionFrame_; // the occasion line's place as designed
    // A balloon window that stands in for a desktop notice opens only while this display lives.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    int openBalloonWindow(const QString &caller, const QString &title, const QString &body);
};

class GuideLink;

class SchedulerWiring {
public:
    // player: the program's player state, lent to the player, the alarms and the settings' sound
    // buttons; databases: the open databases, whose main one holds the fixed-times table. Both
    // outlive this wiring.
    SchedulerWiring(Common::PlayerState &player, DataBase::Databases &databases);
    ~SchedulerWiring();
    SchedulerWiring(const SchedulerWiring &) = delete;
    SchedulerWiring &operator=(const SchedulerWiring &) = delete;

    // Puts the scheduler's steps into the main window's load and lends its work to the main
    // window and the settings.
    void wire(MainLoad::Sequence &mainLoad, frmMain *f);

    MainScheduler &scheduler() { return *scheduler_; }
    // The scheduler's timers and the player's stop command, at the program's end.
    void stopTimers();
    MainDisplay &display() { return *display_; }
    Common::PlayerState &playerState() { return player_; }
    // The occasions table (filled by the load's "Islamic Events" step).
    const OccasionTable &occasions() const { return occasions_; }
    MemoScheduler &memos() { return *memos_; }
    PrayerRecitation &recitation() { return *recitation_; }
    // Where the memos' SMS and e-mail wait for the notifier.
    Outbox::Store &outbox() { return outbox_; }

private:
    Common::PlayerState &player_;
    Common::ProgramState *program_ = nullptr; // given by the load at wiring time
    LiveSetup setup_;
    StoreCity city_;
    PlayerSound sound_;
    SqlCalendarTable calendar_;
    std::unique_ptr<SchedulerNeighbours> neighbours_;
    std::unique_ptr<MainDisplay> display_;
    std::unique_ptr<WindowPlayerHost> host_;
    std::unique_ptr<MainScheduler> scheduler_;
    OccasionTable occasions_;
    OccasionLine occasionLine_{occasions_};
    Outbox::Store outbox_;       // in the main database
    ProgramMemoActions memoActions_;
    std::unique_ptr<MemoScheduler> memos_;
    LiveRecitationHost recitationHost_{player_};
    SqlVerseAudio verses_;       // the whole Quran's recordings
    std::unique_ptr<PrayerRecitation> recitation_;
    std::unique_ptr<QObject> minimiseWatch_;
    std::unique_ptr<GuideLink> guideLink_;
    std::unique_ptr<MainWindow::TimesHost> times_;
    std::unique_ptr<Settings::MainDisplay> settingsDisplay_;
    std::unique_ptr<Settings::Player> settingsPlayer_;
};

} // namespace App
