#pragma once
// The main window: today's times, the countdown, the Qibla, the analogue clock, the buttons and
// the pop-up menu that open every other window, and the tray icon. The program lives in the
// notification area; the window is a view that the tray opens (OpenApp) and that closing,
// Alt+F4 and minimising only put away again. The program ends by one road: Closing is set, the
// next one-second tick (Timer2_Timer) unloads this window, whose unload releases everything in a
// fixed order and ends the process.
#include "core/playerstate.h"
#include "core/programstate.h"
#include "core/windows/skinnedwindow.h"
#include "mainwindow/windows/frmclock.h"
#include "mainwindow/desktopentries.h"
#include "mainwindow/onlinetest.h"
#include "mainwindow/progressbar.h"
#include "mainwindow/scrollstrips.h"
#include "mainwindow/slideshow.h"
#include "mainwindow/tips.h"
#include "mainwindow/mainservices.h"
#include "mainwindow/openers.h"
#include "platform/system/timerhub.h"

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QHash>
#include <QIcon>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QSlider;
class frmBalloon;
class LinkLabel;
namespace mSystray {
class Tray;
}
namespace Platform {
class OnScreenWatch;
}

class frmMain : public Common::SkinnedWindow {
    Q_OBJECT
public:
    // hub: the program's timers and waits (not owned), which the window's timers run on and
    // whose waits its unload ends; openers: the program's table of the other subsystems' windows
    // and commands, which the buttons and menus run by name (not owned; it outlives the window).
    explicit frmMain(Platform::TimerHub &hub, MainWindow::Openers &openers, QWidget *parent = nullptr);
    ~frmMain() override;
    MainWindow::Openers &openers() const { return openers_; }

    // The seams the program hands the window at start-up (not owned; see mainservices.h).
    void setTimesHost(MainWindow::TimesHost *times) { times_ = times; }
    void setSettingsHost(MainWindow::SettingsHost *settings) { settings_ = settings; }
    void setProgramEnd(MainWindow::ProgramEnd *end) { end_ = end; }
    // The program's player state (not owned), reset by the load.
    void setPlayerState(Common::PlayerState *state) { player_ = state; }
    // The program's state (not owned): Closing ends the window, ProgramReady lets its hide
    // timer run.
    void setProgramState(Common::ProgramState *state);
    // The Pictures table of the slideshow (not owned); without it the show stays empty.
    void setPictureSource(MainWindow::PictureSource *source) { pictures_ = source; }
    // The program's tray icon (not owned): its clicks reach this window, and the window's tip and
    // balloons go to it. The icon outlives the window.
    void setTray(mSystray::Tray *tray);
    mSystray::Tray &tray() const;
    // std::logic_error naming the first seam not given.
    void requireServices() const;
    // Each seam as given; std::logic_error naming it when it was not.
    MainWindow::TimesHost &timesHost() const;
    MainWindow::SettingsHost &settingsHost() const;
    MainWindow::ProgramEnd &programEnd() const;
    Common::PlayerState &playerState() const;
    Common::ProgramState &programState() const;

    // ---- controls (the caption and the title pictures are the frame's); the program sets what they
    // show through the operations below, the tests read them
    QWidget *Picture3 = nullptr; // the clock's place
    QLabel *lT[6] = {};          // 0 Fajer, 1 Zuhr, 2 Asr, 3 Maghrib, 4 Isha, 5 Sunrise
    QLabel *lName[6] = {};
    QLabel *lMsg = nullptr; // countdown / message line
    QLabel *lDate = nullptr;
    QLabel *CurSettings = nullptr;
    QLabel *Occasions = nullptr;
    QLabel *lUAC = nullptr;
    QLabel *LElevated = nullptr;
    QSlider *sVolume = nullptr;
    QSlider *Slider1 = nullptr; // slideshow seconds
    QPushButton *cmdLang = nullptr;
    QCheckBox *chkMsg = nullptr; // out of sight: receives the tray icon's messages
    // the slideshow: the picture, its caption
    QLabel *Image1 = nullptr;
    QLabel *lShow = nullptr;
    // the playback progress bar: frame, fill and "n%"
    QLabel *pBarF = nullptr;
    QLabel *Shape3 = nullptr;
    QLabel *pBarCap = nullptr;
    int BarFullWidth = 0; // pixels, the frame's width at start-up
    // the ticker: panel, moving strip, text
    QWidget *Picture2 = nullptr;
    QWidget *Picture1 = nullptr;
    QLabel *ScrollMsg = nullptr;
    MainWindow::ScrollStrip ticker; // twips
    // mute: the button, the red crosses over both speakers (the second speaker is the window's own)
    QPushButton *cmdMute = nullptr;
    QLabel *MuteLine[4] = {};
    QLabel *iNet = nullptr;                // online indicator
    QHash<QString, QPushButton *> buttons; // the grid by control name
    QMenu *SysMenu = nullptr;
    QHash<QString, QAction *> menu; // menu items by control name

    // ---- timers ------------------------------------------------------------------------------------
private:
    Platform::TimerHub &hub_;

public:
    // The one-second tick that ends the program once Closing is set (the scheduler's clock tick
    // calls Timer2_Timer itself once it runs; this one serves until then).
    Platform::HubTimer Timer2{hub_, QStringLiteral("frmMain.Timer2")};
    Platform::HubTimer Timer7{hub_, QStringLiteral("frmMain.Timer7")}; // ticker, while shown
    Platform::HubTimer Timer9{hub_, QStringLiteral("frmMain.Timer9")}; // re-hide, one shot
    Platform::HubTimer Timer3{hub_, QStringLiteral("frmMain.Timer3")}; // slideshow

    // ---- working state ---------------------------------------------------------------------------
    bool SohourTime = false;
    bool SlideshowRunning = true;
    bool ProgressBarBusy = false;
    bool UpgradeRequested = false;
    int ClockParent = -1; // -1 after start-up, 0 returned, 1 embedded
    QPointer<frmClock> EmbeddedClock;
    QString TrayTipText;
    QDateTime TrayTipTime;
    QString HelpLinkURL;
    int AzkarMinutes = 1;
    bool MinimisedState() const;
    // The steps of the last unload, in the order they ran.
    QStringList shutdownTrace;

    // ---- operations ---------------------------------------------------------------------------------
    void OpenApp();
    // The next tip of the day (start-up, OpenApp and the tip balloon's Next), from TIPS.txt.
    void checkTip();
    // The same, unless a tip was shown within its time (start-up and OpenApp).
    void checkTipOnce();
    // The tip's own balloon at the bottom right of the screen.
    void showTipBalloon(const QString &title, const QString &tip);
    // Whether a tip can be shown now (the show-tips setting on and tips loaded).
    bool hasTips() const;
    // TIPS.txt into the tips list, once per run.
    void LoadTips();
    MainWindow::TipRotation Tips;
    QPointer<frmBalloon> TipBalloon;
    // how long a tip stays up; the time of the last one shown, and the balloon's closing
    static constexpr int TipShownMs = 30000;
    QDateTime LastTipTime;
    Platform::HubTimer TipBalloonClose{hub_, QStringLiteral("frmMain.TipBalloonClose")};
    // The random number of the first tip of a run (tests fix it).
    std::function<double()> random01;

    // The slideshow.
    void Timer3_Timer();
    void Slider1_Change();
    MainWindow::Slideshow slideshow;
    // The progress bar, fed by the player.
    void ProgressBar(float V1, float V2);
    void ProgressBarReset();
    // The ticker.
    void SetTicker();
    void Timer7_Timer();
    // Volume slider moved.
    void sVolume_Change();
    // "On Top" and "Mute Sound".
    void mOnTop_Click();
    void mnMute_Click();
    // Whether to go online now (the seven-day rule); colours iNet.
    bool AccessInternet();
    // The desktop entries (applications menu, autostart) and the icon; false when not written.
    bool FixShortcuts();
    // The about box (loaded on first use, kept while open).
    void ShowAbout();
    void imgMinimize_Click() override;
    void imgClose_Click() override;
    // Asks for the window's unload; the closing rules decide (mode: MainWindow::UnloadMode).
    bool Unload(int mode);
    void Timer2_Timer();
    void Timer9_Timer();
    // Whether the window can be seen now (shown, not minimised, not wholly covered): the clock,
    // the ticker and the picture show are held while it cannot.
    bool onScreen() const;
    Platform::OnScreenWatch *onScreenWatch() const { return onScreen_; }
    void Form_Paint() override;
    void cmdLang_Click();
    void AdjustButtons();
    // Tab and Shift+Tab through the button grid in the reading order of the language shown
    void SetTabOrder();
    void SetMenuCaptions();
    void mExit_Click();
    // The help file, or the offer to download the help pack.
    void Help();
    void cmdDB_Click();
    void mStop_Click();
    // Tray mouse messages (classic numbers, see MainWindow::ForTrayMessage).
    void chkMsg_MouseMove(int message);
    // The tray icon: added by the start-up, removed by the unload.
    void PlaceTrayIcon();
    void RemoveTrayIcon();
    // Enables every entry whose window or command exists now (the opener table).
    void RefreshOpeners();
    // Pops the menu up at the pointer.
    void PopupSysMenu();
    // The caption label with the database mode and version.
    void SetCaptionSuffix(bool sqlServer);

    // ---- what the scheduler's display and the program's wiring show on the window -------------
    // Colours are of the classic 0x00BBGGRR form.
    // A time's label: its text, colour, tip and tag, and the back colour where one stands out.
    void showTimeLabel(int index, const QString &caption, const QString &tag, quint32 foreColor,
                       std::optional<quint32> backColor, const QString &tooltip);
    // The time a label shows (empty for no such label).
    QString shownTime(int index) const;
    // The current prayer period's highlight, at its row's top.
    void moveHighlight(int topTwips);
    // The countdown line, the date line in its colour, the settings line in its colour (a style
    // sheet colour), and the occasion line, which takes the lines its longer text needs.
    void showMessageLine(const QString &caption, const QString &tag);
    void showDateLine(const QString &caption, const QString &tag, const QColor &colour);
    void showSettingsLine(const QString &caption, const QString &colour);
    void showOccasionLine(const QString &caption, const QString &tag);
    void showPlayingLamp(quint32 backColor);
    // The check mark of a menu item by its control name (none for an item the menu lacks).
    void setMenuChecked(const QString &name, bool on);
    // The level the volume slider shows (0-25), and the slideshow's seconds on their slider.
    void setVolumeShown(int level);
    int volumeShown() const;
    void setSlideSeconds(int seconds);
    // The title bar's caption; the program's version after it (the load).
    QString captionText() const;
    void showVersionInCaption(const QString &version);
    // The system the program runs on, and the two indicators under it: whether the system asks
    // before raising rights and whether the process can write the common start-up (the load).
    void showSystem(const QString &description);
    void showIndicators(bool uacOn, bool elevated);
    // The settings line's tip (the load).
    void setSettingsLineTip(const QString &tip);
    // The font of the button grid (the program's default font).
    QFont buttonFont() const;
    // The program's tray icon, its messages coming to this window (mSystray's message numbers).
    void setTrayIcon(int message, const QIcon &icon, const QString &tip, const QString &title, const QString &text,
                     int balloonIcon, int flags, int timeoutMs);

signals:
    void unloaded();

protected:
    void closeEvent(QCloseEvent *e) override;
    void changeEvent(QEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    // controls only the window itself reaches
    QGroupBox *Frame2 = nullptr; // the six time labels
    QLabel *Shape4 = nullptr;    // highlight of the current prayer period
    QLabel *lQibla = nullptr;
    QLabel *LPLay = nullptr;  // playing lamp
    QLabel *Image2 = nullptr; // speaker images beside the volume slider
    QLabel *Image3 = nullptr; // the second speaker
    QGroupBox *Frame1 = nullptr;
    QGroupBox *Frame4 = nullptr;
    LinkLabel *Label1 = nullptr; // help link, out of sight
    MainWindow::Openers &openers_;
    MainWindow::TimesHost *times_ = nullptr;
    QPointer<mSystray::Tray> tray_;
    MainWindow::SettingsHost *settings_ = nullptr;
    MainWindow::ProgramEnd *end_ = nullptr;
    Common::PlayerState *player_ = nullptr;
    Common::ProgramState *program_ = nullptr;
    MainWindow::PictureSource *pictures_ = nullptr;
    QPointer<QWidget> about_;
    QRect occasionFrame_;    // the occasion line's place as designed
    QString tickerMeasured_; // the ticker text whose height the strip has
    MainWindow::InternetStampKeeper internetStamp_;
    Platform::OnScreenWatch *onScreen_ = nullptr;
    struct ShownPicture {
        QPixmap picture; // scaled to the frame
        QString arabic, english;
    };
    QHash<int, ShownPicture> shownPictures_; // by row
    int shownPictureRows_ = -1;
    void holdWhileUnseen();
    void build();
    void buildMenu();
    void Form_Resize();
    void Form_Unload();
    void returnClock();
    void runCommand(const QString &name);
    void onButton(const QString &name);
    void onMenu(const QString &name);
    bool english() const;

    bool unloading_ = false;
    // OpenApp brought the window out of hiding and the window manager has not yet shown it
    bool reopening_ = false;
    bool allowClose_ = false;
    QPointer<QWidget> clockHome_;
};

namespace MainWindow {
// Identity of this computer and system, taken by the main window's load.
inline QString OSName;
inline int OSPlatform = 0;
inline QString MachineName;
// The one main window of the program (null before it is made and after it unloaded).
frmMain *mainForm();
void setMainForm(frmMain *f);
} // namespace MainWindow
