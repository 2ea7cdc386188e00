#include "app/schedulerwiring.h"

#include "app/mediawiring.h"

#include "app/schedulerwindowswiring.h"
#include "core/common.h"
#include "core/database/database.h"
#include "core/helpers/mirrors.h"
#include "platform/numbers/numbers.h"
#include "core/uistate.h"
#include "core/windows/formhelpers.h"
#include "core/windows/language.h"
#include "core/windows/mbox.h"
#include "engine/astronomy/summertime.h"
#include "engine/citysetup/citystore.h"
#include "mainwindow/mainload.h"
#include "mainwindow/closing.h"
#include "mainwindow/menutables.h"
#include "mainwindow/openers.h"
#include "mainwindow/startupchecks.h"
#include "mainwindow/traymessages.h"
#include "mainwindow/windows/frmmain.h"
#include "online/manifest.h"
#include "online/packs.h"
#include "platform/devices/mixer.h"
#include "platform/system/paths.h"
#include "platform/system/profilefile.h"
#include "platform/system/userstore.h"
#include "scheduler/windows/athanpopups.h"
#include "scheduler/windows/frmruruz.h"
#include "settings/services.h"
#include "settings/setupmodel.h"
#include "settings/windows/frmsetup.h"

#include <QEvent>
#include <QPushButton>

#include <algorithm>
#include <stdexcept>

namespace App {

// ---- live settings --------------------------------------------------------------------------------

bool LiveSetup::OpDB() const { return settings_.OpDB.Value(); }
bool LiveSetup::OpArabic() const { return settings_.OpArabic.Value(); }
bool LiveSetup::opHijri() const { return settings_.opHijri.Value(); }
int LiveSetup::chkTwoDates() const { return settings_.chkTwoDates.Value(); }
int LiveSetup::cmbCountryListIndex() const { return settings_.cmbCountry.ListIndex(); }
qint32 LiveSetup::cmbCountryItemData(int index) const { return settings_.cmbCountry.ItemData(index); }
QString LiveSetup::cmbCityText() const { return settings_.cmbCity.Text(); }
int LiveSetup::chkAllahAkbar() const { return settings_.chkAllahAkbar.Value(); }
int LiveSetup::chkOldAthan() const { return settings_.chkOldAthan.Value(); }
int LiveSetup::chkAfterAthan() const { return settings_.chkAfterAthan.Value(); }
int LiveSetup::chkIqama() const { return settings_.chkIqama.Value(); }
int LiveSetup::cmbAthanListIndex() const { return settings_.cmbAthan.ListIndex(); }
int LiveSetup::cmbAthanListCount() const { return settings_.cmbAthan.ListCount(); }
void LiveSetup::setCmbAthanListIndex(int index)
{
    try {
        settings_.cmbAthan.setListIndex(index);
    } catch (const Settings::InvalidValue &) {
        // an empty list (the window not loaded) keeps its position
    }
}
int LiveSetup::cmbAthanFajerListIndex() const { return settings_.cmbAthanFajer.ListIndex(); }
int LiveSetup::cmbAthanFajerListCount() const { return settings_.cmbAthanFajer.ListCount(); }
QString LiveSetup::txtSohour() const { return settings_.txtSohour.Text(); }
QString LiveSetup::txtImsak() const { return settings_.txtImsak.Text(); }
QString LiveSetup::txtAzkar() const { return settings_.txtAzkar.Text(); }
QString LiveSetup::txtIshaDelay() const { return settings_.txtIshaDelay.Text(); }
void LiveSetup::switchReadQuranOff()
{
    if (settings_.chkReadQuran.Value() != 0)
        settings_.chkReadQuran.setValue(0);
}

// ---- current city -----------------------------------------------------------------------------------

namespace {
template <typename F>
auto fromStore(F &&f, decltype(f(std::declval<CitySetup::CityStore &>())) none)
{
    CitySetup::CityStore *s = CitySetup::CurrentCity();
    return s ? f(*s) : none;
}
} // namespace

// Without a store there is no city: empty boxes, which read as no place rather than as latitude
// and longitude 0.
Common::CityTexts StoreCity::texts() const
{
    return fromStore([](CitySetup::CityStore &s) { return s.texts(); }, Common::CityTexts{});
}

QString StoreCity::txtCity() const
{
    return fromStore([](CitySetup::CityStore &s) { return s.txtCity.Text; }, QString());
}

QString StoreCity::txtArabicCity() const
{
    // the name the Arabic lines show: never the name box's prompt
    return fromStore([](CitySetup::CityStore &s) { return s.ArabicCityName(); }, QString());
}

bool StoreCity::chkSumEna() const
{
    return fromStore([](CitySetup::CityStore &s) { return s.rules().chkSumEna(); }, false);
}
int StoreCity::cmbSumFrom() const
{
    return fromStore([](CitySetup::CityStore &s) { return s.rules().cmbSumFrom(); }, 0);
}
int StoreCity::cmbSumTo() const
{
    return fromStore([](CitySetup::CityStore &s) { return s.rules().cmbSumTo(); }, 0);
}
void StoreCity::setTxtSumDay1(int day)
{
    if (CitySetup::CityStore *s = CitySetup::CurrentCity())
        s->rules().setTxtSumDay1(day);
}
void StoreCity::setTxtSUMDay2(int day)
{
    if (CitySetup::CityStore *s = CitySetup::CurrentCity())
        s->rules().setTxtSUMDay2(day);
}

// ---- player -----------------------------------------------------------------------------------------

void PlayerSound::Play(const QString &file, const QString &from, const QString &to, float volume)
{
    player_.Play(file, from, to, volume);
}
void PlayerSound::mpStop() { player_.mpStop(); }
void PlayerSound::StopMP3() { player_.StopMP3(); }
bool PlayerSound::PlayerBusy() const { return state_.PlayerBusy; }
bool PlayerSound::PlayingFlags(int index) const { return index >= 0 && index < 2 && state_.PlayingFlags[index]; }
bool PlayerSound::QuranPlaying() const { return state_.QuranPlaying; }
void PlayerSound::setQuranPlaying(bool on) { state_.QuranPlaying = on; }
void PlayerSound::setPlayStopped(bool on) { state_.PlayStopped = on; }

void WindowPlayerHost::SetPreviewCaption(const QString &button, const QString &arabic, const QString &english)
{
    if (frmSetup *w = frmSetup::instance())
        if (auto *b = w->findChild<QPushButton *>(button))
            Common::SetCaptionByLanguage(b, arabic, english);
}

void WindowPlayerHost::StopLectureStream() { StopLecture(); }

bool WindowPlayerHost::OwnVolume() const { return settings_.chkAudio.Value() == 1; }

qint32 WindowPlayerHost::SliderVolume() const { return f_ ? f_->volumeShown() : 0; }

void WindowPlayerHost::ProgressBar(qint32 position, float length)
{
    if (f_)
        f_->ProgressBar(static_cast<float>(position), length);
}

void WindowPlayerHost::ProgressBarReset()
{
    if (f_)
        f_->ProgressBarReset();
}

// ---- what the settings borrow -----------------------------------------------------------------------

// The prayer-period guide's view of the program: the main window's shown times, and the
// scheduler that takes a changed iqama delay at once.
class GuideLink final : public frmRuruz::Link {
public:
    explicit GuideLink(MainScheduler &scheduler) : scheduler_(scheduler) {}
    QString shownTime(int index) const override
    {
        const frmMain *f = MainWindow::mainForm();
        return f ? f->shownTime(index) : QString();
    }
    void setIqamaDelay(int index, const QString &typed) override { scheduler_.SetIqamaDelay(index, typed); }

private:
    MainScheduler &scheduler_;
};

namespace {
// The main window and the scheduler's times as the settings window reaches them.
class SettingsDisplay final : public Settings::MainDisplay {
public:
    SettingsDisplay(MainScheduler *s, frmMain *f, frmRuruz::Link &guide) : s_(s), f_(f), guide_(guide) {}
    void readDatabase() override { s_->readDatabase(); }
    void mainFormPaint() override { f_->Form_Paint(); }
    void setupDate() override { s_->SetupDate(); }
    void setReadQuranMenu(bool on) override { f_->setMenuChecked(QStringLiteral("mnReadQuran"), on); }
    void setAzkarMenu(int minutes) override
    {
        if (minutes != 0)
            f_->AzkarMinutes = minutes;
        f_->setMenuChecked(QStringLiteral("mAzkar"), minutes != 0);
    }
    void allahAkbarPreview() override { s_->AllahAkbarTimer.setEnabled(true); }
    void showRuruz() override { OpenGuide(f_->programState(), &guide_); }

private:
    MainScheduler *s_;
    frmMain *f_;
    frmRuruz::Link &guide_;
};

// The scheduler and the one player as the main window reaches them.
class SchedulerTimes final : public MainWindow::TimesHost {
public:
    SchedulerTimes(MainScheduler *s, frmMain *f, MainWindow::MainDisplay *display, frmPlayer &player)
        : s_(s), f_(f), display_(display), player_(player)
    {}
    void readDatabase() override { s_->readDatabase(); }
    void updateTimeLeft() override
    {
        s_->UpdateTimeLeft();
        f_->TrayTipText = s_->CountdownText;
    }
    void setupDate() override { s_->SetupDate(); }
    void stopPlaying() override
    {
        s_->mStop_Click();
        // the menu item turns its own check over when chosen; the scheduler decides it
        display_->showStopPlaying(s_->mStopChecked);
    }
    void play(const QString &file, const QString &from, const QString &to, float volume) override
    {
        player_.Play(file, from, to, volume);
    }
    void setDeviceAudio(bool on) override { modMultimedia::SetMediaAudio(player_.PlayerAlias, on); }

private:
    MainScheduler *s_;
    frmMain *f_;
    MainWindow::MainDisplay *display_;
    frmPlayer &player_;
};

// The one player as the settings' sound buttons reach it.
class SettingsPlayer final : public Settings::Player {
public:
    SettingsPlayer(MainScheduler *s, const Common::PlayerState &state, frmPlayer &player)
        : s_(s), state_(state), player_(player)
    {}
    void play(const QString &file, const QString &from, const QString &to, int volume) override
    {
        player_.Play(file, from, to, static_cast<float>(volume));
    }
    bool playerBusy() override { return state_.PlayerBusy; }
    void stopPlayer() override { player_.mpStop(); }
    void athan1() override { s_->Athan1(); }
    void athan2() override { s_->Athan2(); }

private:
    MainScheduler *s_;
    const Common::PlayerState &state_;
    frmPlayer &player_;
};

// What the scheduler hands to the subsystems beside it: the memos and the azkar of the minute
// block and a new day's occasion line run here, the memos' messages going on to the notifier;
// a missing athan pack is fetched from the mirror site.
class ProgramNeighbours final : public SchedulerNeighbours {
public:
    // download: the wiring's pointer to the program's download call, set at wiring time
    ProgramNeighbours(MainScheduler &s, MemoScheduler &memos, PrayerRecitation &recitation, OccasionLine &line,
                      Outbox::Store &outbox, const std::function<Messaging::Notifier *()> &notifier,
                      Online::DownloadCall *const &download, const Settings::SetupModel &settings)
        : s_(s),
          memos_(memos),
          recitation_(recitation),
          line_(line),
          outbox_(outbox),
          notifier_(notifier),
          download_(download),
          settings_(settings)
    {}
    void CheckMemos() override
    {
        memos_.CheckMemos();
        HandOverToNotifier(outbox_, notifier_ ? notifier_() : nullptr);
    }
    void PlayAzkar() override { recitation_.PlayAzkar(); }
    void ShowOccasion() override { line_.ShowOccasion(s_.display()); }
    // the athan pack from the mirror site: checked against the signed manifest and unpacked by
    // our own code, never run
    AthanPack DownloadAthanPack() override
    {
        if (!download_)
            return AthanPack::Unavailable;
        return Online::DownloadAthanPack(*download_, Common::GetMirrorSite(false), settings_.OpArabic.Value())
            ? AthanPack::Fetched
            : AthanPack::NotFetched;
    }
    // a pack can be checked only against the makers' download key
    bool SignedDownloadPossible() const override { return !Online::ManifestKey().isEmpty(); }

private:
    MainScheduler &s_;
    MemoScheduler &memos_;
    PrayerRecitation &recitation_;
    OccasionLine &line_;
    Outbox::Store &outbox_;
    const std::function<Messaging::Notifier *()> &notifier_;
    Online::DownloadCall *const &download_;
    const Settings::SetupModel &settings_;
};

} // namespace

// ---- the wiring -------------------------------------------------------------------------------------

SchedulerWiring::SchedulerWiring(Common::PlayerState &player, DataBase::Databases &databases,
                                 Settings::SetupModel &settings)
    : player_(player),
      settings_(settings),
      setup_(settings),
      sound_(player, soundPlayer_),
      calendar_(databases.cnDozade.name()),
      scheduler_(std::make_unique<MainScheduler>(setup_, city_, sound_, &calendar_)),
      outbox_(databases.cnDozade.name()),
      memos_(std::make_unique<MemoScheduler>(databases.cnDozade.name(), outbox_, memoActions_)),
      verses_(databases.cnHolyQuran.name(), databases.soras),
      recitation_(std::make_unique<PrayerRecitation>(*scheduler_, sound_, recitationHost_, verses_))
{
    neighbours_ = std::make_unique<ProgramNeighbours>(*scheduler_, *memos_, *recitation_, occasionLine_, outbox_,
                                                      notifier_, download_, settings_);
    scheduler_->setNeighbours(neighbours_.get());
}

SchedulerWiring::~SchedulerWiring()
{
    recitation_->Stop();
    scheduler_->StopTimers();
    Common::setIsSummerErrorSink(nullptr);
    scheduler_->setDisplay(nullptr);
    // the player goes with this wiring; its hold timer would clear a flag of the state it was lent
    soundPlayer_.StopPlaying.setEnabled(false);
    soundPlayer_.setHost(nullptr);
    soundPlayer_.setProgramState(nullptr);
    soundPlayer_.setState(nullptr);
    // what this wiring lent the settings goes with it; a later wiring's stays
    bool lentToSettings = false;
    try {
        lentToSettings = settingsDisplay_ && &Settings::mainDisplay() == settingsDisplay_.get();
    } catch (const std::logic_error &) {}
    if (lentToSettings) {
        Settings::install(static_cast<Settings::MainDisplay *>(nullptr));
        Settings::install(static_cast<Settings::Player *>(nullptr));
        settings_.setPlayerState(nullptr);
        Settings::install(static_cast<Common::ProgramState *>(nullptr));
    }
}

void SchedulerWiring::stopTimers()
{
    recitation_->Stop();
    scheduler_->StopTimers();
    soundPlayer_.StopPlaying.setEnabled(false);
}

void SchedulerWiring::wire(MainLoad::Sequence &mainLoad, frmMain *f, Online::DownloadCall &download)
{
    download_ = &download;
    MainScheduler *s = scheduler_.get();
    // the program's state the load resets: passed on as the player state is, to the scheduler,
    // the player and the settings
    program_ = &mainLoad.state();
    s->setProgramState(program_);
    memoActions_.program = program_;
    recitationHost_.program = program_;
    soundPlayer_.setProgramState(program_);
    Settings::install(program_);
    display_ = std::make_unique<MainWindow::MainDisplay>(f);
    display_->balloonClosed = [s](const QString &caller) { s->BalloonUnloaded(caller); };
    display_->athanPopup = [state = program_](bool picture) { ShowAthanPopup(picture, *state); };
    s->setDisplay(display_.get());
    Common::setIsSummerErrorSink(
        [s](const QString &caption, int colour) { s->ShowDateLineError(caption, static_cast<quint32>(colour)); });
    host_ = std::make_unique<WindowPlayerHost>(f, settings_);
    // the one player state main made: the player's flags, read by the alarms, set by the
    // settings' continuous-reading box and Quran preview, reset by the main window's load
    soundPlayer_.setState(&player_);
    settings_.setPlayerState(&player_);
    f->setPlayerState(&player_);

    // the main window's load
    mainLoad.setAction(MainLoad::StepId::IqamaDelays, [s] {
        s->LoadIqamaDelays();
        return true;
    });
    mainLoad.setAction(MainLoad::StepId::ReadRegistry, [s] {
        s->ReadRotationCounters();
        return true;
    });
    mainLoad.setAction(MainLoad::StepId::ReadDatabase, [s, f] {
        // the hidden window takes the interface language now, as a shown one does when it
        // paints: the scheduler writes its lines (and the tray balloons that repeat them) in the
        // window's language
        f->Form_Paint();
        s->readDatabase();
        return true;
    });
    mainLoad.setAction(MainLoad::StepId::Player, [this] {
        soundPlayer_.setHost(host_.get());
        soundPlayer_.Form_Load();
        return true;
    });
    // the player's mixer, its level on the main window's slider and the own-volume choice
    mainLoad.setAction(MainLoad::StepId::OpenMixer, [] {
        try {
            MixerModule::OpenMixer(0); // a missing mixer is no error
        } catch (...) {
            // a mixer that fails to open is left closed: the volume controls then do nothing
        }
        return true;
    });
    mainLoad.setAction(MainLoad::StepId::SetVolume, [f] {
        const double volume =
            Common::BoxNumber(Platform::ProfileFile(Platform::Paths::inProgram(QStringLiteral("Rovuzu.ini")))
                                  .read(QStringLiteral("Setup"), QStringLiteral("Volume"), QStringLiteral("99"))
                                  .trimmed());
        try {
            // above 25: the system's level, brought to the slider's scale
            f->setVolumeShown(volume > 25 ? static_cast<int>(
                                  Common::RoundHalfEven(MixerModule::GetVolume(MixerModule::MasterVolume) / 4.0))
                                          : static_cast<int>(volume));
        } catch (...) {
            // a level that cannot be read leaves the slider where it was
        }
        return true;
    });
    mainLoad.setAction(MainLoad::StepId::CheckSubscribeEmaillist, [this] {
        const double soundControl = Common::BoxNumber(Platform::GetSetting(
            Platform::AppName, QStringLiteral("Settings"), QStringLiteral("SoundControl"), QStringLiteral("0")));
        try {
            settings_.chkAudio.setValue(static_cast<int>(soundControl));
        } catch (const Settings::InvalidValue &) {}
        return true;
    });
    // the scheduler tick on, the period of the clock without announcing it, then the clock and
    // the status line: MainScheduler::StartTimers keeps that order itself; the two 5-second
    // timers of the recitation and the countdown balloon with them
    mainLoad.setAction(MainLoad::StepId::StartTimers, [this, s] {
        s->StartTimers();
        recitation_->Start();
        return true;
    });
    // the occasions table, early in the load
    mainLoad.appendAction(MainLoad::StepId::IslamicEvents, [this] {
        occasions_ = OccasionTable();
        occasions_.LoadOccasions();
        occasionLine_.LastOccasionCode = 0;
        return true;
    });

    // the memos' balloons on the main window
    memoActions_.display = [this]() -> SchedulerDisplay * { return display_.get(); };

    // what the main window borrows
    times_ = std::make_unique<SchedulerTimes>(s, f, display_.get(), soundPlayer_);
    f->setTimesHost(times_.get());

    // what the settings borrow
    // the prayer-period guide reads the main window's shown times, and a delay changed there
    // counts from now on
    guideLink_ = std::make_unique<GuideLink>(*s);
    settingsDisplay_ = std::make_unique<SettingsDisplay>(s, f, *guideLink_);
    settingsPlayer_ = std::make_unique<SettingsPlayer>(s, player_, soundPlayer_);
    Settings::install(settingsDisplay_.get());
    Settings::install(settingsPlayer_.get());

    // putting the window away ends the repeating wake-up call, as closing its balloon does
    struct MinimiseWatch : QObject {
        MainScheduler *s;
        explicit MinimiseWatch(MainScheduler *sched) : s(sched) {}
        bool eventFilter(QObject *o, QEvent *e) override
        {
            if (e->type() == QEvent::WindowStateChange && !s->programState().Closing
                && (static_cast<QWidget *>(o)->windowState() & Qt::WindowMinimized))
                s->SohourTime = false;
            return false;
        }
    };
    minimiseWatch_ = std::make_unique<MinimiseWatch>(s);
    f->installEventFilter(minimiseWatch_.get());
}

frmRuruz::Link *SchedulerWiring::guideLink() const { return guideLink_.get(); }

} // namespace App
