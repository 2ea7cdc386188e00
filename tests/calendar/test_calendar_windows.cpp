// The month-grid control, the month calendar window and the occasions list as widgets.
#include "calendar_fixture.h"

#include "calendar/windows/ctrcalendar.h"
#include "calendar/windows/frmcalendar.h"
#include "calendar/windows/frmevents.h"
#include "core/windows/formhelpers.h"
#include "platform/system/clock.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Sends the event straight to the widget, so no real pointer is involved. One call sends one
// event: a press by default, with no release after it.
void press(QWidget *w, Qt::MouseButton button = Qt::LeftButton, QEvent::Type type = QEvent::MouseButtonPress)
{
    QMouseEvent e(type, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), button, button, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

void key(QWidget *w, int k)
{
    QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

void settle()
{
    // Handling one event can post others, so the queue is worked through three times.
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

struct FewOccasions : Calendar::OccasionSource {
    QList<Calendar::Occasion> Occasions() const override
    {
        // The number is the Hijri month times 100 plus the day: 901 is shown in the list as
        // Ramadan 1, and 1001 is the first day of month 10.
        return {{901, "اول رمضان", "First of Ramadan"}, {1001, "عيد الفطر السعيد", "Eid El Fiter"}};
    }
};

} // namespace

TEST(CalendarControl, PropertiesKeysAndClicks)
{
    // The default locale is process-wide and the date texts expected below are in its short form,
    // such as 4/30/2024, so the test sets it first and puts the system locale back at the end.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ctrCalendar c(nullptr, [] { return QDate(2024, 4, 30); });
    QSignalSpy clicks(&c, &ctrCalendar::Click);
    QSignalSpy changed(&c, &ctrCalendar::PropertyChanged);
    EXPECT_EQ(c.property("SDate").toString(), "4/30/2024");
    EXPECT_EQ(c.txtYear->text(), "April, 2024");
    // 1 April 2024 is a Monday and stands at l[2], so day n is at l[n + 1]: the 30th at l[31] and
    // the 9th at l[10].
    EXPECT_EQ(c.l[31]->text(), "30");
    EXPECT_TRUE(c.l[1]->text().isEmpty());

    press(c.l[10]); // the 9th
    EXPECT_EQ(c.getDay(), "9");
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(c.txtDate->text(), "4/9/2024");
    key(c.Picture1, Qt::Key_Down);
    EXPECT_EQ(c.getDay(), "16");
    key(c.Picture1, Qt::Key_PageDown);
    EXPECT_EQ(c.txtYear->text(), "May, 2024");
    EXPECT_EQ(c.getDay(), "30"); // today's day number again
    c.cmdPrevious->click();
    c.cmdPrevious->click();
    EXPECT_EQ(c.txtYear->text(), "March, 2024");
    c.cmdCurDate->click();
    EXPECT_EQ(c.SDate(), "4/30/2024");

    // stored-only properties: kept, reported, saved
    changed.clear();
    c.setProperty("BackColor", 0xFF);
    c.setProperty("Enabled", true);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(changed.at(0).at(0).toString(), "BackColor");
    EXPECT_TRUE(c.isEnabled()); // the widget itself is untouched
    const QVariantMap bag = c.WriteProperties();
    EXPECT_EQ(bag.value("BackColor").toInt(), 0xFF);
    EXPECT_EQ(bag.value("SDate").toString(), "4/30/2024");

    ctrCalendar loaded(nullptr, [] { return QDate(2024, 4, 30); });
    loaded.ReadProperties({{"BorderStyle", 1}});
    // The bag holds no SDate, so reading it leaves the date empty, and getDay then throws because
    // there is no day to take from it.
    EXPECT_TRUE(loaded.SDate().isEmpty());
    EXPECT_EQ(loaded.property("BorderStyle").toInt(), 1);
    EXPECT_THROW(loaded.getDay(), CalendarGrid::TypeMismatch);
    // The control holds its own size: asked for 10 by 10, it stays as large as c.
    loaded.resize(10, 10);
    EXPECT_EQ(loaded.size(), c.size());
    EXPECT_TRUE(c.grab().save(QStringLiteral(ROVUZU_BUILD_DIR "/monthgrid_control.png")));
    QLocale::setDefault(QLocale::system());
}

TEST(CalendarWindow, CellsShowTheMonthMemosAndTheFrame)
{
    Platform::VirtualClock clock(QDateTime(QDate(2025, 3, 1), QTime(10, 0)));
    // The clock is a local object reached through a global setting, so it is set before the window
    // is made and taken away before the test returns.
    Platform::setClock(&clock);
    FakeCalendarHost host;
    host.memos = {{2025, 3, 12}};
    auto *w = new frmCalendar(host);
    Common::ShowForm(w);
    settle();
    EXPECT_EQ(w->Text1->text(), "2025");
    EXPECT_EQ(w->Combo1->currentText(), "March");
    EXPECT_EQ(w->Label2[5]->text(), "SAT");
    // Weeks begin on Saturday in this grid: 1 March 2025 fills cell 0, Friday the 7th fills cell
    // 6, and the 31 days end at cell 30, which leaves cell 31 hidden.
    EXPECT_EQ(w->Label3[0]->text(), "1");
    EXPECT_TRUE(w->Label3[11]->styleSheet().contains("#FFFF00")); // the 12th carries a memo
    EXPECT_FALSE(w->Label3[10]->styleSheet().contains("#FFFF00"));
    EXPECT_TRUE(w->Label3[0]->styleSheet().contains("solid"));   // today framed
    EXPECT_TRUE(w->Label3[6]->styleSheet().contains("#FF0000")); // a Friday
    EXPECT_FALSE(w->Label3[31]->isVisible());

    press(w->Label3[20]);
    EXPECT_EQ(w->model().SelectedDay, 21);
    EXPECT_TRUE(w->Label3[20]->styleSheet().contains("solid"));
    w->Combo1->setCurrentIndex(1); // February 2025
    EXPECT_EQ(w->model().Combo1Index, 1);
    EXPECT_FALSE(w->Label3[33]->isVisible());
    w->Text1->setText("2000");
    // In Qt, setText does not emit textEdited, which is kept for edits by the user, so the test
    // emits it by hand.
    emit w->Text1->textEdited("2000");
    EXPECT_TRUE(w->Label3[2 + 28]->isVisible()); // 29 February 2000, from a Tuesday (column 3)
    // 1 February 2000 is three columns after Saturday, so day n is in cell n + 2 and the 29th in
    // cell 31.
    EXPECT_EQ(w->Label3[3 + 28]->text(), "29");

    w->cmdMode->click();
    EXPECT_TRUE(host.hijri);
    // In Hijri mode the button carries the name of the other mode.
    EXPECT_EQ(w->cmdMode->text(), "Greg");
    EXPECT_EQ(w->Combo1->currentText(), "Thi Al-Qi'dah");
    w->close();
    settle();
    Platform::setClock(nullptr);
}

TEST(EventsWindow, ColumnsFollowTheLanguage)
{
    Platform::VirtualClock clock(QDateTime(QDate(2025, 3, 1), QTime(10, 0)));
    Platform::setClock(&clock);
    FakeCalendarHost host;
    FewOccasions occasions;
    auto *w = new frmEvents(host, occasions);
    Common::ShowForm(w);
    settle();
    ASSERT_EQ(w->list1->topLevelItemCount(), 2);
    EXPECT_TRUE(w->list1->isColumnHidden(0));
    EXPECT_EQ(w->list1->headerItem()->text(1), "Occasion");
    QTreeWidgetItem *first = w->list1->topLevelItem(0);
    EXPECT_EQ(first->text(1), "First of Ramadan");
    EXPECT_EQ(first->text(2), "Ramadan 1");
    // With an adjust text of 0, 1 Ramadan 1446 falls on 1 March 2025, the day the clock is set to.
    EXPECT_EQ(first->text(3), "01-03-2025");
    // Only one flag is tested, so vertical alignment bits may be set beside it.
    EXPECT_TRUE(first->textAlignment(1) & Qt::AlignLeft);

    host.arabic = true;
    // The new language shows in the list once the window is shown again. The row is fetched anew
    // afterwards, so the test does not depend on the old item pointer outliving the second
    // showing.
    w->hide();
    Common::ShowForm(w);
    settle();
    EXPECT_EQ(w->list1->headerItem()->text(1), "المناسبة");
    first = w->list1->topLevelItem(0);
    EXPECT_EQ(first->text(1), "اول رمضان");
    EXPECT_EQ(first->text(2), "رمضان 1");
    EXPECT_TRUE(first->textAlignment(1) & Qt::AlignRight);
    EXPECT_TRUE(first->textAlignment(3) & Qt::AlignHCenter);
    w->close();
    settle();
    Platform::setClock(nullptr);
}
