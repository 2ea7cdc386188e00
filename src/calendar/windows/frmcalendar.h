#pragma once
// The month calendar window: a Gregorian or Hijri month as a grid of day cells (memo days on
// yellow, the picked day framed, Fridays red), the month, year and mode pickers, Today, the
// online Hijri check with its site picker, and the clock synchronisation. Designed in Arabic;
// every captioned control keeps its English caption in its tag. The cells and the weekday headers
// keep their places in both languages. Calendar::MonthCalendar holds the rules.
#include "calendar/monthcalendar.h"
#include "core/programstate.h"

#include "core/windows/skinnedwindow.h"

#include <array>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

class frmCalendar : public Common::SkinnedWindow {
    Q_OBJECT
public:
    static constexpr int WidthTwips = 7485;
    static constexpr int HeightTwips = 4440;

    // Loads the window when it is not loaded and shows it; nothing once the program is closing.
    static frmCalendar *Open(Calendar::CalendarHost &host, const Common::ProgramState &state);
    // The window loaded (not shown) for the online check from outside.
    static frmCalendar *Load(Calendar::CalendarHost &host);
    static frmCalendar *instance();

    explicit frmCalendar(Calendar::CalendarHost &host, QWidget *parent = nullptr);
    ~frmCalendar() override;

    Calendar::MonthCalendar &model() { return model_; }

    // The online check on the chosen site, the month redrawn after it.
    Calendar::CheckOutcome AdjustHijri(bool force);

    // ---- controls --------------------------------------------------------------------------------
    QPushButton *cmdAdjHijri = nullptr, *cmdTime = nullptr, *cmdMode = nullptr, *cmdToday = nullptr;
    QComboBox *Combo1 = nullptr, *Combo2 = nullptr;
    QLineEdit *Text1 = nullptr;
    QScrollBar *VScroll1 = nullptr;
    std::array<QLabel *, 3> Label1{}; // 0 year, 1 month, 2 site
    std::array<QLabel *, 7> Label2{}; // weekday headers, 0 Monday .. 5 Saturday, 6 Sunday
    std::array<QLabel *, Calendar::MonthCalendar::CellCount> Label3{};
    QLabel *Label4 = nullptr;
    QFrame *Shape1 = nullptr;

    void Form_Paint() override;
    // Shows the model's state in the controls.
    void showModel();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void build();
    void Form_Load();

    Calendar::CalendarHost &host_;
    Calendar::MonthCalendar model_;
    bool showing_ = false;
};
