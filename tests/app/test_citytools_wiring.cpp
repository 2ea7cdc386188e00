// The city tools in the started program: the city window's HelpMe button opens the automatic
// setup, whose fit runs on the main window's own computation of the day's times; the main
// window's Qibla button opens the two-location window with the current city and Makkah, and its
// clocks tick. Each window is drawn in English and in Arabic into the build folder
// (autosetup_english.png, autosetup_arabic.png, gis_english.png, gis_arabic.png).
#include "app/cityoverride.h"
#include "core/common.h"
#include "core/msgbox.h"
#include "core/windows/formhelpers.h"
#include "core/windows/language.h"
#include "engine/citysetup/citystore.h"
#include "engine/citysetup/cityhost.h"
#include "engine/windows/frmautosetup.h"
#include "engine/windows/frmcitysetup.h"
#include "engine/windows/frmgis.h"
#include "mainwindow/openers.h"
#include "mainwindow/windows/frmclock.h"
#include "mainwindow/windows/frmmain.h"
#include "settings/setupmodel.h"
#include "settings/windows/frmsetup.h"
#include "startedprogram.h"
#include "support/programfolder.h"
#include "support/testmain.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

class StartedCityTools : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        program = new StartedProgram;
        loaded = program->start(7);
        form = program->form;
    }
    static MainScheduler &scheduler() { return program->scheduler->scheduler(); }

    // The window in one language, drawn.
    static QImage drawnIn(QWidget *w, bool arabic)
    {
        program->settings.OpArabic.setValue(arabic);
        program->settings.OpEnglish.setValue(!arabic);
        Common::FormPaintLanguage(w);
        QApplication::processEvents();
        Platform::TimerHub::instance().advance(500); // a tick of the window's clocks
        QApplication::processEvents();
        return w->grab().toImage();
    }
    // Every control of the window lies wholly inside its parent.
    static void expectInside(QWidget *w)
    {
        for (QWidget *c : w->findChildren<QWidget *>()) {
            if (!c->isVisibleTo(w) || c->isWindow() || !c->parentWidget() || c->objectName().isEmpty())
                continue;
            EXPECT_TRUE(c->parentWidget()->rect().contains(c->geometry()))
                << qPrintable(w->objectName() + u'.' + c->objectName());
        }
    }

    static inline StartedProgram *program = nullptr;
    static inline frmMain *form = nullptr;
    static inline bool loaded = false;
};

TEST_F(StartedCityTools, HelpMeFitsTheCityToTheMosquesTimesOnTheMainWindowsRoad)
{
    ASSERT_TRUE(loaded);
    CitySetup::CityStore *city = CitySetup::CurrentCity();
    ASSERT_NE(city, nullptr);
    ASSERT_EQ(city->txtCity.Text, "Cairo");
    // the mosque keeps the times the main window shows now, at an altitude of 0
    std::array<QString, 6> mosque;
    for (int i = 0; i < 6; ++i)
        mosque[i] = scheduler().getT(i);
    ASSERT_FALSE(mosque[0].isEmpty());
    // the user's city is a little off: 500 m up and the Karachi method
    city->txtAltitude.setText(QStringLiteral("500"));
    city->cmbMethod.setListIndex(3);
    scheduler().readDatabase();
    ASSERT_NE(scheduler().getT(5), mosque[5]);

    // the city window's HelpMe button
    ASSERT_TRUE(program->openers.open(QStringLiteral("frmCitySetup")));
    frmCitySetup *cityWindow = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *c = qobject_cast<frmCitySetup *>(w); c && &c->store == city)
            cityWindow = c;
    ASSERT_NE(cityWindow, nullptr);
    cityWindow->cmdWrongTimes->click();
    frmAutoSetup *fit = frmAutoSetup::instance();
    ASSERT_NE(fit, nullptr);
    EXPECT_TRUE(fit->isVisible());
    for (QLineEdit *t : fit->T)
        EXPECT_EQ(t->text(), "00:00");

    // typed "0450"-style, as a user might
    for (int i = 0; i < 6; ++i) {
        fit->T[i]->setText(QString(mosque[i]).remove(u':'));
        fit->T_LostFocus(i);
        EXPECT_EQ(fit->T[i]->text(), mosque[i]);
    }
    CityOverride answers;
    QStringList titles;
    answers.mbox_ = [&](const QString &, int, int, int, const QString &title) {
        titles << title;
        return 6; // "Agree !"
    };
    fit->cmdAutoAsetup->click();
    EXPECT_EQ(titles, QStringList{"Auto Setup"});
    ASSERT_EQ(fit->lastFit.outcome, CitySetup::AutoFitResult::Kept);
    EXPECT_EQ(fit->lastFit.recomputations, 181);
    // the main window now shows the mosque's times
    for (int i : {0, 2, 3, 4, 5})
        EXPECT_EQ(scheduler().getT(i), mosque[i]) << i;
    EXPECT_EQ(form->lT[5]->text(), scheduler().lT[5].Caption);
    EXPECT_FALSE(program->settings.OpDB.Value());
    // and the city window shows the saved city
    EXPECT_EQ(cityWindow->txtAltitude->text(), city->txtAltitude.Text);

    const QImage english = drawnIn(fit, false);
    EXPECT_EQ(fit->Label1->text(), "Today's Rovuzu Times");
    const int boxLeft = fit->Frame2->x();
    expectInside(fit);
    const QImage arabic = drawnIn(fit, true);
    EXPECT_EQ(fit->cmdAutoAsetup->text(), QString::fromUtf8("ثم اضغط هنا"));
    EXPECT_NE(fit->Frame2->x(), boxLeft); // mirrored
    expectInside(fit);
    EXPECT_TRUE(english.save(QStringLiteral(ROVUZU_BUILD_DIR "/autosetup_english.png")));
    EXPECT_TRUE(arabic.save(QStringLiteral(ROVUZU_BUILD_DIR "/autosetup_arabic.png")));
    drawnIn(fit, false);

    // closed and opened again: every box back to "00:00"
    fit->imgClose_Click();
    QApplication::processEvents();
    cityWindow->cmdWrongTimes->click();
    ASSERT_NE(frmAutoSetup::instance(), nullptr);
    EXPECT_EQ(frmAutoSetup::instance()->T[0]->text(), "00:00");
    frmAutoSetup::instance()->imgClose_Click();
}

TEST_F(StartedCityTools, TheQiblaButtonShowsTheCurrentCityAndMakkahWithTheirClocks)
{
    ASSERT_TRUE(loaded);
    form->RefreshOpeners();
    QPushButton *qibla = form->buttons.value(QStringLiteral("cmdQibleh"));
    ASSERT_NE(qibla, nullptr);
    ASSERT_TRUE(qibla->isEnabled());
    qibla->click();
    frmGIS *gis = frmGIS::instance();
    ASSERT_NE(gis, nullptr);
    EXPECT_TRUE(gis->isVisible());
    const CitySetup::TwoPlaces &m = *gis->model;
    EXPECT_EQ(m.cmbCity[0].Text(), "Cairo");
    EXPECT_EQ(m.cmbCity[1].Text(), "Makkah");
    EXPECT_EQ(gis->cmbCountry[1]->currentText(), "Saudi Arabia");
    ASSERT_TRUE(m.needleShown);
    EXPECT_TRUE(m.showMekka);
    // the bearing is the main window's Qibla (which aims at the Kaaba's own coordinates, a few
    // seconds of arc from those of the city of Makkah)
    EXPECT_EQ(m.letters, "SE");
    EXPECT_TRUE(scheduler().QiblaD.endsWith(" SE")) << scheduler().QiblaD.toStdString();
    EXPECT_NEAR(m.angle, QString(scheduler().QiblaD).chopped(3).replace(u',', u'.').toDouble(), 0.05);
    EXPECT_GT(m.km, 1200);
    EXPECT_LT(m.km, 1350);

    // the clocks come with the first tick: Cairo shows the computer's clock (the test runs on
    // Cairo's zone), and so does Makkah in June, when Cairo keeps summer time (UTC+3 both)
    Platform::TimerHub::instance().advance(600);
    const frmClock *clock1 = gis->pic[0]->findChild<frmClock *>();
    const frmClock *clock2 = gis->pic[1]->findChild<frmClock *>();
    ASSERT_NE(clock1, nullptr);
    ASSERT_NE(clock2, nullptr);
    const QTime now = program->clock.now().time();
    EXPECT_LE(std::abs(clock1->shownTime().secsTo(now)), 1);
    EXPECT_LE(std::abs(clock2->shownTime().secsTo(now)), 1);
    EXPECT_FALSE(gis->Date[0]->text().isEmpty());

    const QImage english = drawnIn(gis, false);
    EXPECT_TRUE(gis->LDistance->text().startsWith("Distance is "));
    EXPECT_TRUE(gis->LAngle->text().endsWith(" SE"));
    const int firstColumn = gis->cmbCountry[0]->x();
    expectInside(gis);
    const QImage arabic = drawnIn(gis, true);
    EXPECT_TRUE(gis->LAngle->text().endsWith(QString::fromUtf8(" جنوب شرق")));
    EXPECT_NE(gis->cmbCountry[0]->x(), firstColumn); // mirrored
    expectInside(gis);
    EXPECT_TRUE(english.save(QStringLiteral(ROVUZU_BUILD_DIR "/gis_english.png")));
    EXPECT_TRUE(arabic.save(QStringLiteral(ROVUZU_BUILD_DIR "/gis_arabic.png")));
    drawnIn(gis, false);

    // the second place's "City Setup" shows its own city window, holding Makkah
    gis->cmdEdit[1]->click();
    EXPECT_TRUE(gis->CitySetup[1]->isVisible());
    EXPECT_EQ(gis->CitySetup[1]->txtCity->text(), "Makkah");
    EXPECT_NE(&gis->CitySetup[1]->store, CitySetup::CurrentCity());
    gis->CitySetup[1]->hide();

    // another city for the first place, chosen in its list
    const int giza = gis->cmbCity[0]->findText(QStringLiteral("Giza"));
    ASSERT_GE(giza, 0);
    gis->cmbCity[0]->setCurrentIndex(giza);
    emit gis->cmbCity[0]->activated(giza);
    EXPECT_EQ(m.lCity, "Giza");
    EXPECT_TRUE(m.needleShown);
    gis->imgClose_Click();
    QApplication::processEvents();
    EXPECT_EQ(frmGIS::instance(), nullptr);
}

TEST_F(StartedCityTools, AWrongTypedTimeIsSaidAndTheGuideOpensTheSettings)
{
    ASSERT_TRUE(loaded);
    // the city window's HelpMe road
    CitySetup::cityDesktop().showAutoSetup();
    frmAutoSetup *fit = frmAutoSetup::instance();
    ASSERT_NE(fit, nullptr);
    CityOverride answers;
    QStringList boxes;
    answers.mbox_ = [&](const QString &prompt, int, int, int, const QString &title) {
        boxes << title + u':' + prompt;
        return 6;
    };
    fit->T[3]->setText(QStringLiteral("2460"));
    fit->T_LostFocus(3);
    EXPECT_EQ(fit->T[3]->text(), "24:60");
    EXPECT_EQ(boxes, QStringList{"AutoSetup:Wrong Time"});
    // the fit refuses it too, and leaves the city as it was
    const QString altitude = CitySetup::CurrentCity()->txtAltitude.Text;
    boxes.clear();
    fit->cmdAutoAsetup->click();
    EXPECT_EQ(boxes, QStringList{"Format Error:Rovuzu Times Format Error, Should be hh:mm"});
    EXPECT_EQ(fit->lastFit.outcome, CitySetup::AutoFitResult::Refused);
    EXPECT_EQ(CitySetup::CurrentCity()->txtAltitude.Text, altitude);

    fit->cmdSetup[0]->click();
    ASSERT_NE(frmSetup::instance(), nullptr);
    EXPECT_TRUE(frmSetup::instance()->isVisible());
    Common::HideForm(frmSetup::instance());
    fit->imgClose_Click();
}

} // namespace

const TestSupport::BeforeTests seed([] {
    return TestSupport::seedProgramFolder(
        {{QStringLiteral("Country"), QStringLiteral("Egypt")}, {QStringLiteral("City"), QStringLiteral("Cairo")}});
});
