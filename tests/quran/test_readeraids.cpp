// The reader's reading aids in its window: the tafsir box follows the chosen book at every move,
// the rules view shows the page of the chosen rule and the rules button goes back, and the
// maintainers' text check walks the pickers' range through the reader. The window is pictured
// with the tafsir in English and with a rules page in both languages
// (quran_reader_tafsir_english.png, quran_reader_rules_english.png, quran_reader_rules_arabic.png
// in the build folder).
#include "core/database/schema.h"
#include "core/helpers/text.h"
#include "core/uistate.h"
#include "platform/system/paths.h"
#include "quran/qurantext.h"
#include "quran/windows/frmholyquran.h"
#include "readerfixture.h"
#include "textfixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The host lends the window its tafsir database, book list and Quran text. It owns none of them:
// the pointers stay null until SetUp fills them, and a test that wants other content changes them
// before it builds the window.
struct AidsHost : FakeReaderHost {
    using FakeReaderHost::FakeReaderHost;
    DataBase::Connection *booksCn = nullptr;
    QStringList bookList;
    Quran::QuranText *text = nullptr;
    DataBase::Connection *books() const override { return booksCn; }
    QStringList tafsirBooks() const override { return bookList; }
    Quran::QuranText *quranText() const override { return text; }
};

// Sets the process-wide interface language, so the choice outlives the test that made it; TearDown
// puts English back for whatever runs next.
void setArabic(bool arabic)
{
    Common::InterfaceChoices c;
    c.OpArabic = arabic;
    c.OpEnglish = !arabic;
    Common::setInterface(c);
}

// Member order matters here: quranText takes its connection from text, so text has to be
// constructed before it and destroyed after it. SetUp fills the databases first and then hands
// their pointers to the host.
class ReaderAidsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(reader.make());
        using DataBase::Schema::Kind;
        ASSERT_TRUE(books->Create(reader.dir.filePath(QStringLiteral("Hadeeth.db"))));
        ASSERT_TRUE(DataBase::Schema::create(*books, Kind::Hadeeth) && DataBase::Schema::upgradeHadeeth(*books));
        // The book gets one chapter, for sura 2, named by the number at the start of its title.
        // Any other sura therefore exercises the fallback.
        ASSERT_TRUE(books->Execute(
            QStringLiteral("INSERT INTO Titles (TitleID, BookNo, Title) VALUES (1, 200, '2 سورة البقرة')")));
        // An entry's leading number is the first verse it covers: verses 1 to 3 belong to the
        // entry starting at 1, and verse 4 onwards to the one starting at 4.
        ASSERT_TRUE(
            books->Execute(QStringLiteral("INSERT INTO Hadeeths (HadeethID, BookNo, TitleID, Hadeeth) VALUES "
                                          "(1, 200, 1, '1 أول الآيات$'), (2, 200, 1, '4 الآية الرابعة وما بعدها')")));
        // Rule pages carry IDs 1 to 9 while the window's option array counts from 0, so option 8
        // must read ID 9.
        for (int id = 1; id <= 9; ++id)
            ASSERT_TRUE(reader.pic->Execute(
                QStringLiteral("INSERT INTO Ahkam (ID, Page) VALUES (?, ?)"),
                {id,
                 QStringLiteral("<html><body dir=\"rtl\"><h2>حكم %1</h2><p>Rule page %1</p></body></html>")
                     .arg(id)
                     .toUtf8()}));
        // the Quran-text database: sura 1 as the reader has it, but for a different verse 3
        QMap<int, QStringList> suras;
        for (int s = 1; s <= 2; ++s)
            for (int v = 1; v <= FixtureVerses(s); ++v)
                suras[s] << QStringLiteral("آية %1 من %2").arg(v).arg(s);
        // Index 2 is verse 3. With this single difference in sura 1, the text check below has
        // exactly one place to stop.
        suras[1][2] = QStringLiteral("آية مختلفة");
        ASSERT_TRUE(text.make(suras, false));
        host.booksCn = books.get();
        // A book is listed as its number, a comma and its name; the number ties it to BookNo 200
        // in the rows above.
        host.bookList = {QStringLiteral("200,تفسير الاختبار")};
        host.text = &quranText;
    }
    void TearDown() override { setArabic(false); }
    ReaderFixture reader;
    std::unique_ptr<DataBase::Connection> books = std::make_unique<DataBase::Connection>(QStringLiteral("aidsBooks"));
    TextFixture text;
    Quran::QuranText quranText{text.text.get()};
    AidsHost host{reader};
};

TEST_F(ReaderAidsTest, TheTafsirFollowsTheBookAndTheRulesViewShowsTheChosenPage)
{
    std::unique_ptr<frmHolyQuran> w(new frmHolyQuran(host));
    // The unique_ptr owns the window. If closing also deleted it, the pointer would free it a
    // second time.
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    QApplication::processEvents();
    // Two items: the entry for no book, then the single listed book at index 1.
    ASSERT_EQ(w->cmbBook->count(), 2);
    EXPECT_EQ(w->cmbBook->itemText(1), QStringLiteral("تفسير الاختبار"));
    w->cmbBook->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which Qt reserves for a choice by the user, so the
    // test emits it to act as that user.
    emit w->cmbBook->activated(1);
    // For 2:5 the entry starts are 1 and 4; the last one not beyond 5 is 4. For 2:2 below it is 1,
    // and that entry's closing "$" is not shown.
    w->model().SetCurSora(2, 5);
    w->showModel();
    EXPECT_EQ(w->OText->toPlainText(), QStringLiteral("4 الآية الرابعة وما بعدها"));
    w->model().SetCurSora(2, 2);
    w->showModel();
    EXPECT_EQ(w->OText->toPlainText(), QStringLiteral("1 أول الآيات"));
    w->model().SetCurSora(3, 1); // the book has no chapter for sura 3: its first chapter's first entry
    w->showModel();
    EXPECT_EQ(w->OText->toPlainText(), QStringLiteral("1 أول الآيات"));
    w->model().SetCurSora(2, 4);
    w->showModel();
    EXPECT_TRUE(w->grab().save(QStringLiteral(ROVUZU_BUILD_DIR "/quran_reader_tafsir_english.png")));

    // the rules option opens page 1; the ninth rule shows page 9; the rules button goes back
    const bool pageView = w->model().opDisplay == Quran::Display::Page;
    w->opDisplay[0]->click();
    EXPECT_TRUE(w->Web->isVisible());
    EXPECT_TRUE(w->Web->toPlainText().contains(QStringLiteral("Rule page 1"))) << w->Web->toPlainText().toStdString();
    // Zero-based index 8 is the ninth rule.
    w->AhkamOP[8]->click();
    EXPECT_TRUE(w->Web->toPlainText().contains(QStringLiteral("Rule page 9")));
    // The shown page is also written as a file in the reader's folder.
    EXPECT_TRUE(QFile::exists(reader.dir.filePath(QStringLiteral("$x$.html"))));
    for (QRadioButton *o : w->AhkamOP)
        EXPECT_TRUE(o->isVisible());
    EXPECT_TRUE(w->grab().save(QStringLiteral(ROVUZU_BUILD_DIR "/quran_reader_rules_english.png")));
    // This button toggles. The first click hides the page and the rule options and returns to the
    // earlier display; the second opens the rules again at the first rule, not at the ninth that
    // was chosen last.
    w->cmdRules->click();
    EXPECT_FALSE(w->Web->isVisible());
    EXPECT_FALSE(w->AhkamOP[0]->isVisible());
    EXPECT_EQ(w->model().opDisplay == Quran::Display::Page, pageView);
    w->cmdRules->click();
    EXPECT_TRUE(w->Web->isVisible());
    EXPECT_TRUE(w->AhkamOP[0]->isChecked());
}

TEST_F(ReaderAidsTest, WithoutTafsirOrRulesContentTheReaderSaysSoInItsLanguage)
{
    // Both sources are emptied before a window exists, so each window below starts without content
    // and has to show its message from the outset.
    host.bookList.clear();
    ASSERT_TRUE(reader.pic->Execute(QStringLiteral("DELETE FROM Ahkam")));
    // The language is held in the global choices and in the host. Both are set before each window
    // is built so that they agree.
    for (const bool arabic : {false, true}) {
        setArabic(arabic);
        host.isArabic = arabic;
        std::unique_ptr<frmHolyQuran> w(new frmHolyQuran(host));
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        QApplication::processEvents();
        EXPECT_EQ(w->cmbBook->count(), 1);
        EXPECT_EQ(w->OText->toPlainText(), Quran::NoTafsirInstalled(arabic));
        w->model().SetCurSora(2, 4);
        w->showModel();
        // Moving to another verse must not replace the message with an empty box.
        EXPECT_EQ(w->OText->toPlainText(), Quran::NoTafsirInstalled(arabic));
        w->opDisplay[0]->click();
        QApplication::processEvents();
        EXPECT_EQ(w->Web->toPlainText().trimmed(), Quran::NoRulesInstalled(arabic));
        // Another rule gives the same message, since the table holds no row for any of them.
        w->AhkamOP[4]->click();
        EXPECT_EQ(w->Web->toPlainText().trimmed(), Quran::NoRulesInstalled(arabic));
        EXPECT_TRUE(w->grab().save(QStringLiteral(ROVUZU_BUILD_DIR "/quran_reader_no_content_%1.png")
                                       .arg(arabic ? QStringLiteral("arabic") : QStringLiteral("english"))));
    }
    // The English message tells the user which folder is meant, written with the platform's own
    // separators.
    EXPECT_TRUE(Quran::NoTafsirInstalled(false).contains(QDir::toNativeSeparators(Platform::Paths::programFolder())));
    EXPECT_TRUE(Quran::NoTafsirInstalled(true).contains(QStringLiteral("التفسير")));
}

TEST_F(ReaderAidsTest, TheRulesPagesInArabic)
{
    setArabic(true);
    host.isArabic = true;
    std::unique_ptr<frmHolyQuran> w(new frmHolyQuran(host));
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    QApplication::processEvents();
    w->opDisplay[0]->click();
    // Index 2 opens the page with ID 3, and its caption must be the Arabic one.
    w->AhkamOP[2]->click();
    QApplication::processEvents();
    EXPECT_EQ(w->AhkamOP[2]->text(), QStringLiteral("الميم والنون المشددة"));
    EXPECT_TRUE(w->Web->toPlainText().contains(QStringLiteral("Rule page 3")));
    EXPECT_TRUE(w->grab().save(QStringLiteral(ROVUZU_BUILD_DIR "/quran_reader_rules_arabic.png")));
    // Arabic captions differ in length from the English ones, so each option is checked to lie
    // wholly within the window.
    for (QRadioButton *o : w->AhkamOP)
        EXPECT_TRUE(w->rect().contains(o->geometry())) << qPrintable(o->objectName());
}

TEST_F(ReaderAidsTest, TheTextCheckWalksThePickersRangeThroughTheReader)
{
    std::unique_ptr<frmHolyQuran> w(new frmHolyQuran(host));
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    QApplication::processEvents();
    ASSERT_NE(w->checkPanel, nullptr);
    // The panel exists for every user, but it must be either hidden or placed outside the window's
    // area until it is wanted.
    EXPECT_FALSE(w->checkPanel->isVisibleTo(w.get()) && w->rect().contains(w->checkPanel->geometry()));
    Quran::ReaderModel &m = w->model();
    m.selectQSoras1(0);
    m.selectqAia1(0);
    m.selectQSoras2(0);
    // The pickers count from 0, so the range runs from 1:1 to 1:4, one verse past the difference.
    m.selectqAia2(3);
    QStringList seen;
    QTimer act;
    // The click on cmdCheck returns after the whole check has ended, so nothing after it could
    // press Continue. The timer fires while the check waits and plays the maintainer.
    QObject::connect(&act, &QTimer::timeout, [&] {
        // An empty box means that the check is not waiting at a difference yet.
        if (w->checkPanel->zText->toPlainText().isEmpty())
            return;
        seen << w->checkPanel->zText->toPlainText() + u'|' + w->qText->toPlainText() + u'|' + w->OText->toPlainText();
        // Emptied before Continue is pressed, so that a later tick cannot record the same stop
        // twice.
        w->checkPanel->zText->clear();
        w->checkPanel->cmdContinue->click();
    });
    act.start(20);
    w->checkPanel->cmdCheck->click();
    act.stop();
    ASSERT_EQ(seen.size(), 1);
    const QString q = Common::NormalizeArabic(QStringLiteral("آية 3 من 1")),
                  o = Common::NormalizeArabic(QStringLiteral("آية مختلفة"));
    // Both texts share their first four characters, "آية" and the blank in normalized form. The
    // fifth is "3" in one and "م" in the other, so the mark follows character five.
    const QString z = o.left(4) + QStringLiteral("م$") + o.mid(5); // the mark after the first letter that differs
    EXPECT_EQ(seen[0], z + u'|' + q + u'|' + o) << seen[0].toStdString();
    // The walk went on after the stop and ended on the last verse of the range.
    EXPECT_EQ(m.CurAya, 4);
}

} // namespace
