// The main window as a user sees it, in English and in Arabic, with today's times of Makkah.
// The pictures land in the build folder (mainwindow_english.png, mainwindow_arabic.png).
#include "core/common.h"
#include "core/ui/formhelpers.h"
#include "core/ui/language.h"
#include "core/ui/uistate.h"
#include "engine/astronomy/prayertimes.h"
#include "mainwindow/frmmain.h"
#include "platform/system/paths.h"

#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// With "ap" in the format, hh runs from 01 to 12, so 15:07 becomes "03:07 pm". The labels and the
// expected text of the last comparison both go through here. An invalid time gives an empty
// string.
QString twelveHour(const QTime &t)
{
    return t.toString(QStringLiteral("hh:mm ap")).toLower();
}

// Makkah: 39° 49' E, 21° 25' N, zone +3 (meridian 45° E), 277 m; Fajer at 18.5°, Isha 90 minutes
// after sunset.
Common::DayTimes makkahToday()
{
    Common::DayTimes t{};
    std::int16_t status = 0;
    // Longitude, latitude and zone meridian each go in as degrees, minutes, seconds and a flag.
    // The meridian stands for the zone: 45° at 15° an hour is +3.
    Common::CalcTimes(39, 49, 0, false, 21, 25, 0, false, 45, 0, false, 277, QDate::currentDate(), 18.5f, 0.f, 0.f,
                      90.f, false, t, status);
    return t;
}

// Paint and button layout are called directly because no event loop runs between the two grabs.
// The language has to be set first, since both calls lay the window out for it.
QImage grabIn(frmMain &f, bool arabic)
{
    // The first two flags exclude each other: Arabic is {true, false}, English {false, true}.
    Common::setInterface({arabic, !arabic, false, false});
    f.Form_Paint();
    f.AdjustButtons();
    return f.grab().toImage();
}

} // namespace

TEST(MainWindowPicture, EnglishAndArabicWithTodaysTimesOfMakkah)
{
    Common::Closing = false;
    // Set before the window is built, so its construction already finds English chosen.
    Common::setInterface({false, true, false, false});
    frmMain f;
    const Common::DayTimes t = makkahToday();
    // Stops here if the calculation gave nothing; the labels below would otherwise be filled with
    // empty text.
    ASSERT_TRUE(t[Common::Prayer::Fajer].isValid());
    // the labels by the window's index: Fajer, Zuhr, Asr, Maghrib, Isha, Sunrise
    const int engine[6] = {Common::Prayer::Fajer, Common::Prayer::Zuhr, Common::Prayer::Asr1,
                           Common::Prayer::Maghrib, Common::Prayer::Isha, Common::Prayer::Sunrise};
    for (int i = 0; i < 6; ++i)
        f.showTimeLabel(i, twelveHour(t[engine[i]]), 0xB0E7F4, 0xFFFFFF, QString());
    f.moveHighlight(240 + 2 * 450);
    f.fCaption->setText(f.fCaption->text() + QStringLiteral(" ( MDB ) - V4.63.%1").arg(Common::AppRevision));
    // Copies the finished caption, so it has to follow the setText above.
    f.fCaption->setProperty("Tag", f.fCaption->text());
    const QString date = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    Common::SetCaptionByLanguage(f.lDate, date, date);
    Common::SetCaptionByLanguage(f.lMsg, QStringLiteral("مكة المكرمة"), QStringLiteral("Makkah"));
    Common::SetCaptionByLanguage(f.lQibla, QStringLiteral("القبلة 0.00"), QStringLiteral("Qibla 0.00"));
    Common::SetCaptionByLanguage(f.CurSettings, QStringLiteral("مكة المكرمة - السعودية - GMT +3"),
                                 QStringLiteral("Makkah - Saudi Arabia - GMT +3"));
    f.resize(f.size());
    f.OpenApp();

    const QImage english = grabIn(f, false);
    // Kept as a number now, because the Arabic grab moves the same label.
    const int fajerLeftEnglish = f.lT[0]->x();
    ASSERT_EQ(Common::FormTag(&f), QStringLiteral("English"));
    EXPECT_EQ(f.lName[0]->text(), QStringLiteral("Fajer"));
    const QImage arabic = grabIn(f, true);
    ASSERT_EQ(Common::FormTag(&f), QStringLiteral("Arabic"));
    EXPECT_EQ(f.lName[0]->text(), QStringLiteral("الفجر"));
    EXPECT_NE(f.lT[0]->x(), fajerLeftEnglish); // mirrored
    EXPECT_EQ(f.lT[0]->text(), twelveHour(t[Common::Prayer::Fajer]));

    // A grab is measured in device pixels, the window in logical ones: at a ratio of 2 the picture
    // is twice as wide and high.
    ASSERT_EQ(english.size(), f.size() * f.devicePixelRatio());
    EXPECT_NE(english, arabic);
    EXPECT_TRUE(english.save(QStringLiteral(ROVUZU_BUILD_DIR "/mainwindow_english.png")));
    EXPECT_TRUE(arabic.save(QStringLiteral(ROVUZU_BUILD_DIR "/mainwindow_arabic.png")));
    // every control lies inside the window, the frames' buttons inside their frames
    for (QPushButton *b : f.buttons) {
        // A button's geometry is in its parent's coordinates, so the same test serves buttons
        // placed on the window and in a frame.
        EXPECT_TRUE(b->parentWidget()->rect().contains(b->geometry())) << qPrintable(b->objectName());
    }
}

int main(int argc, char **argv)
{
    // Declared before the application and so destroyed after it: the folder outlives whatever
    // still uses it at shutdown.
    QTemporaryDir home;
    // The variable is in place before the paths are reset and before any window asks for them.
    qputenv("ROVUZU_HOME", home.path().toUtf8());
    Platform::Paths::reset();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
