// The monthly timetable window over the shipped main database: what it lists when it opens, how
// the month, year and city pickers list again, that it keeps its own city apart from any other
// timetable, and how it looks in both languages (pictures land in the build folder:
// timetable-english.png, timetable-arabic.png).
#include "../engine/citystore_fixture.h"
#include "calendar/citytimetable.h"
#include "calendar/fixedtimes.h"
#include "calendar/timetable.h"
#include "calendar/windows/frmlist.h"
#include "core/msgbox.h"
#include "core/windows/formhelpers.h"
#include "engine/windows/frmcitysetup.h"
#include "platform/system/clock.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTreeWidget>

#include <stdexcept>

namespace {

// Row `row` of the window's list: the date, then Isha back to Fajer.
std::array<QString, 7> shownRow(const frmList &w, int row)
{
    std::array<QString, 7> out;
    const QTreeWidgetItem *item = w.pList->topLevelItem(row);
    if (item)
        for (int i = 0; i < 7; ++i)
            out[i] = item->text(i);
    return out;
}

std::array<QString, 7> modelRow(const TimetableList &list, int row)
{
    std::array<QString, 7> out = list.pList.value(row).SubItems;
    out[0] = list.pList.value(row).Text;
    return out;
}

// Every control lies inside the window, no two of them overlap, and the columns fit the list.
void expectTidy(frmList &w, const char *language)
{
    SCOPED_TRACE(language);
    const QList<QWidget *> controls = w.findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *c : controls) {
        EXPECT_TRUE(w.rect().contains(c->geometry())) << c->objectName().toStdString();
        for (QWidget *d : controls)
            if (c != d && c->isVisible() && d->isVisible()) {
                EXPECT_FALSE(c->geometry().intersects(d->geometry()))
                    << c->objectName().toStdString() << " / " << d->objectName().toStdString();
            }
    }
    int columns = 0;
    for (int i = 0; i < 7; ++i)
        columns += w.pList->columnWidth(i);
    EXPECT_LE(columns, w.pList->viewport()->width());
    // the widest texts a column holds are not cut: a Hijri date with its Gregorian day, a marked time
    const QFontMetrics m(w.pList->font());
    const int margin = 2 * (w.pList->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, w.pList) + 1);
    EXPECT_LE(m.horizontalAdvance(QStringLiteral("1447-12-30  (27/05)")) + margin, w.pList->columnWidth(0));
    for (int i = 1; i < 7; ++i)
        EXPECT_LE(m.horizontalAdvance(QStringLiteral("X 12:00 pm X")) + margin, w.pList->columnWidth(i)) << i;
}

void settle()
{
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

class TimetableWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(env.shipped()) << "the shipped databases are built with the program";
        makkah = env.makkahName();
        settings.cmbCountry = QStringLiteral("Saudi Arabia");
        settings.cmbCity = makkah;
        Platform::setClock(&clock);
    }
    void TearDown() override
    {
        if (frmList *w = frmList::instance())
            w->close();
        settle();
        Platform::setClock(nullptr);
    }

    // A timetable as another user of the program has one (the automation's kind), on the same
    // current city.
    std::unique_ptr<TimetableList> otherTimetable(CityTimetableData &data)
    {
        auto list = std::make_unique<TimetableList>(data, [this] {
            TimetableSettings s;
            s.cmbCountry = QStringLiteral("Saudi Arabia");
            s.cmbCity = makkah;
            return s;
        });
        list->Form_Load();
        return list;
    }

    CityFixture::Env env{true};
    QString makkah;
    // The window as the program opens it: on this test's settings and desktop.
    frmList *open()
    {
        return frmList::Open(program, desktop, [this] { return settings; });
    }

    TimetableSettings settings;
    // The timetable's desktop: no file of these tests is opened on it.
    struct Desktop final : FixedTimes::Host {
        DataBase::Connection &mainDatabase() override { throw std::logic_error("not the timetable's"); }
        bool currentCountry(qint64 &) override { return false; }
        Common::CityParams currentCity() override { return {}; }
        QString ishaDelay() override { return {}; }
        void openFile(const QString &path) override { ADD_FAILURE() << "opened " << path.toStdString(); }
    } desktop;
    Platform::VirtualClock clock{QDateTime(QDate(2026, 3, 10), QTime(10, 0))};
    Common::MsgBoxes boxes; // the boxes the quiet scope silences
    Common::QuietBoxes quiet;
    Common::ProgramState program;
};

TEST_F(TimetableWindow, OpensOnTheCurrentCitysCurrentMonthWithItsTimes)
{
    frmList *w = open();
    ASSERT_NE(w, nullptr);
    settle();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->cmbCountry1->currentText(), QStringLiteral("Saudi Arabia"));
    EXPECT_EQ(w->cmbCity1->currentText(), makkah);
    EXPECT_EQ(w->Combo1->currentIndex(), 2);
    EXPECT_EQ(w->Combo1->count(), 12);
    EXPECT_EQ(w->txtYear->text(), QStringLiteral("2026"));
    ASSERT_EQ(w->pList->topLevelItemCount(), 31);
    EXPECT_EQ(w->pList->columnCount(), 7);

    // the same days as the timetable itself lists them for Makkah
    CityTimetableData data;
    std::unique_ptr<TimetableList> reference = otherTimetable(data);
    ASSERT_EQ(reference->pList.size(), 31);
    for (int row : {0, 9, 30})
        EXPECT_EQ(shownRow(*w, row), modelRow(*reference, row)) << "row " << row;
    EXPECT_EQ(shownRow(*w, 9)[0], QStringLiteral("2026-03-10"));

    // the city is held by a city window of its own, loaded hidden
    ASSERT_NE(w->frm1(), nullptr);
    EXPECT_FALSE(w->frm1()->isVisible());
    EXPECT_EQ(w->frm1()->store.frmSource, 4);
    EXPECT_EQ(w->frm1()->store.txtCity.Text, makkah);
    EXPECT_TRUE(w->cmdExcel->isEnabled());
    EXPECT_TRUE(w->cmdPrint->isEnabled());

    // the City button shows that window with the listed city
    w->cmdCity->click();
    settle();
    EXPECT_TRUE(w->frm1()->isVisible());
    EXPECT_EQ(w->frm1()->txtCity->text(), makkah);

    // what the user changes there counts from the next listing, not before
    const QString shafiAsr = shownRow(*w, 0)[3];
    w->frm1()->OpHanafi->click();
    ASSERT_TRUE(w->frm1()->store.OpHanafi.Value);
    EXPECT_EQ(shownRow(*w, 0)[3], shafiAsr);
    ASSERT_TRUE(w->ListMonth());
    EXPECT_NE(shownRow(*w, 0)[3], shafiAsr);
    EXPECT_EQ(shownRow(*w, 0)[4], modelRow(*reference, 0)[4]); // Zuhr as before

    // closing unloads both; the next opening loads them afresh
    QPointer<frmCitySetup> city = w->frm1();
    w->imgClose_Click();
    settle();
    EXPECT_EQ(frmList::instance(), nullptr);
    EXPECT_TRUE(city.isNull());
}

TEST_F(TimetableWindow, MonthYearAndCityPickersListAgain)
{
    frmList *w = open();
    ASSERT_NE(w, nullptr);
    settle();

    w->Combo1->setCurrentIndex(1); // February: listed at once
    ASSERT_EQ(w->pList->topLevelItemCount(), 28);
    EXPECT_EQ(shownRow(*w, 0)[0], QStringLiteral("2026-02-01"));

    // a typed year waits for the box to be left
    w->txtYear->setText(QStringLiteral("2028"));
    EXPECT_EQ(w->pList->topLevelItemCount(), 28);
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(w->txtYear, &out);
    ASSERT_EQ(w->pList->topLevelItemCount(), 29);
    EXPECT_EQ(shownRow(*w, 28)[0], QStringLiteral("2028-02-29"));
    const std::array<QString, 7> makkahRow = shownRow(*w, 0);

    // another country: its cities, the first one picked and listed, in the private city window
    const int spain = w->cmbCountry1->findText(QStringLiteral("Spain"));
    ASSERT_GE(spain, 0);
    w->cmbCountry1->setCurrentIndex(spain);
    ASSERT_GT(w->cmbCity1->count(), 1);
    EXPECT_EQ(w->cmbCity1->currentIndex(), 0);
    EXPECT_EQ(w->frm1()->store.LCountry.Caption, QStringLiteral("Spain"));
    EXPECT_EQ(w->frm1()->store.txtCity.Text, w->cmbCity1->currentText());
    ASSERT_EQ(w->pList->topLevelItemCount(), 29);
    EXPECT_EQ(shownRow(*w, 0)[0], makkahRow[0]);
    EXPECT_NE(shownRow(*w, 0), makkahRow);

    const int madrid = w->cmbCity1->findText(QStringLiteral("Madrid"));
    ASSERT_GE(madrid, 0);
    w->cmbCity1->setCurrentIndex(madrid);
    EXPECT_EQ(w->frm1()->store.txtCity.Text, QStringLiteral("Madrid"));
    EXPECT_EQ(w->model().frm1.cmbLongitude, 1); // west of Greenwich

    // minimising and restoring goes back to the current month and year
    w->imgMinimize_Click();
    settle();
    open();
    settle();
    EXPECT_EQ(w->Combo1->currentIndex(), 2);
    EXPECT_EQ(w->txtYear->text(), QStringLiteral("2026"));
    EXPECT_EQ(w->pList->topLevelItemCount(), 31);
    EXPECT_EQ(w->cmbCity1->currentText(), QStringLiteral("Madrid"));
}

TEST_F(TimetableWindow, KeepsItsCityApartFromAnotherTimetable)
{
    CityTimetableData otherData;
    std::unique_ptr<TimetableList> other = otherTimetable(otherData);
    const std::array<QString, 7> otherRow = modelRow(*other, 0);

    frmList *w = open();
    ASSERT_NE(w, nullptr);
    settle();
    w->cmbCountry1->setCurrentIndex(w->cmbCountry1->findText(QStringLiteral("Spain")));
    w->cmbCity1->setCurrentIndex(w->cmbCity1->findText(QStringLiteral("Madrid")));
    w->Combo1->setCurrentIndex(5);
    ASSERT_EQ(w->cmbCity1->currentText(), QStringLiteral("Madrid"));
    const std::array<QString, 7> windowRow = shownRow(*w, 0);

    // the other timetable keeps its city and lists it as before
    EXPECT_EQ(other->cmbCity1.Text(), makkah);
    EXPECT_EQ(otherData.store().txtCity.Text, makkah);
    ASSERT_TRUE(other->ListMonth());
    EXPECT_EQ(modelRow(*other, 0), otherRow);

    // and moving the other one leaves what the user sees
    ASSERT_TRUE(other->cmbCountry1.setText(QStringLiteral("Jordan")));
    other->cmbCountry1_Click();
    EXPECT_EQ(w->frm1()->store.txtCity.Text, QStringLiteral("Madrid"));
    EXPECT_EQ(shownRow(*w, 0), windowRow);
    ASSERT_TRUE(w->ListMonth());
    EXPECT_EQ(shownRow(*w, 0), windowRow);
}

TEST_F(TimetableWindow, ShowsItselfInBothLanguages)
{
    settings.OpArabic = false;
    frmList *w = open();
    ASSERT_NE(w, nullptr);
    settle();
    ASSERT_EQ(Common::FormTag(w), QStringLiteral("English"));
    EXPECT_EQ(w->pList->headerItem()->text(0), QStringLiteral("Date"));
    EXPECT_EQ(w->pList->headerItem()->text(6), QStringLiteral("Fajer"));
    EXPECT_EQ(w->Label1[0]->text(), QStringLiteral("Country"));
    EXPECT_EQ(w->cmdCity->text(), QStringLiteral("City"));
    EXPECT_EQ(w->Combo1->itemText(0), QStringLiteral("January"));
    EXPECT_EQ(w->Combo1->layoutDirection(), Qt::LeftToRight);
    // English reads from the left: the country picker stands on the right of its label
    EXPECT_GT(w->cmbCountry1->x(), w->Label1[0]->x());
    expectTidy(*w, "English");
    const QImage english = w->grab().toImage();

    // the main window's language button hides and shows the windows again
    settings.OpArabic = true;
    w->hide();
    open();
    settle();
    ASSERT_EQ(Common::FormTag(w), QStringLiteral("Arabic"));
    EXPECT_EQ(w->pList->headerItem()->text(0), QString::fromUtf8("التاريخ"));
    EXPECT_EQ(w->pList->headerItem()->text(1), QString::fromUtf8("العشاء"));
    EXPECT_EQ(w->Label1[3]->text(), QString::fromUtf8("السنة"));
    EXPECT_NE(w->Combo1->itemText(0), QStringLiteral("January"));
    EXPECT_LT(w->cmbCountry1->x(), w->Label1[0]->x());
    EXPECT_EQ(w->pList->topLevelItemCount(), 31);
    const QImage arabic = w->grab().toImage();

    expectTidy(*w, "Arabic");

    EXPECT_TRUE(english.save(QStringLiteral(ROVUZU_BUILD_DIR "/timetable-english.png")));
    EXPECT_TRUE(arabic.save(QStringLiteral(ROVUZU_BUILD_DIR "/timetable-arabic.png")));
}

} // namespace
