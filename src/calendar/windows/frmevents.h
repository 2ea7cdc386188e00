#pragma once
// The occasions list: every Islamic occasion the program knows, with its Hijri day and the
// Gregorian date on which it next falls (the user's Hijri adjustment applied), in the table's
// order. Designed in Arabic; the headers keep their English text in their tag. The list is
// filled afresh each time the window is shown and when the language changes.
#include "calendar/calendarhost.h"
#include "calendar/occasions.h"
#include "core/programstate.h"

#include "core/windows/skinnedwindow.h"

class QLabel;
class QTreeWidget;

class frmEvents : public Common::SkinnedWindow {
    Q_OBJECT
public:
    static constexpr int WidthTwips = 5985;
    static constexpr int HeightTwips = 3585;

    // Loads the window when it is not loaded and shows it; nothing once the program is closing.
    static frmEvents *Open(Calendar::CalendarHost &host, const Calendar::OccasionSource &occasions,
                           const Common::ProgramState &state);
    static frmEvents *instance();

    frmEvents(Calendar::CalendarHost &host, const Calendar::OccasionSource &occasions, QWidget *parent = nullptr);
    ~frmEvents() override;

    QTreeWidget *list1 = nullptr;

    void Form_Paint() override;
    void FillList();

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    Calendar::CalendarHost &host_;
    const Calendar::OccasionSource &occasions_;
};
