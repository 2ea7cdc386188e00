// The verse correction window and the search window's two maintainer scans that hand verses to
// it: the scan stops at a verse, the window shows it locked, the maintainer's commands act and
// say what is wrong in the interface language, closing the window lets the scan go on, and
// closing the search window ends the scan. The window is pictured in both languages
// (quran_fix_english.png, quran_fix_arabic.png in the build folder).
#include "core/msgbox.h"
#include "core/uistate.h"
#include "quran/windows/frmfix.h"
#include "quran/windows/frmquran.h"
#include "quranfixture.h"
#include "support/programfolder.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

struct SpyHost : Quran::SearchHost {
    QString folder;
    QStringList reports;
    bool arabic() const override { return false; }
    QString programFolder() const override { return folder; }
    bool updatesChecked() const override { return true; }
    bool pagePicturesOpen() const override { return false; }
    DataBase::Connection *holyQuran() const override { return nullptr; }
    QString suraName(const QString &stored) const override { return stored; }
    int verseCount(int) const override { return 0; }
    QString accessWord() const override { return {}; }
    void openReader(int, int, bool) override {}
    bool openUrl(const QUrl &) override { return true; }
    void notice(const QString &, int, int, int, const QString &) override {}
    void report(const QString &prompt, const QString &title) override { reports << title + u':' + prompt; }
};

void setArabic(bool arabic)
{
    Common::InterfaceChoices c;
    c.OpArabic = arabic;
    c.OpEnglish = !arabic;
    Common::setInterface(c);
}

class FrmFixTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fx.make());
        host.folder = home.path();
        // 2:2's search form no longer matches its text; 2:4 has a recorded correction
        ASSERT_TRUE(
            fx.cn->Execute(QStringLiteral("UPDATE Quran SET Aia = 'ذلك الكتب' WHERE SoraNo = 2 AND AiaNo = 2")));
        ASSERT_TRUE(fx.cn->Execute(QStringLiteral("UPDATE Quran SET Aia = 'other' WHERE SoraNo = 2 AND AiaNo = 4")));
        ASSERT_TRUE(fx.cn->Execute(
            QStringLiteral("INSERT INTO Fixes (SoraNo, AiaNo, Aia, FixedAia) VALUES (2, 4, 'a', 'رَحْمَةٌ مصححة')")));
    }
    void TearDown() override { setArabic(false); }
    Common::MsgBoxes msgBoxes; // the test's own record of the boxes shown
    TestSupport::FreshProgramFolder home;
    QuranFixture fx;
    Quran::QuranText quran{fx.cn.get()};
    SpyHost host;
};

struct Seen {
    QString sora, aia, search, text;
    bool locked = false, yellow = false;
};

// Looks at the correction window each time it opens, then closes it (or the search window).
void watch(QList<Seen> &seen, const std::function<void(frmFix *)> &act = {})
{
    QTimer::singleShot(0, [&seen, act] {
        frmFix *f = frmFix::instance();
        if (!f) {
            ADD_FAILURE() << "no correction window";
            return;
        }
        seen << Seen{
            f->txtSora->text(),          f->txtAia->text(),
            f->txtSearch->toPlainText(), f->txtQuran->toPlainText(),
            f->txtQuran->isReadOnly(),   f->txtQuran->palette().color(QPalette::Base) == QColor(0xFF, 0xFF, 0xC0)};
        if (act)
            act(f);
        else
            f->close();
    });
}

TEST_F(FrmFixTest, TheComparisonScanStopsAtAVerseWhoseFormsDiffer)
{
    std::unique_ptr<frmQuran> w(new frmQuran(quran, host));
    w->show();
    QList<Seen> seen;
    watch(seen);
    w->txtFromSora->setText(QStringLiteral("2"));
    w->cmdCompare->click();
    // 2:4 differs too but has a recorded correction: not offered again
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].sora, QStringLiteral("2"));
    EXPECT_EQ(seen[0].aia, QStringLiteral("2"));
    EXPECT_EQ(seen[0].search, QStringLiteral("ذلك الكتب"));
    EXPECT_EQ(seen[0].text, QStringLiteral("ذَلِكَ الْكِتَابُ لَا رَيْبَ فِيهِ"));
    EXPECT_TRUE(seen[0].locked);
    EXPECT_FALSE(frmFix::FixWindowOpen());
    // verses the Quran table lacks are said and passed
    EXPECT_TRUE(host.reports.contains(QStringLiteral("Rovuzu:aIA nO fOUND 2 6")));

    // a start that is no sura number is said; above 114 nothing is visited
    for (const char *bad : {"x", "0", ""}) {
        host.reports.clear();
        w->txtFromSora->setText(QString::fromLatin1(bad));
        w->cmdCompare->click();
        ASSERT_EQ(host.reports.size(), 1) << bad;
        EXPECT_TRUE(host.reports[0].contains(QStringLiteral("must be a sura number"))) << bad;
    }
    host.reports.clear();
    w->txtFromSora->setText(QStringLiteral("115"));
    w->cmdCompare->click();
    EXPECT_TRUE(host.reports.isEmpty());
}

TEST_F(FrmFixTest, TheWordScanShowsARecordedCorrectionAndTheWindowsCommandsAct)
{
    std::unique_ptr<frmQuran> w(new frmQuran(quran, host));
    w->show();
    QList<Seen> seen;
    // first stop (2:4, "رحمة"): record a correction typed into the unlocked box, rewrite the
    // search form, then try the commands with boxes that name no verse
    watch(seen, [&](frmFix *f) {
        f->cmdUnlock->click();
        EXPECT_FALSE(f->txtQuran->isReadOnly());
        f->txtQuran->setPlainText(QStringLiteral("رَحْمَةٌ ثانية"));
        f->cmdFix->click();
        f->cmdFixDB->click();
        EXPECT_EQ(f->txtSearch->toPlainText(), QStringLiteral("رحمه ثانيه"));
        EXPECT_TRUE(f->grab().save(QStringLiteral(ROVUZU_BUILD_DIR "/quran_fix_english.png")));
        msgBoxes.clearRecent();
        f->txtSora->setText(QStringLiteral("two"));
        f->cmdFix->click();
        EXPECT_EQ(msgBoxes.recent().size(), 1);
        f->close();
    });
    w->txtFromSora->setText(QStringLiteral("2"));
    w->txtWord->setText(QStringLiteral(" رحمة "));
    w->cmdWord->click();
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].aia, QStringLiteral("4"));
    EXPECT_EQ(seen[0].text, QStringLiteral("رَحْمَةٌ مصححة"));
    EXPECT_TRUE(seen[0].yellow);

    // the window as the Arabic interface shows it: English captions, Arabic messages
    setArabic(true);
    {
        Quran::QuranText none(nullptr);
        std::unique_ptr<frmFix> g(new frmFix(none, nullptr));
        g->setAttribute(Qt::WA_DeleteOnClose, false);
        g->model().txtSearch = QStringLiteral("ذلك الكتب");
        g->model().txtQuran = QStringLiteral("ذَلِكَ الْكِتَابُ لَا رَيْبَ فِيهِ");
        g->showModel();
        g->txtSora->setText(QStringLiteral("2"));
        g->txtAia->setText(QStringLiteral("x"));
        g->cmdFixDB->click();
        g->show();
        EXPECT_TRUE(g->grab().save(QStringLiteral(ROVUZU_BUILD_DIR "/quran_fix_arabic.png")));
    }
    setArabic(false);
    const QList<Common::ShownBox> &boxes = msgBoxes.recent();
    ASSERT_GE(boxes.size(), 2);
    EXPECT_TRUE(boxes[0].prompt.startsWith(QStringLiteral("The sura and verse boxes")))
        << boxes[0].prompt.toStdString();
    EXPECT_TRUE(boxes[1].prompt.startsWith(QStringLiteral("يجب"))) << boxes[1].prompt.toStdString();
    EXPECT_EQ(Quran::Fixes(quran).Fixed(2, 4).value_or(QString()), QStringLiteral("رَحْمَةٌ ثانية"));
    EXPECT_EQ(Quran::Fixes(quran).SearchForm(2, 4).value_or(QString()), QStringLiteral("رحمه ثانيه"));

    // an empty word is said, not scanned
    host.reports.clear();
    w->txtWord->setText(QStringLiteral("  "));
    w->cmdWord->click();
    ASSERT_EQ(host.reports.size(), 1);
}

TEST_F(FrmFixTest, ClosingTheSearchWindowEndsAWaitingScan)
{
    auto *w = new frmQuran(quran, host);
    QPointer<frmQuran> alive(w);
    w->show();
    QList<Seen> seen;
    watch(seen, [w](frmFix *) { w->imgClose_Click(); });
    w->txtFromSora->setText(QStringLiteral("1"));
    w->txtWord->setText(QStringLiteral("الرحمن"));
    w->cmdWord->click();
    EXPECT_EQ(seen.size(), 1); // 1:1 only; 1:3, 2:3 hold the word too
    EXPECT_FALSE(frmFix::FixWindowOpen());
    for (int i = 0; i < 3 && alive; ++i) {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(alive.isNull());
}

} // namespace

// ---- the reader's text-check panel ---------------------------------------------------------------

#include "quran/windows/textcheckpanel.h"
#include "textfixture.h"

namespace {

struct FakeReader : Quran::ReaderSide {
    Quran::CheckRange range{1, 1, 1, 3};
    bool closing = false, ar = false;
    QStringList moves;
    QString qText, OText;
    Quran::CheckRange checkRange() override { return range; }
    int verseCount(int) override { return 3; }
    void SetCurSora(int s, int v) override { moves << QStringLiteral("%1:%2").arg(s).arg(v); }
    bool closePending() override { return closing; }
    void showTexts(const QString &q, const QString &o) override
    {
        qText = q;
        OText = o;
    }
    bool arabic() override { return ar; }
};

TEST(TextCheckPanelWindow, WaitsAtADifferenceUntilTheMaintainerActs)
{
    Common::MsgBoxes msgBoxes; // the test's own record of the boxes shown
    TextFixture fx;
    ASSERT_TRUE(fx.make({{1, {QStringLiteral("بِسْمِ"), QStringLiteral("رَبِّ"), QStringLiteral("الْحَمْدُ")}}}));
    ASSERT_TRUE(fx.holy->Execute(QStringLiteral("UPDATE Quran SET AiaRead = 'ربكم' WHERE AiaNo IN (2, 3)")));
    Quran::QuranText quran(fx.text.get());
    FakeReader reader;
    TextCheckPanel panel(quran, fx.holy.get(), reader);
    panel.show();
    QStringList zTexts;
    // at the first difference: picture the panel, store an edited sura; at the second: close
    int stops = 0;
    QTimer act;
    QObject::connect(&act, &QTimer::timeout, [&] {
        if (panel.zText->toPlainText().isEmpty())
            return;
        zTexts << panel.zText->toPlainText();
        ++stops;
        if (stops == 1) {
            EXPECT_TRUE(panel.grab().save(QStringLiteral(ROVUZU_BUILD_DIR "/quran_textcheck.png")));
            panel.SText->setPlainText(QStringLiteral("edited"));
            panel.Command3->click();
        } else {
            reader.closing = true;
        }
        panel.zText->clear();
    });
    act.start(20);
    panel.cmdCheck->click();
    act.stop();
    EXPECT_EQ(zTexts, (QStringList{QStringLiteral("رب$"), QStringLiteral("ا$لحمد")}));
    EXPECT_EQ(reader.qText, QStringLiteral("ربكم"));
    EXPECT_EQ(fx.holySora(1), QStringLiteral("edited"));
    EXPECT_EQ(reader.moves, (QStringList{QStringLiteral("1:1"), QStringLiteral("1:2"), QStringLiteral("1:3")}));
    EXPECT_FALSE(panel.checking());

    // "Update" with no check waiting: said, nothing stored
    msgBoxes.clearRecent();
    panel.SText->setPlainText(QStringLiteral("again"));
    panel.Command3->click();
    ASSERT_EQ(msgBoxes.recent().size(), 1);
    EXPECT_EQ(fx.holySora(1), QStringLiteral("edited"));
}

TEST_F(FrmFixTest, AReviewAnswersWhetherItWasStoppedAndAReplacedOneAnswersAsItsSuccessor)
{
    const Quran::ReviewRequest verse{2, 2, QStringLiteral("ذلك الكتب"), QStringLiteral("ذلك"), false};
    // closed by the maintainer: the scan goes on
    QTimer::singleShot(0, [] { frmFix::instance()->close(); });
    EXPECT_TRUE(frmFix::Review(quran, fx.cn.get(), verse));
    // stopped while it waits: the scan ends
    QTimer::singleShot(0, [] { frmFix::stop(); });
    EXPECT_FALSE(frmFix::Review(quran, fx.cn.get(), verse));
    // a stop after the window closed does not reach the next review
    frmFix::stop();
    QTimer::singleShot(0, [] { frmFix::instance()->close(); });
    EXPECT_TRUE(frmFix::Review(quran, fx.cn.get(), verse));

    // a review opened while another waits replaces its window; the older one answers as the
    // newer, stopped or not
    for (const bool stop : {true, false}) {
        bool newer = !stop;
        QTimer::singleShot(0, [&] {
            QTimer::singleShot(0, [stop] {
                if (stop)
                    frmFix::stop();
                else
                    frmFix::instance()->close();
            });
            newer = frmFix::Review(quran, fx.cn.get(), verse);
        });
        const bool older = frmFix::Review(quran, fx.cn.get(), verse);
        EXPECT_EQ(newer, !stop) << stop;
        EXPECT_EQ(older, !stop) << stop;
        EXPECT_FALSE(frmFix::FixWindowOpen());
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
