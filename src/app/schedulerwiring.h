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
#include "scheduler/windows/frmruruz.h"
#include "mainwindow/mainservices.h"
#include "mainwindow/windows/maindisplay.h"
#include "settings/services.h"

#include <QHash>
#include <QIcon>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class frmMain;
namespace MainLoad {
class Sequence;
}
namespace DataBase {
class Databases;
}
namespace Online {
class DownloadCall;
}
namespace Settings {
class SetupModel;
}

namespace App {

// The live settings as the scheduler reads them.
class LiveSetup final : public SchedulerSetup {
public:
    explicit LiveSetup(Settings::SetupModel &settings) : settings_(settings) {}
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

private:
    Settings::SetupModel &settings_;
};

// The program-wide city store (CitySetup::CurrentCity()). Until the start-up has loaded it every
// box reads empty, which the day's times report as any unreadable city.
class StoreCity final : public CurrentCity {
public:
    Common::CityTexts texts() const override;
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
    PlayerSound(Common::PlayerState &state, frmPlayer &player) : state_(state), player_(player) {}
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
    frmPlayer &player_;
};

// What the player shows and reads of the windows: the settings window's preview buttons, the
// own-volume choice and the main window's volume slider.
class WindowPlayerHost final : public PlayerHost {
public:
    WindowPlayerHost(frmMain *f, const Settings::SetupModel &settings) : f_(f), settings_(settings) {}
    void SetPreviewCaption(const QString &button, const QString &arabic, const QString &english) override;
    bool OwnVolume() const override;
    qint32 SliderVolume() const override;
    void ProgressBar(qint32 position, float length) override;
    void ProgressBarReset() override;
    // The athan stops the lecture browser's player while it plays.
    void StopLectureStream() override;

private:
    QPointer<frmMain> f_;
    const Settings::SetupModel &settings_;
};

class GuideLink;

class SchedulerWiring {
public:
    // player: the program's player state, lent to the player, the alarms and the settings' sound
    // buttons; databases: the open databases, whose main one holds the fixed-times table;
    // settings: the live settings. All outlive this wiring.
    SchedulerWiring(Common::PlayerState &player, DataBase::Databases &databases, Settings::SetupModel &settings);
    ~SchedulerWiring();
    SchedulerWiring(const SchedulerWiring &) = delete;
    SchedulerWiring &operator=(const SchedulerWiring &) = delete;

    // Puts the scheduler's steps into the main window's load and lends its work to the main
    // window and the settings; download: the program's download call for a missing athan pack,
    // which outlives this wiring.
    void wire(MainLoad::Sequence &mainLoad, frmMain *f, Online::DownloadCall &download);

    MainScheduler &scheduler() { return *scheduler_; }
    // The scheduler's timers and the player's stop command, at the program's end.
    void stopTimers();
    MainWindow::MainDisplay &display() { return *display_; }
    Settings::SetupModel &settings() { return settings_; }
    // The program's one sound player, which this wiring owns.
    frmPlayer &player() { return soundPlayer_; }
    Common::PlayerState &playerState() { return player_; }
    // The occasions table (filled by the load's "Islamic Events" step).
    const OccasionTable &occasions() const { return occasions_; }
    MemoScheduler &memos() { return *memos_; }
    PrayerRecitation &recitation() { return *recitation_; }
    // Where the memos' SMS and e-mail wait for the notifier.
    Outbox::Store &outbox() { return outbox_; }
    // The prayer-period guide's link (null before wire()).
    frmRuruz::Link *guideLink() const;
    // The notifier the memos' messages go on to, as the messaging wiring lends it (none: they
    // wait in the outbox).
    void setNotifier(std::function<Messaging::Notifier *()> notifier) { notifier_ = std::move(notifier); }

private:
    Common::PlayerState &player_;
    Settings::SetupModel &settings_;
    // the one player every sound of the program goes through; made first, ended last
    frmPlayer soundPlayer_;
    Common::ProgramState *program_ = nullptr;  // given by the load at wiring time
    Online::DownloadCall *download_ = nullptr; // given at wiring time
    LiveSetup setup_;
    StoreCity city_;
    PlayerSound sound_;
    SqlCalendarTable calendar_;
    std::function<Messaging::Notifier *()> notifier_;
    std::unique_ptr<SchedulerNeighbours> neighbours_;
    std::unique_ptr<MainWindow::MainDisplay> display_;
    std::unique_ptr<WindowPlayerHost> host_;
    std::unique_ptr<MainScheduler> scheduler_;
    OccasionTable occasions_;
    OccasionLine occasionLine_{occasions_};
    Outbox::Store outbox_; // in the main database
    ProgramMemoActions memoActions_{settings_};
    std::unique_ptr<MemoScheduler> memos_;
    LiveRecitationHost recitationHost_{settings_, player_};
    SqlVerseAudio verses_; // the whole Quran's recordings
    std::unique_ptr<PrayerRecitation> recitation_;
    std::unique_ptr<QObject> minimiseWatch_;
    std::unique_ptr<GuideLink> guideLink_;
    std::unique_ptr<MainWindow::TimesHost> times_;
    std::unique_ptr<Settings::MainDisplay> settingsDisplay_;
    std::unique_ptr<Settings::Player> settingsPlayer_;
};

} // namespace App
