// The settings window on the live settings: both languages, closing and the pages.
#include "fixture.h"

#include "core/windows/formhelpers.h"
#include "platform/system/clock.h"
#include "platform/system/timerhub.h"
#include "platform/windows/selectfonts.h"
#include "settings/windows/frmsetup.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QScreen>
#include <QRadioButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

namespace {
void settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}
QString text(QWidget *w, const char *name)
{
    if (auto *b = w->findChild<QAbstractButton *>(name))
        return b->text();
    return "<missing>";
}
} // namespace

TEST_F(SettingsTest, WindowShowsBothLanguagesAndIsGrabbed)
{
    standardPlaces();
    Settings::SetupModel model;
    frmSetup w(model);
    w.Form_Load();
    EXPECT_FALSE(w.isVisible()); // loaded hidden
    w.show();
    settle();
    // no settings file: English
    EXPECT_EQ(w.language(), "English");
    EXPECT_EQ(text(&w, "cmdApply"), "Apply Changes");
    EXPECT_EQ(text(&w, "cmdNew"), "Add City");
    EXPECT_EQ(text(&w, "chkAudio"), "SoundVol-Win");
    EXPECT_EQ(w.layoutDirection(), Qt::LeftToRight);
    auto *athan = w.findChild<QComboBox *>("cmbAthan");
    ASSERT_TRUE(athan);
    EXPECT_EQ(athan->itemText(1), "Aleppo");
    EXPECT_EQ(w.findChild<QComboBox *>("cmbSupport")->count(), 4);
    EXPECT_EQ(w.findChild<QComboBox *>("cmbCity")->currentText(), "Abidjan");
    model.chkTab[2].setValue(1); // the Sound page
    settle();
    EXPECT_EQ(w.findChild<QStackedWidget *>("sTab")->currentIndex(), 2);
    w.grab().save(QStringLiteral(ROVUZU_BUILD_DIR "/settings-window-english.png"));
    const int englishHeight = w.sizeHint().height();

    model.AthanIndex = 3;
    model.FillAthanLists();
    w.findChild<QRadioButton *>("OpArabic")->click();
    settle();
    EXPECT_TRUE(model.OpArabic.Value());
    EXPECT_EQ(w.language(), "Arabic");
    EXPECT_EQ(text(&w, "cmdApply"), "تثبيت التعديلات");
    EXPECT_EQ(text(&w, "chkAudio"), "تحكم صوت - وندوز");
    EXPECT_EQ(w.layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(athan->currentText(), "مصر2"); // the same muezzin, now in Arabic
    EXPECT_EQ(w.findChild<QComboBox *>("cmbSupport")->count(), 5);
    // the buffer slider's ends stay where they were: less memory left, faster right
    EXPECT_EQ(w.findChild<QSlider *>("dbOptimize")->layoutDirection(), Qt::LeftToRight);
    EXPECT_LT(w.findChild<QLabel *>("lblLessMem")->mapTo(&w, QPoint()).x(),
              w.findChild<QLabel *>("lblFaster")->mapTo(&w, QPoint()).x());
    EXPECT_EQ(w.findChild<QLabel *>("lblLessMem")->text(), "اقل ذاكرة");
    // the design font serves both languages: the Arabic window fits where the English one did
    EXPECT_LE(w.sizeHint().height(), englishHeight + 10);
    w.grab().save(QStringLiteral(ROVUZU_BUILD_DIR "/settings-window-arabic.png"));

    // closed and opened again in Arabic, as the program shows its windows: mirrored
    auto *audio = w.findChild<QCheckBox *>("chkAudio");
    w.hide();
    Common::ShowForm(&w);
    settle();
    EXPECT_EQ(audio->layoutDirection(), Qt::RightToLeft);

    // and back: the captions swap again, and nothing stays mirrored
    w.findChild<QRadioButton *>("OpEnglish")->click();
    settle();
    EXPECT_EQ(audio->layoutDirection(), Qt::LeftToRight);
    for (auto *box : w.findChildren<QLineEdit *>())
        EXPECT_EQ(box->layoutDirection(), Qt::LeftToRight) << box->objectName().toStdString();
    EXPECT_EQ(text(&w, "cmdApply"), "Apply Changes");
    EXPECT_EQ(text(&w, "cmdUpdate"), "City Setup");
    EXPECT_EQ(w.findChild<QLabel *>("lblLessMem")->text(), "Less Mem");
    EXPECT_LT(w.findChild<QLabel *>("lblLessMem")->mapTo(&w, QPoint()).x(),
              w.findChild<QLabel *>("lblFaster")->mapTo(&w, QPoint()).x());
}

TEST_F(SettingsTest, AWindowDraggedOffTheScreenComesBackAtTheNextMouseMove)
{
    standardPlaces();
    Settings::SetupModel model;
    frmSetup w(model);
    w.Form_Load();
    w.show();
    settle();
    const QRect screen = w.screen()->geometry();
    // its bottom edge 90 twips (6 pixels) below the top of the screen, its left edge beyond
    // the right of the screen
    w.move(screen.width(), 6 - w.height());
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), w.mapToGlobal(QPointF(5, 5)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &move);
    EXPECT_EQ(w.pos(), QPoint(0, 0));
}

TEST_F(SettingsTest, ClosingUndoesAnUnappliedPlaceAndMinimisingKeepsIt)
{
    standardPlaces();
    Settings::SetupModel model;
    frmSetup w(model);
    w.Form_Load();
    int questions = 0;
    seams.mbox_ = [&](const QString &prompt, int, int buttons, int, const QString &title) {
        ++questions;
        EXPECT_EQ(prompt, "Apply settings?");
        EXPECT_EQ(buttons, 4);
        EXPECT_EQ(title, "Settings");
        return 7; // No
    };
    w.show();
    settle();
    auto *country = w.findChild<QComboBox *>("cmbCountry");
    const int syria = country->findText("Syria");
    country->setCurrentIndex(syria);
    emit country->activated(syria);
    EXPECT_EQ(model.cmbCity.Text(), "Aleppo");
    QTest::mouseClick(w.findChild<QLabel *>("imgClose"), Qt::LeftButton); // the title bar's close picture
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(model.cmbCountry.Text(), "Cote d'Ivoire");
    EXPECT_EQ(model.cmbCity.Text(), "Abidjan");
    EXPECT_EQ(country->currentText(), "Cote d'Ivoire");

    w.show();
    settle();
    model.cmbCountry.setText("Egypt");
    QTest::mouseClick(w.findChild<QLabel *>("imgMinimize"), Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(model.cmbCountry.Text(), "Egypt");
    EXPECT_EQ(questions, 2);
    EXPECT_FALSE(QFile::exists(ini())); // No applies nothing
}

TEST_F(SettingsTest, ApplyCaptionBlinksUntilTheTimerIsToldToStop)
{
    standardPlaces();
    Platform::VirtualClock clock;
    Platform::TimerHub &hub = Platform::TimerHub::instance();
    hub.useVirtualTime(&clock);
    {
        Settings::SetupModel model;
        frmSetup w(model);
        w.Form_Load();
        w.show();
        settle();
        // disabled as designed: nothing blinks on its own
        hub.advance(5000);
        EXPECT_EQ(text(&w, "cmdApply"), "Apply Changes");

        model.Timer1.setEnabled(true);
        QStringList seen;
        for (int i = 0; i < 4; ++i) {
            hub.advance(500);
            seen << text(&w, "cmdApply");
        }
        EXPECT_EQ(seen, QStringList({"", "Apply Changes", "", "Apply Changes"}));

        // "." ends it on the next tick with the caption back, also from a blank one
        hub.advance(500);
        EXPECT_EQ(text(&w, "cmdApply"), "");
        model.Timer1Tag = ".";
        hub.advance(500);
        EXPECT_EQ(text(&w, "cmdApply"), "Apply Changes");
        EXPECT_FALSE(model.Timer1.isEnabled());
        hub.advance(5000);
        EXPECT_EQ(text(&w, "cmdApply"), "Apply Changes");

        // the caption still follows the language after blinking
        w.findChild<QRadioButton *>("OpArabic")->click();
        settle();
        EXPECT_EQ(text(&w, "cmdApply"), "تثبيت التعديلات");
    }
    hub.useVirtualTime(nullptr);
}

TEST_F(SettingsTest, FontChoiceTakesTheColourAndOnlyApplySavesIt)
{
    standardPlaces();
    Settings::SetupModel model;
    frmSetup w(model);
    w.Form_Load();
    int applied = 0;
    seams.applyFontsToAll_ = [&] { ++applied; };

    SelectFonts::Request offered;
    bool pressOk = true;
    w.fontDialog = SelectFonts::FontDialog([&](const SelectFonts::Request &req, SelectFonts::Choice &out) {
        offered = req;
        if (!pressOk)
            return false;
        out.faceName = QByteArray(32, '\0');
        SelectFonts::StringToBytes(out.faceName, "Liberation Serif");
        out.pointSizeTenths = 120;
        out.bold = true;
        out.italic = true;
        out.charset = 0;
        out.colour = 0x0000FF; // red
        return true;
    });

    const Settings::FontSlot other = model.UserFonts[0];
    w.cmdFont_Click(1);
    // the dialog starts from the slot's font and colour
    EXPECT_EQ(offered.colour, 0xFF0000u);
    EXPECT_EQ(offered.size, 8.25);
    EXPECT_EQ(offered.charset, 178);
    const Settings::FontSlot &slot = model.UserFonts[1];
    EXPECT_EQ(slot.name, "Liberation Serif");
    EXPECT_EQ(slot.size, 12.0);
    EXPECT_TRUE(slot.bold);
    EXPECT_EQ(slot.weight, 700);
    EXPECT_TRUE(slot.italic);
    EXPECT_EQ(slot.color, 0x0000FFu);
    EXPECT_EQ(slot.charset, 178);         // Arabic again whatever the dialog gave
    EXPECT_EQ(model.UserFonts[0], other); // the other slot untouched
    EXPECT_EQ(applied, 1);
    EXPECT_FALSE(QFile::exists(ini())); // shown at once, saved only by Apply

    // Cancel keeps the choice, and still sets the character set and applies the fonts
    pressOk = false;
    model.UserFonts[1].charset = 0;
    w.cmdFont_Click(1);
    EXPECT_EQ(offered.colour, 0x0000FFu);
    EXPECT_EQ(model.UserFonts[1].name, "Liberation Serif");
    EXPECT_EQ(model.UserFonts[1].charset, 178);
    EXPECT_EQ(applied, 2);

    ASSERT_TRUE(model.cmdApply_Click());
    EXPECT_EQ(iniValue("Font Color 2"), "255");
    EXPECT_EQ(iniValue("Font Name 2"), "Liberation Serif");
    EXPECT_EQ(iniValue("Font Size 2"), "12");
    EXPECT_EQ(iniValue("Font Bold 2"), "True");
    EXPECT_EQ(iniValue("Font Color 1"), "16711680");
}

namespace {
// The leftmost column of the list's first row that holds text ink; -1 when none.
int firstInkColumn(QListWidget *list)
{
    const QImage img = list->viewport()->grab().toImage();
    const QRect row = list->visualItemRect(list->item(0)).intersected(img.rect());
    for (int x = row.left(); x <= row.right(); ++x)
        for (int y = row.top(); y <= row.bottom(); ++y)
            if (QColor(img.pixel(x, y)).lightness() < 110)
                return x;
    return -1;
}
} // namespace

// The Arabic interface mirrors the window, yet a file path keeps reading left to right: its first
// slash at its left, where its text starts, through each language switch.
TEST_F(SettingsTest, FilePathsReadLeftToRightInTheArabicInterface)
{
    standardPlaces();
    Settings::SetupModel model;
    frmSetup w(model);
    w.Form_Load();
    w.show();
    settle();
    auto *list = w.findChild<QListWidget *>("QuranList");
    ASSERT_TRUE(list);
    auto *pages = w.findChild<QStackedWidget *>("sTab");
    for (int i = 0; i < pages->count(); ++i)
        if (pages->widget(i)->isAncestorOf(list))
            model.chkTab[i].setValue(1);
    settle();
    ASSERT_TRUE(list->isVisible());
    ASSERT_GT(list->count(), 0);
    list->setCurrentRow(-1);
    list->clearSelection();
    const QString path = list->item(0)->text();
    ASSERT_TRUE(path.startsWith(u'/')) << path.toStdString();
    const int englishInk = firstInkColumn(list);
    ASSERT_GE(englishInk, 0);
    // a folder with an Arabic name: the mirroring turns such a list right to left
    model.cmbCDs[0].setText(QStringLiteral("/home/user/محاضرات"));
    settle();

    for (const char *language : {"OpArabic", "OpEnglish", "OpArabic"}) {
        SCOPED_TRACE(language);
        w.findChild<QRadioButton *>(language)->click();
        settle();
        Common::ShowForm(&w); // as the program opens it, mirrored in Arabic
        settle();
        EXPECT_EQ(w.layoutDirection(), language[2] == 'A' ? Qt::RightToLeft : Qt::LeftToRight);
        EXPECT_EQ(list->layoutDirection(), Qt::LeftToRight);
        for (int i = 0; i < 3; ++i) {
            auto *cd = w.findChild<QComboBox *>(QStringLiteral("cmbCDs_%1").arg(i));
            ASSERT_TRUE(cd);
            EXPECT_EQ(cd->layoutDirection(), Qt::LeftToRight) << i;
            EXPECT_EQ(cd->lineEdit()->layoutDirection(), Qt::LeftToRight) << i;
        }
        list->clearSelection();
        EXPECT_EQ(firstInkColumn(list), englishInk) << "the path does not start at the list's left";
    }
}
