// The reader window over the small Quran: its state words in either language while a recitation
// runs, the image buttons that only act in their state, a click on the page picture, and the
// deferred close that waits for the recitation and for any sound.
#include "core/uistate.h"
#include "quran/windows/frmholyquran.h"
#include "readerfixture.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QScrollBar>
#include <QTextEdit>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

void settle()
{
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

class FrmHolyQuranTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(f.make()); }
    void TearDown() override { Common::setInterface({}); }
    frmHolyQuran *open(bool arabic)
    {
        Common::InterfaceChoices choice;
        choice.OpArabic = arabic;
        choice.OpEnglish = !arabic;
        Common::setInterface(choice);
        host.isArabic = arabic;
        auto *w = new frmHolyQuran(host);
        w->show();
        w->opDisplay[2]->click();
        settle();
        return w;
    }
    ReaderFixture f;
    FakeReaderHost host{f};
};

TEST_F(FrmHolyQuranTest, TheStateWordsFollowTheRecitationInEitherLanguage)
{
    struct Case {
        bool arabic;
        const char *idle, *idleTag, *busy, *busyTag;
    } cases[] = {{false, "Recite", "اقرأ", "Stop", "توقف"}, {true, "اقرأ", "Recite", "توقف", "Stop"}};
    for (const Case &c : cases) {
        host.settings.clear(); // each opens at the start
        QPointer<frmHolyQuran> w = open(c.arabic);
        EXPECT_EQ(w->cmdRead->text(), QString::fromUtf8(c.idle));
        EXPECT_EQ(w->cmdRead->property("Tag").toString(), QString::fromUtf8(c.idleTag));
        EXPECT_EQ(w->imgSearch[c.arabic ? 0 : 1]->isVisibleTo(w), true);
        EXPECT_EQ(w->imgSearch[c.arabic ? 1 : 0]->isVisibleTo(w), false);
        int plays = 0;
        host.whilePlaying = [&](const QString &) {
            ++plays;
            EXPECT_EQ(w->cmdRead->text(), QString::fromUtf8(c.busy));
            EXPECT_EQ(w->cmdRead->property("Tag").toString(), QString::fromUtf8(c.busyTag));
            EXPECT_FALSE(w->cmbParts->isEnabled());
            w->imgPlay_Click(); // the play image does nothing while reciting
        };
        w->imgStop_Click(); // nor the stop image while idle
        EXPECT_EQ(plays, 0);
        w->imgPlay_Click();
        EXPECT_EQ(plays, 7); // sura 1, once
        EXPECT_EQ(w->cmdRead->text(), QString::fromUtf8(c.idle));
        EXPECT_TRUE(w->cmbParts->isEnabled());
        host.whilePlaying = nullptr;
        delete w;
    }
}

TEST_F(FrmHolyQuranTest, TheTextViewShowsTheVerseInPlaceOfThePage)
{
    for (bool arabic : {false, true}) {
        std::unique_ptr<frmHolyQuran> w(open(arabic));
        emit w->qAia1->activated(2);
        w->opDisplay[1]->click();
        settle();
        EXPECT_TRUE(w->qText->isVisible());
        EXPECT_FALSE(w->qPic->isVisible());
        EXPECT_EQ(w->qText->toPlainText(), QStringLiteral("آية 3 من 1"));
        EXPECT_EQ(w->curSora->text(), QStringLiteral("S1 - 3 "));
        // the page keys are off without the page
        EXPECT_FALSE(w->txtPageNo->isEnabled());
        EXPECT_FALSE(w->qPages->isEnabled());
        EXPECT_TRUE(w->grab().toImage().save(QStringLiteral(ROVUZU_BUILD_DIR "/reader_text_%1.png")
                                                 .arg(arabic ? QStringLiteral("arabic") : QStringLiteral("english"))));
    }
}

TEST_F(FrmHolyQuranTest, AClickOnThePagePictureChoosesTheVerse)
{
    std::unique_ptr<frmHolyQuran> w(open(false));
    const Quran::VersePlace p = f.places.value(1005);
    ASSERT_EQ(p.PageNo, w->model().qPages);
    const QPointF at(p.FirstX - 3, (p.FirstLine - 1) * 60 + 30);
    QMouseEvent press(QEvent::MouseButtonPress, at, w->img->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(w->img, &press);
    settle();
    EXPECT_EQ(w->qAia1->currentText(), QStringLiteral("5"));
    EXPECT_EQ(w->LSoraCount->text(), QStringLiteral("5/7"));
}

// A minimised reader leaves its page picture alone while it moves; shown again, it marks the
// verse it moves to.
TEST_F(FrmHolyQuranTest, AMinimisedReaderLeavesThePagePictureAlone)
{
    std::unique_ptr<frmHolyQuran> w(open(false));
    const QImage before = w->model().page;
    ASSERT_FALSE(before.isNull());
    ASSERT_EQ(f.places.value(1005).PageNo, w->model().qPages);
    w->showMinimized();
    settle();
    w->model().SetCurSora(1, 5);
    EXPECT_EQ(w->model().page, before);
    w->showNormal();
    settle();
    w->model().SetCurSora(1, 5);
    EXPECT_NE(w->model().page, before);
}

TEST_F(FrmHolyQuranTest, ClosingWaitsForTheRecitationAndForAnySound)
{
    QPointer<frmHolyQuran> w = open(false);
    host.whilePlaying = [&](const QString &name) {
        if (name != QLatin1String("ca:1:2"))
            return;
        w->close(); // refused while the recitation runs: it stops the sound instead
        settle();
        EXPECT_TRUE(w);
        EXPECT_TRUE(w->model().ClosePending);
    };
    w->imgPlay_Click();
    EXPECT_EQ(host.played, (QStringList{"ca:1:1", "ca:1:2"}));
    ASSERT_TRUE(w);
    // another sound still plays: the unload waits for it
    host.busy = true;
    w->model().Timer1_Timer();
    settle();
    EXPECT_TRUE(w);
    host.busy = false;
    w->model().Timer1_Timer();
    settle();
    EXPECT_FALSE(w);
}

} // namespace
