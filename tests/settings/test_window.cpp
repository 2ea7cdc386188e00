// The settings window on the live settings: both languages, closing and the pages.
#include "fixture.h"

#include "settings/frmsetup.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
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
    w.grab().save(QStringLiteral(ROVUZU_BUILD_DIR "/settings-window-arabic.png"));

    // and back: the captions swap again
    w.findChild<QRadioButton *>("OpEnglish")->click();
    settle();
    EXPECT_EQ(text(&w, "cmdApply"), "Apply Changes");
    EXPECT_EQ(text(&w, "cmdUpdate"), "City Setup");
}

TEST_F(SettingsTest, ClosingUndoesAnUnappliedPlaceAndMinimisingKeepsIt)
{
    standardPlaces();
    Settings::SetupModel model;
    frmSetup w(model);
    w.Form_Load();
    int questions = 0;
    Settings::services().mbox = [&](const QString &prompt, int, int buttons, int, const QString &title) {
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
    w.findChild<QToolButton *>("imgClose")->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(model.cmbCountry.Text(), "Cote d'Ivoire");
    EXPECT_EQ(model.cmbCity.Text(), "Abidjan");
    EXPECT_EQ(country->currentText(), "Cote d'Ivoire");

    w.show();
    settle();
    model.cmbCountry.setText("Egypt");
    w.findChild<QToolButton *>("imgMinimize")->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(model.cmbCountry.Text(), "Egypt");
    EXPECT_EQ(questions, 2);
    EXPECT_FALSE(QFile::exists(ini())); // No applies nothing
}
