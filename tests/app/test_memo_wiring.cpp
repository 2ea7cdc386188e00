// The memo editor in the started program, in virtual time: the main window's Calendar button
// opens the month, a double-click on a day opens the editor on that day, a memo made there is
// written to the main database and comes due in the program's scheduler at its minute with its
// balloon; a time near today's Zuhr is pointed out. The editor is grabbed in English and in
// Arabic (memo_editor_english.png, memo_editor_arabic.png in the build folder).
#include "app/calendarwiring.h"
#include "calendar/windows/frmcalendar.h"
#include "calendar/windows/frmmemo.h"
#include "core/helpers/dates.h"
#include "core/msgbox.h"
#include "platform/system/locale.h"
#include "core/windows/balloon.h"
#include "core/windows/formhelpers.h"
#include "core/windows/language.h"
#include "mainwindow/windows/frmmain.h"
#include "settings/setupmodel.h"
#include "startedprogram.h"
#include "support/programfolder.h"
#include "support/testmain.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

void settle()
{
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

QImage grabIn(Settings::SetupModel &settings, QWidget *w, bool arabic)
{
    settings.OpArabic.setValue(arabic);
    settings.OpEnglish.setValue(!arabic);
    w->hide();
    Common::ShowForm(w);
    settle();
    return w->grab().toImage();
}

// Every control lies inside its parent, and no two controls of one parent overlap.
void expectLaidOut(QWidget *parent)
{
    QList<QWidget *> shown;
    for (QWidget *c : parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (!c->isHidden() && !c->isWindow())
            shown << c;
    for (int i = 0; i < shown.size(); ++i) {
        EXPECT_TRUE(parent->rect().contains(shown[i]->geometry()))
            << qPrintable(parent->objectName() + u' ' + shown[i]->objectName());
        for (int j = i + 1; j < shown.size(); ++j)
            EXPECT_FALSE(shown[i]->geometry().intersects(shown[j]->geometry()))
                << qPrintable(shown[i]->objectName() + u' ' + shown[j]->objectName());
    }
}

void doubleClick(QWidget *w)
{
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(w, &dbl);
}

QStringList memoRows()
{
    QSqlQuery q(QSqlDatabase::database(QStringLiteral("cnDozade")));
    q.exec(QStringLiteral("SELECT mDate, Note, Done, SMS, Occurring FROM Memos ORDER BY mDate"));
    QStringList out;
    while (q.next())
        out << QStringLiteral("%1|%2|%3|%4|%5")
                   .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                        q.value(4).toString());
    return out;
}

} // namespace

TEST(MemoWiring, AMemoMadeInTheEditorComesDueInTheRunningScheduler)
{
    StartedProgram p;
    const QDate today(2024, 6, 3);
    p.clock.setNow(QDateTime(today, QTime(9, 0)));
    ASSERT_TRUE(p.start(7)) << [&p] {
        QStringList boxes;
        for (const Common::ShownBox &b : p.msgBoxes.recent())
            boxes << b.title + QStringLiteral(": ") + b.prompt;
        return boxes.join(u'|').toStdString();
    }();
    auto &hub = Platform::TimerHub::instance();
    hub.advance(3000); // the first scheduler tick
    p.settings.OpArabic.setValue(false);
    p.settings.OpEnglish.setValue(true);

    // the main window's Calendar button, then a double-click on today's cell
    p.form->RefreshOpeners();
    QPushButton *cal = p.form->buttons.value(QStringLiteral("cmdCal"));
    ASSERT_NE(cal, nullptr);
    ASSERT_TRUE(cal->isEnabled());
    cal->click();
    settle();
    frmCalendar *month = frmCalendar::instance();
    ASSERT_NE(month, nullptr);
    QLabel *cell = nullptr;
    for (QLabel *c : month->Label3)
        if (c->isVisible() && c->text() == QLatin1String("3"))
            cell = c;
    ASSERT_NE(cell, nullptr);
    doubleClick(cell);
    settle();
    frmMemo *w = frmMemo::instance();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->txtDate->text(), Common::JoinDateParts(3, 6, 2024, Dates::GetDateOrder()));
    EXPECT_EQ(w->mList->count(), 0);

    // a new memo, as the user fills it in
    w->cmdNew->click();
    w->txtTime->setText(QStringLiteral("9:02"));
    w->txtTime_LostFocus();
    EXPECT_EQ(w->txtTime->text(), QStringLiteral("09:02"));
    w->txtMemo->setPlainText(QStringLiteral("Water the garden"));
    w->chkSMS->setChecked(true);
    w->Occurring[1]->setChecked(true);
    w->cmdApply->click();
    settle();
    EXPECT_EQ(memoRows(), QStringList{QStringLiteral("2024-06-03 09:02:00|Water the garden|0|1|1")});
    ASSERT_EQ(w->mList->count(), 1);
    EXPECT_EQ(w->mList->item(0)->text(), QStringLiteral("09:02 Water the garden"));
    // the month marks the day now
    month->model().RedrawMonth();
    month->showModel();
    EXPECT_TRUE(cell->styleSheet().contains(QStringLiteral("#FFFF00")));

    // a time ten minutes before today's Zuhr of the program's city is pointed out
    const QTime zuhr = QTime::fromString(p.scheduler->scheduler().getT(1), QStringLiteral("HH:mm"));
    ASSERT_TRUE(zuhr.isValid());
    w->model().txtTime = zuhr.addSecs(-600).toString(QStringLiteral("HH:mm"));
    EXPECT_EQ(w->model().txtTime_LostFocus(), 1);
    w->model().txtTime = zuhr.addSecs(-1800).toString(QStringLiteral("HH:mm"));
    EXPECT_EQ(w->model().txtTime_LostFocus(), -1);
    w->showModel();

    // the editor in both languages
    const QImage english = grabIn(p.settings, w, false);
    EXPECT_EQ(w->cmdApply->text(), QStringLiteral("Apply"));
    EXPECT_EQ(w->Occurring[4]->text(), QStringLiteral("Yearly"));
    expectLaidOut(w);
    for (QGroupBox *f : {w->Frame1, w->Frame2, w->Frame3, w->Frame4, w->Frame5})
        expectLaidOut(f);
    const int listEnglish = w->mList->x();
    const QImage arabic = grabIn(p.settings, w, true);
    EXPECT_EQ(w->cmdApply->text(), QStringLiteral("تثبيت"));
    EXPECT_NE(w->mList->x(), listEnglish); // mirrored
    expectLaidOut(w);
    EXPECT_TRUE(english.save(QStringLiteral(ROVUZU_BUILD_DIR "/memo_editor_english.png")));
    EXPECT_TRUE(arabic.save(QStringLiteral(ROVUZU_BUILD_DIR "/memo_editor_arabic.png")));
    w->close();
    month->close();
    settle();

    // at its minute the scheduler carries it out: the balloon, the SMS, the next day's copy
    hub.advance(p.clock.now().msecsTo(QDateTime(today, QTime(9, 3, 30))));
    int balloons = 0;
    for (frmBalloon *b : p.scheduler->display().balloons())
        if (b->Caller == QLatin1String("Notes") && b->lblText->toPlainText() == QLatin1String("Water the garden"))
            ++balloons;
    EXPECT_EQ(balloons, 1);
    EXPECT_EQ(memoRows(),
              (QStringList{QStringLiteral("2024-06-03 09:02:00|Water the garden|1|1|1"),
                           QStringLiteral("2024-06-04 09:02:00|Water the garden|0|1|1")}));
}

namespace {
const TestSupport::BeforeTests seed([] { return TestSupport::seedProgramFolder(); });
} // namespace
