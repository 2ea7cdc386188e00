#pragma once
// The main window's rules that do not need a screen: how a close request is answered, what a
// tray-icon message does, the stacking order of the button
// grid, the menu captions in both languages, and the one table through which the window opens
// the windows and commands of the rest of the program.
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace MainWindow {

// ---- closing ---------------------------------------------------------------------------------
// How an unload was asked for.
enum UnloadMode {
    ControlMenu = 0,    // the window's control menu or Alt+F4 (the window manager's close)
    FromCode = 1,       // the program's own Unload
    SessionEnding = 2,  // the desktop session logs off or shuts down
    TaskManager = 3,    // another program ends this one (a terminate signal)
    OwnerClosing = 5
};
struct UnloadDecision {
    bool cancel = false;   // the unload stops here
    bool putAway = false;  // ... and the window goes to the tray
};
UnloadDecision QueryUnload(int mode, bool closing);

// ---- the tray icon's mouse messages --------------------------------------------------------------
enum class TrayAction { None, RefreshTip, PopupMenu, Show, CheckHijri };
// Classic mouse message numbers: 512 move, 513/514 left down/up, 515 left double-click,
// 516/517 right down/up, 518 right double-click. The desktop's tray reports a click only once the
// button is released, so a release opens the menu where the press cannot be seen.
TrayAction ForTrayMessage(int message);
// The tooltip text is computed again at most once every five seconds.
bool TipIsStale(qint64 msSinceLastTip);

// ---- the button grid ----------------------------------------------------------------------------
// Raising the buttons in this order leaves every button over its left and upper neighbours in
// the layout of that language.
QStringList StackOrder(bool english);

// ---- the pop-up menu -------------------------------------------------------------------------------
struct MenuItem {
    QString name;     // control name of the item
    QString parent;   // submenu it belongs to ("" for the top level)
    QString english;  // caption in English ("-" for a separator)
    QString arabic;
    bool recaption;   // false: the caption stays as designed in both languages
};
// Every item of the pop-up menu in its order.
const QList<MenuItem> &MenuItems();
// The caption of an item for the language (the designed English one when not re-captioned).
QString MenuCaption(const MenuItem &item, bool english);

// ---- the command buttons ---------------------------------------------------------------------------
struct GridButton {
    QString name;
    QString container; // "" the window, else the frame
    int left, top, width; // twips, Arabic layout, inside the container
    QString arabic, english;
};
const QList<GridButton> &GridButtons();

// ---- checks of the start-up ------------------------------------------------------------------------
// The offset the system applies now (seconds east of UTC, daylight saving included) against a
// city's GMT hours, as exact numbers: +5:30 agrees with 5.5.
bool GmtAgrees(qint32 utcOffsetSeconds, double cityGmtHours);
// The notice when they differ, titled GmtNoticeTitle (with its trailing blank).
QString GmtNotice(bool arabic);
inline const QString GmtNoticeTitle = QStringLiteral("NonStandard GMT ");
// The same check of the Options command: its shorter notice, titled GmtNoticeTitle followed by
// the system's offset in seconds divided by 36 (three hours east: "NonStandard GMT 300").
QString OptionsGmtNotice(bool arabic);
QString OptionsGmtTitle(qint32 utcOffsetSeconds);
// Arabic letters show only with the Arabic ANSI and OEM code pages ("1256", "720").
bool ArabicCodePages(const QString &acp, const QString &oemcp);
QString CodePageNotice();

// ---- windows and commands of the rest of the program -----------------------------------------------
// One table: each entry that opens another subsystem's window, or runs another subsystem's
// command, is looked up here by that window's or command's name. An entry without an opener
// stays disabled with its caption; it becomes usable when its owner registers it.
class Openers {
public:
    void set(const QString &name, std::function<void()> open);
    void remove(const QString &name);
    bool has(const QString &name) const;
    // Runs the opener; false when there is none.
    bool open(const QString &name) const;
    QStringList names() const;

private:
    QList<QPair<QString, std::function<void()>>> entries_;
};
Openers &openers();

} // namespace MainWindow
