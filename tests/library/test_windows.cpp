// The dictionary and books windows over small databases, with a host that records its boxes:
// what a search shows, the choice of a dictionary book, the user's dictionary, the books
// window's browsing, search, page and deletion, and both windows drawn in both languages.
#include "fixtures.h"
#include "library/libraryhost.h"
#include "library/windows/frmdictionary.h"
#include "library/windows/frmhadeeth.h"
#include "library/windows/speakingcharacter.h"
#include "platform/system/codepage.h"
#include "platform/system/paths.h"
#include "platform/system/userstore.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include <functional>

namespace {

// Drives the dictionary and books windows through their own handlers and widgets, then checks the
// lists, labels, boxes and pages that come out. The tests share one global host, whose box and URL
// lists grow from test to test, so a test that counts their entries clears them first. Each test
// sets the interface language before it makes a window, calls Form_Load, works the window and
// deletes it while its databases are still alive. The windows also read saved settings, so a
// choice left by one test can reach the next.
struct RecordingHost : Library::LibraryHost {
    // The title comes first in the record: title "Delete Entry" with prompt "Are You Sure?" is
    // kept as "Delete Entry: Are You Sure?". A box without a title is therefore kept with a
    // leading ": ", which some expectations below spell out.
    int box(const QString &prompt, int, const QString &title) override
    {
        boxes << title + QStringLiteral(": ") + prompt;
        if (duringBox)
            duringBox();
        return answer;
    }
    // Runs after the box is recorded and before its answer is returned, while the window is still
    // waiting. That is the moment at which a test can look at the window's state behind a
    // question.
    std::function<void()> duringBox;
    void openUrl(const QString &url) override { opened << url; }
    void showInWebView(const QString &file) override { webViews << file; }
    QString mirrorSite() override { return QStringLiteral("http://mirror.example"); }
    bool arabic() override { return arabicUi; }
    Library::Voice *voice() override { return v; }
    // The brief and the full text differ so that a test can tell which of the two reached which
    // widget.
    QString booksNotInstalled(bool brief) override
    {
        return brief ? QStringLiteral("No books database") : QStringLiteral("No books database; see the README");
    }
    QString dictionaryNotInstalled() override { return QStringLiteral("No dictionary; see the README"); }
    QStringList boxes, opened, webViews;
    // Borrowed, not owned: a test that points it at a local voice must set it back to null before
    // that voice goes out of scope. With null the windows get no voice at all.
    Library::Voice *v = nullptr;
    // 6 answers Yes and 7 refuses. The value outlives the test that sets it, so tests that change
    // it put 6 back at their end.
    int answer = 6;
    bool arabicUi = false;
};

struct FakeVoice : Library::Voice {
    bool available() const override { return true; }
    QStringList voices() const override { return {QStringLiteral("one"), QStringLiteral("two")}; }
    void setVoice(int index) override { chosen = index; }
    void say(const QString &text) override { said << text; }
    bool speaking() const override { return false; }
    QStringList said;
    // Starts at a value other than the one the test expects, so the check fails if setVoice is not
    // called.
    int chosen = -2;
};

// the windows' host, handed to each window the tests make
RecordingHost host;

// Pending events are processed after the resize, so layout changes are in place before the picture
// is taken. The picture is written to the current directory under the given name, and a width of
// 300 or less counts as a window that was not laid out.
void grab(QWidget *w, const QString &name)
{
    w->adjustSize();
    QApplication::processEvents();
    const QImage image = w->grab().toImage();
    EXPECT_TRUE(image.save(QDir::current().filePath(name))) << qPrintable(name);
    EXPECT_GT(image.width(), 300);
}

struct DictionaryData {
    Fixture::Stories s;
    Fixture::Books b;
    // The word rows point at each other in pairs, 1 with 2 and 3 with 4, so a search works in
    // either direction. Row 1 holds two meanings parted by an Arabic comma, which the window must
    // list separately. Book 801 appears in the dictionary window as a third dictionary, and its
    // text carries a leading $ and a final full stop that must not be displayed.
    DictionaryData()
    {
        s.arabic(1, QStringLiteral("كتاب، مؤلف"), 2);
        s.english(2, QStringLiteral("Book"), 1);
        s.arabic(3, QStringLiteral("حجز"), 4);
        s.english(4, QStringLiteral("Booking"), 3);
        b.book(801, QStringLiteral("قاموس المعاني"));
        b.unit(1, 801, 0, QStringLiteral("$كتب: جمع كتاب."), QVariant(), QStringLiteral("كتب"));
    }
};

} // namespace

TEST(DictionaryWindow, ASearchShowsTheTranslationAndABookShowsItsText)
{
    host.arabicUi = false;
    DictionaryData d;
    auto *w = new frmDictionary(host, d.s.db, d.b.db);
    w->Form_Load();
    ASSERT_TRUE(w->frmReady);
    // fresh settings: manual search, English to Arabic, online and clipboard off
    EXPECT_TRUE(w->chkSearchMode->isChecked());
    // Index 0 is Arabic to English, 1 is English to Arabic and 2 is book 801, the one dictionary
    // book in the data.
    EXPECT_EQ(w->cmbDictionary->currentIndex(), 1);
    EXPECT_EQ(w->cmbDictionary->count(), 3);
    EXPECT_FALSE(w->chkOnline->isChecked());
    EXPECT_FALSE(w->chkClipboard->isChecked());
    EXPECT_EQ(w->cmbLanguage->currentText(), QStringLiteral("All translations"));
    EXPECT_EQ(w->cmdLanguage, QStringLiteral("ع"));

    // The brackets are stripped and the letters lowered before the search, so the box reads "book"
    // afterwards. Words are matched by their beginning, so both "Book" and "Booking" are listed,
    // and the first one's row gives the two meanings.
    w->txtSearch->setText(QStringLiteral("[Book]"));
    w->cmdSearch_Click();
    EXPECT_EQ(w->txtSearch->text(), QStringLiteral("book"));
    ASSERT_EQ(w->lstSearch->count(), 2);
    EXPECT_EQ(w->lstSearch->item(0)->text(), QStringLiteral("Book"));
    ASSERT_EQ(w->lstResults->count(), 2);
    EXPECT_EQ(w->lstResults->item(0)->text(), QStringLiteral("كتاب"));
    EXPECT_EQ(w->Frame2->title(), QStringLiteral("Words [ 2 ] "));
    EXPECT_EQ(w->Frame3->title(), QStringLiteral("Meanings [ 2 ] "));
    grab(w, QStringLiteral("frmDictionary-en.png"));

    // Arabic to English: the meaning list is English, the editor's word box follows the click
    w->cmbDictionary->setCurrentIndex(0);
    // This text changes with the chosen direction, so it is checked again after the switch.
    EXPECT_EQ(w->cmdLanguage, QStringLiteral("E"));
    w->txtSearch->setText(QStringLiteral("كتا"));
    w->cmdSearch_Click();
    // Three letters are enough to find row 1. The word listed is "كتاب" alone, without the second
    // word of that row.
    ASSERT_EQ(w->lstSearch->count(), 1);
    EXPECT_EQ(w->lstResults->item(0)->text(), QStringLiteral("Book"));
    EXPECT_EQ(w->txtWord->text(), QStringLiteral("كتاب"));

    // a dictionary book: its text box instead of the meanings list
    w->cmbDictionary->setCurrentIndex(2);
    // isVisibleTo tells whether the child would be seen if the window were on screen, so these
    // checks don't depend on the window being shown.
    EXPECT_TRUE(w->txtResults->isVisibleTo(w));
    EXPECT_FALSE(w->lstResults->isVisibleTo(w));
    EXPECT_FALSE(w->character->isVisibleTo(w));
    w->txtSearch->setText(QStringLiteral("كتب"));
    w->cmdSearch_Click();
    EXPECT_EQ(w->txtResults->toPlainText(), QStringLiteral("كتب: جمع كتاب\n\n"));
    // The double click writes the displayed text into ot.html in the program's directory and hands
    // that file to the host's openUrl. The page is in the ANSI code page, so it is decoded with
    // fromAnsi before the comparison.
    w->txtResults_DblClick();
    QFile page(Platform::Paths::inProgram(QStringLiteral("ot.html")));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    EXPECT_TRUE(Platform::fromAnsi(page.readAll()).contains(QStringLiteral("<p>\r\nكتب: جمع كتاب</p><p>")));
    EXPECT_TRUE(host.opened.last().endsWith(QStringLiteral("ot.html")));
    delete w;
}

// Without its database the built-in dictionaries say so, once while the window is open, and
// nothing is offered or opened.
TEST(DictionaryWindow, WithoutItsDatabaseItSaysSoOnceAndOpensNothing)
{
    host.arabicUi = false;
    host.boxes.clear();
    host.opened.clear();
    host.answer = 6; // a question, were there one, would be answered Yes
    DictionaryData d;
    // A default QSqlDatabase is not valid, which is how the window is told that it has no word
    // database. The books database is still given, so only the built-in dictionaries are missing.
    auto *w = new frmDictionary(host, QSqlDatabase(), d.b.db);
    w->Form_Load();
    ASSERT_TRUE(w->frmReady);
    for (const char *word : {"book", "house"}) {
        w->txtSearch->setText(QString::fromLatin1(word));
        w->cmdSearch_Click();
    }
    w->cmbDictionary->setCurrentIndex(0);
    // Two searches and a change of direction would give three boxes if the window did not remember
    // that it had spoken. The whole list is compared, so a further box of another kind would fail
    // as well.
    EXPECT_EQ(host.boxes, QStringList{QStringLiteral(": No dictionary; see the README")});
    EXPECT_TRUE(host.opened.isEmpty()) << qPrintable(host.opened.join(u'|'));
    delete w;
}

TEST(DictionaryWindow, UsersDictionaryEditorAndVerbs)
{
    host.arabicUi = false;
    DictionaryData d;
    Fixture::exec(d.s.db, QStringLiteral("INSERT INTO Verbs VALUES ('go', 'went', 'gone', 'ذهب')"));
    auto *w = new frmDictionary(host, d.s.db, d.b.db);
    w->Form_Load();
    w->chkMode->setChecked(true);
    // Setting the word looks up its entry and fills the meaning box, so setting it again later in
    // this test serves as the way to read back what was stored.
    w->txtWord->setText(QStringLiteral("باب"));
    EXPECT_EQ(w->txtMeaning->toPlainText(), QString());
    w->txtMeaning->setPlainText(QStringLiteral("door"));
    w->cmdUpdate_Click();
    // Saving empties the word box, so the next setText is a real change of text and looks the word
    // up again.
    EXPECT_EQ(w->txtWord->text(), QString());
    w->txtWord->setText(QStringLiteral("باب"));
    EXPECT_EQ(w->txtMeaning->toPlainText(), QStringLiteral("door"));
    // The refused deletion comes first: the entry must survive it, or the accepted deletion
    // further down would prove nothing.
    host.answer = 7;
    w->cmdDelete_Click();
    w->txtWord->setText(QStringLiteral("باب"));
    EXPECT_EQ(w->txtMeaning->toPlainText(), QStringLiteral("door"));
    host.answer = 6;
    w->cmdDelete_Click();
    EXPECT_EQ(host.boxes.last(), QStringLiteral("Delete Entry: Are You Sure?"));
    w->txtWord->setText(QStringLiteral("باب"));
    EXPECT_EQ(w->txtMeaning->toPlainText(), QString());

    w->opMode[1]->setChecked(true);
    ASSERT_EQ(w->lvVerbs->topLevelItemCount(), 1);
    EXPECT_FALSE(w->lblNoVerbs->isVisibleTo(w));
    // the online lookup pins English to Arabic and locks the dictionary and the modes
    w->chkOnline->setChecked(true);
    EXPECT_EQ(w->cmbDictionary->currentIndex(), 1);
    EXPECT_FALSE(w->cmbDictionary->isEnabled());
    EXPECT_FALSE(w->opMode[1]->isEnabled());
    w->chkOnline->setChecked(false);
    EXPECT_TRUE(w->cmbDictionary->isEnabled());
    delete w;
}

TEST(DictionaryWindow, TypingAnArabicWordListsWordsAtEveryStepOverTheShippedTables)
{
    host.arabicUi = false;
    // The connection has a name of its own, so it does not replace the default connection or those
    // of the other databases.
    QSqlDatabase stories = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("shipped-stories"));
    stories.setDatabaseName(qEnvironmentVariable("ROVUZU_DATA") + QStringLiteral("/Stories.db"));
    // Connect options take effect only if they are set before open(). Read-only keeps the tests
    // from changing the shipped tables.
    stories.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    ASSERT_TRUE(stories.open());
    auto *w = new frmDictionary(host, stories, QSqlDatabase());
    w->Form_Load();
    w->cmbDictionary->setCurrentIndex(0);
    w->chkSearchMode->setChecked(false); // search while typing
    // Read after the dictionary and the search mode are set, so queries run by those two changes
    // are not counted.
    int queries = w->engine.queriesRun();
    // a one-letter term lists nothing; from two letters on every step lists words, the first of
    // them with its meanings, and the growing term narrows the first query
    const QString word = QStringLiteral("حبيب");
    for (int n = 1; n <= word.size(); ++n) {
        w->txtSearch->setText(word.left(n));
        if (n == 1) {
            EXPECT_EQ(w->lstSearch->count(), 0);
            continue;
        }
        EXPECT_GT(w->lstSearch->count(), 0) << n;
        EXPECT_GT(w->lstResults->count(), 0) << n;
        for (int i = 0; i < w->lstSearch->count(); ++i)
            ASSERT_TRUE(w->lstSearch->item(i)->text().startsWith(word.left(n)));
        EXPECT_EQ(w->Frame2->title(), QStringLiteral("Words [ %1 ] ").arg(w->lstSearch->count()));
    }
    // The word has four letters. The first step runs no query, the second runs one, and the third
    // and fourth filter its result, so the count grows by exactly one. A query at every step would
    // give three.
    EXPECT_EQ(w->engine.queriesRun(), queries + 1);
    // the Search command on a two-letter term, then on the whole word
    w->chkSearchMode->setChecked(true);
    for (const QString &t : {QStringLiteral("قل"), QStringLiteral("قلب")}) {
        w->txtSearch->setText(t);
        w->cmdSearch_Click();
        ASSERT_GT(w->lstSearch->count(), 0) << qPrintable(t);
    }
    // The list still holds the result of the last term in the loop, and the exact word must come
    // before longer words that begin with it.
    EXPECT_EQ(w->lstSearch->item(0)->text(), QStringLiteral("قلب"));
    // bad input: empty, very long, Latin and Arabic mixed
    for (const QString &t : {QString(), QString(10000, u'ب'), QStringLiteral("book كتاب")}) {
        w->txtSearch->setText(t);
        w->cmdSearch_Click();
        // The button must be usable again after a search that found nothing, whatever the input
        // was.
        EXPECT_TRUE(w->cmdSearch->isEnabled());
        EXPECT_EQ(w->lstSearch->count(), 0);
    }
    w->cmbDictionary->setCurrentIndex(1); // the saved choice of a first start, for the tests after
    delete w;
}

TEST(DictionaryWindow, ItsQuestionIsNotCoveredByTheWindowKeptOnTop)
{
    host.arabicUi = false;
    DictionaryData d;
    auto *w = new frmDictionary(host, d.s.db, d.b.db);
    w->Form_Load();
    // as a translation request leaves it
    w->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // Changing a window flag hides a widget in Qt, so the window has to be shown after the flag is
    // set.
    w->show();
    w->chkMode->setChecked(true);
    w->txtWord->setText(QStringLiteral("باب"));
    // Starts as true so that the check below fails if no box is raised at all.
    bool coveredWhileAsked = true;
    // The lambda refers to locals of this test while the host is global, so it must be cleared
    // before the test returns.
    host.duringBox = [&] { coveredWhileAsked = w->windowFlags().testFlag(Qt::WindowStaysOnTopHint); };
    host.answer = 7;
    w->cmdDelete_Click();
    EXPECT_FALSE(coveredWhileAsked);
    EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint)); // and back on top after
    EXPECT_TRUE(w->isVisible());
    // Reset so that the second question is judged by itself and not by the result of the first.
    coveredWhileAsked = true;
    w->cmdIndex_Click();
    EXPECT_FALSE(coveredWhileAsked);
    // Only the first nine characters, the title and its colon, are compared; the prompt is left
    // open.
    EXPECT_EQ(host.boxes.last().left(9), QStringLiteral("Indexing:"));
    EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    host.duringBox = nullptr;
    host.answer = 6;
    delete w;
}

TEST(DictionaryWindow, AnEmptyVerbsTableIsSaidInTheInterfaceLanguage)
{
    for (const bool arabic : {false, true}) {
        host.arabicUi = arabic;
        DictionaryData d;
        // A new window is made for each language, after the host's language is set, because its
        // texts are checked as Form_Load leaves them.
        auto *w = new frmDictionary(host, d.s.db, d.b.db);
        w->Form_Load();
        w->opMode[1]->setChecked(true);
        EXPECT_EQ(w->lvVerbs->topLevelItemCount(), 0);
        EXPECT_TRUE(w->lblNoVerbs->isVisibleTo(w));
        EXPECT_EQ(w->lblNoVerbs->text(),
                  arabic ? QStringLiteral("لا توجد افعال في القاموس المثبت")
                         : QStringLiteral("The installed dictionary holds no verbs"));
        if (arabic)
            grab(w, QStringLiteral("frmDictionary-verbs-ar.png"));
        delete w;
    }
    host.arabicUi = false;
}

TEST(DictionaryWindow, ArabicInterface)
{
    host.arabicUi = true;
    DictionaryData d;
    auto *w = new frmDictionary(host, d.s.db, d.b.db);
    w->Form_Load();
    // The dictionary is not chosen here: the search relies on the saved choice being English to
    // Arabic. "book" then finds the same two words as in the English interface.
    w->txtSearch->setText(QStringLiteral("book"));
    w->cmdSearch_Click();
    EXPECT_EQ(w->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(w->cmdSearch->text(), QStringLiteral("ابحث"));
    EXPECT_EQ(w->Frame2->title(), QStringLiteral("الكلمات [ 2 ] "));
    EXPECT_EQ(w->cmbDictionary->itemText(1), QStringLiteral("انجليزي / عربي"));
    grab(w, QStringLiteral("frmDictionary-ar.png"));
    delete w;
    host.arabicUi = false;
}

namespace {
struct BooksData {
    Fixture::Books b;
    // Books 1 and 2 are ordinary books and 801 is a dictionary, which the books window must leave
    // out. Unit 1 has a plain text, which the search matches, and a vowelled one, which is
    // displayed. The <b> at the end of the vowelled text is there to show that the page escapes
    // markup.
    BooksData()
    {
        b.book(1, QStringLiteral("صحيح البخاري"), QStringLiteral("محمد بن اسماعيل البخاري"));
        b.book(2, QStringLiteral("صحيح مسلم"), QStringLiteral("مسلم بن الحجاج"));
        b.book(801, QStringLiteral("قاموس"));
        b.title(1, 1, QStringLiteral("كتاب بدء الوحي"), 1, 0, 0, 0, QStringLiteral("مقدمة الكتاب"));
        b.title(2, 1, QStringLiteral("باب كيف كان بدء الوحي"), 1, 0, 1, 0);
        b.unit(1, 1, 2, QStringLiteral("انما الاعمال بالنيات وانما لكل امرئ ما نوى"),
               QStringLiteral("إِنَّمَا الأَعْمَالُ بِالنِّيَّاتِ <b>"));
        b.unit(2, 2, 2, QStringLiteral("الدين النصيحة"));
    }
};
} // namespace

TEST(BooksWindow, BrowseSearchShowPageAndDelete)
{
    host.arabicUi = false;
    BooksData d;
    auto *w = new frmHadeeth(host, d.b.db);
    w->Form_Load();
    w->show();
    // "all books" lists every book but the dictionaries
    ASSERT_EQ(w->lstBooks->count(), 3);
    EXPECT_EQ(w->lstBooks->item(0)->text(), QStringLiteral("اختر الكل"));
    EXPECT_EQ(w->cmbBook->count(), 3);
    // the book's headings; the first heading's units are listed
    w->cmbBook->setCurrentIndex(1);
    EXPECT_EQ(w->cmbTitle->count(), 2);
    EXPECT_EQ(w->txtHadeeth->toPlainText(), QStringLiteral("مقدمة الكتاب"));
    // no book ticked
    w->HText->setText(QStringLiteral("انما"));
    w->cmdSearch_Click();
    EXPECT_EQ(host.boxes.last(), QStringLiteral("Search Hadeeth: No books chosen"));
    // ticking "choose all" ticks every book
    w->lstBooks->setCurrentRow(0);
    w->lstBooks->item(0)->setCheckState(Qt::Checked);
    EXPECT_EQ(w->lstBooks->item(2)->checkState(), Qt::Checked);
    w->cmbSearch->setCurrentIndex(2);
    // The doubled space must not stop the phrase from matching the single space in the plain text.
    w->HText->setText(QStringLiteral("انما  الاعمال"));
    w->cmdSearch_Click();
    ASSERT_EQ(w->HList[0]->count(), 1);
    // The result row shows its number and the plain text, while the text box shows the vowelled
    // one.
    EXPECT_TRUE(w->HList[0]->item(0)->text().startsWith(QStringLiteral(" ( 1 ) - انما")));
    w->opWindow[0]->setChecked(true);
    w->HList[0]->setCurrentRow(0);
    EXPECT_EQ(w->LSahih->text(), QStringLiteral("صحيح البخاري"));
    EXPECT_EQ(w->LTitle[0]->text(), QStringLiteral("كتاب بدء الوحي"));
    EXPECT_EQ(w->LTitle[2]->text(), QStringLiteral("باب كيف كان بدء الوحي"));
    // The position of the chosen result, then the number of results.
    EXPECT_EQ(w->HCount->text(), QStringLiteral("1/1"));
    // the vowelled text is shown; its page is escaped
    EXPECT_TRUE(w->txtHadeeth->toPlainText().startsWith(QStringLiteral("إِنَّمَا")));
    const QString file = w->WriteHadeethHtml(true);
    QFile page(file);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString html = Platform::fromAnsi(page.readAll());
    EXPECT_TRUE(html.contains(QStringLiteral("&lt;b&gt;")));
    EXPECT_TRUE(html.contains(QStringLiteral("صحيح البخاري<br>")));
    // kept beside the pictures, to be looked at in a browser
    QFile::remove(QDir::current().filePath(QStringLiteral("Hadeeth.html")));
    // QFile::copy does not overwrite, so the copy of an earlier run is removed first.
    QFile::copy(file, QDir::current().filePath(QStringLiteral("Hadeeth.html")));
    grab(w, QStringLiteral("frmHadeeth-en.png"));
    // the web window option: the chosen text goes to the web view as a page without headings
    EXPECT_TRUE(host.webViews.isEmpty());
    host.opened.clear();
    w->opWindow[1]->setChecked(true);
    // Row 0 is already current, so selecting it again would not change the list; the handler is
    // called directly to show the same result under the new option.
    w->HList_Click(0);
    EXPECT_EQ(host.webViews, QStringList{file});
    // The same file has been written again since it was read, so it is closed and reopened to read
    // the new page from its start.
    page.close();
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString bare = Platform::fromAnsi(page.readAll());
    page.close();
    EXPECT_FALSE(bare.contains(QStringLiteral("صحيح البخاري")));
    EXPECT_TRUE(bare.contains(QStringLiteral("&lt;b&gt;")));
    EXPECT_TRUE(host.opened.isEmpty());

    // printing the result list into a PDF
    w->printFile = QDir::current().filePath(QStringLiteral("frmHadeeth-print.pdf"));
    // With printFile set the output goes into that file. The size check only tells that something
    // was printed.
    w->cmdPrint_Click();
    EXPECT_GT(QFileInfo(w->printFile).size(), 500);
    EXPECT_EQ(host.boxes.last(), QStringLiteral(": Printer Successfuly"));

    // deleting: asked for each ticked book, never for "choose all"
    host.boxes.clear();
    host.answer = 6;
    // Leaves book 1 as the only ticked book, so exactly one question is expected.
    w->lstBooks->item(2)->setCheckState(Qt::Unchecked);
    w->cmdDel_Click();
    ASSERT_EQ(host.boxes.size(), 1);
    EXPECT_EQ(host.boxes[0], QStringLiteral("Delete Book: هل انت متأكد لالغاء صحيح البخاري"));
    EXPECT_EQ(d.b.count(QStringLiteral("SELECT count(*) FROM Hadeeths WHERE BookNo = 1")), 0);
    // "Choose all" and the remaining book: the list is refreshed after the deletion.
    EXPECT_EQ(w->lstBooks->count(), 2);
    delete w;
}

TEST(BooksWindow, ArabicInterfaceAndNoDatabase)
{
    host.arabicUi = true;
    BooksData d;
    auto *w = new frmHadeeth(host, d.b.db);
    w->Form_Load();
    w->show();
    w->cmbBook->setCurrentIndex(1);
    grab(w, QStringLiteral("frmHadeeth-ar.png"));
    delete w;
    auto *none = new frmHadeeth(host, QSqlDatabase());
    none->Form_Load();
    // Without a database the "choose all" entry is still there, alone, while the book box stays
    // empty.
    EXPECT_EQ(none->lstBooks->count(), 1);
    EXPECT_EQ(none->cmbBook->count(), 0);
    // no books database: the window says so, offers no search, and points at no site
    EXPECT_EQ(none->txtHadeeth->toPlainText(), host.booksNotInstalled(false));
    EXPECT_EQ(none->HCount->text(), host.booksNotInstalled(true));
    EXPECT_FALSE(none->cmdSearch->isEnabled());
    host.opened.clear();
    // The handler can be reached although the button is disabled, so it must check for the
    // database by itself.
    none->cmdSearch_Click(); // Enter in the search box
    EXPECT_EQ(host.boxes.last(), QStringLiteral("Hadeeth: ") + host.booksNotInstalled(false));
    EXPECT_TRUE(host.opened.isEmpty());
    delete none;
    host.arabicUi = false;
    host.answer = 6;
}

TEST(DictionaryWindow, TheSpeakingCharacterFollowsTheVoiceAndShowChoices)
{
    host.arabicUi = false;
    FakeVoice voice;
    // Set before the window is made, since the window greets with the voice while it loads.
    host.v = &voice;
    for (const auto &[key, value] : {std::pair{"Speaker", "3"}, {"ShowSpeaker", "1"}, {"CurDictionary", "1"}})
        Platform::SaveSetting(Platform::AppName, QStringLiteral("Settings"), QString::fromLatin1(key),
                              QString::fromLatin1(value));
    DictionaryData d;
    auto *w = new frmDictionary(host, d.s.db, d.b.db);
    w->Form_Load();
    EXPECT_EQ(w->cmbSpeaker->currentText(), QStringLiteral("Adult Male #1"));
    EXPECT_TRUE(w->chkShowSpeaker->isChecked());
    EXPECT_TRUE(w->character->isVisible());
    EXPECT_EQ(w->character->animation(), QStringLiteral("Wave"));
    EXPECT_EQ(voice.said, QStringList{QStringLiteral("Asallaam Alaykoom")});
    // Entry 0 of the speaker box means no voice, so the voice index is one less than the entry:
    // entry 3 selects voice 2.
    EXPECT_EQ(voice.chosen, 2);
    grab(w, QStringLiteral("frmDictionary-character.png"));
    // off screen it still speaks
    w->chkShowSpeaker->setChecked(false);
    EXPECT_FALSE(w->character->isVisible());
    w->txtSearch->setText(QStringLiteral("book"));
    w->cmdSearch_Click();
    // The signal is emitted by hand in place of a mouse click on the word.
    emit w->lstSearch->itemClicked(w->lstSearch->item(0));
    EXPECT_EQ(voice.said.last(), QStringLiteral("Book"));
    // no voice: hidden and silent
    w->chkShowSpeaker->setChecked(true);
    w->cmbSpeaker->setCurrentIndex(0);
    // The choice to show the character is on again, but without a voice it stays hidden.
    EXPECT_FALSE(w->character->isVisible());
    const qsizetype said = voice.said.size();
    emit w->lstSearch->itemClicked(w->lstSearch->item(0));
    EXPECT_EQ(voice.said.size(), said);
    // a dictionary book hides it; a built-in dictionary shows it again
    w->cmbSpeaker->setCurrentIndex(4);
    EXPECT_TRUE(w->character->isVisible());
    w->cmbDictionary->setCurrentIndex(2);
    EXPECT_FALSE(w->character->isVisible());
    // The character returns without being asked for again, since the voice and the show choice are
    // unchanged.
    w->cmbDictionary->setCurrentIndex(0);
    EXPECT_TRUE(w->character->isVisible());
    EXPECT_EQ(Platform::GetSetting(Platform::AppName, QStringLiteral("Settings"), QStringLiteral("Speaker"), QString()),
              QStringLiteral("4"));
    delete w;
    host.v = nullptr;
}

TEST(DictionaryWindow, TheClipboardWatchSearchesACopiedWordOnce)
{
    host.arabicUi = false;
    DictionaryData d;
    auto *w = new frmDictionary(host, d.s.db, d.b.db);
    w->Form_Load();
    // Set here because the saved dictionary may be another one, and "booking" has to be searched
    // among the English words.
    w->cmbDictionary->setCurrentIndex(1);
    w->chkClipboard->setChecked(true);
    QGuiApplication::clipboard()->setText(QStringLiteral("Booking world"));
    // Called directly instead of waiting for the window to look at the clipboard by itself.
    w->CheckClipboard();
    EXPECT_EQ(w->txtSearch->text(), QStringLiteral("booking"));
    // Only the first copied word is searched, in lower case. "Book" does not begin with "booking",
    // so one word is listed.
    ASSERT_EQ(w->lstSearch->count(), 1);
    const int queries = w->engine.queriesRun();
    QGuiApplication::clipboard()->setText(QStringLiteral("Booking again"));
    w->CheckClipboard();
    // The clipboard text differs but its first word is the same, so no new query may run.
    EXPECT_EQ(w->engine.queriesRun(), queries);
    w->chkClipboard->setChecked(false);
    delete w;
}
