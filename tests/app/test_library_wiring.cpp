// The dictionary and books windows in the started program: the main window's Dictionary and
// Islamic Books buttons open them, the books window's web window option shows its page in the
// program's web view, and a word sent by a client (the automation's translation and
// the request slot's "Translate:") ends in the dictionary window with its translation.
#include "app/automationwiring.h"
#include "core/database/lookup.h"
#include "core/msgbox.h"
#include "library/windows/frmdictionary.h"
#include "library/windows/frmhadeeth.h"
#include <QLabel>
#include "mainwindow/automation.h"
#include "mainwindow/windows/frmmain.h"
#include "media/windows/frmweb.h"
#include "startedprogram.h"
#include "platform/system/paths.h"
#include "platform/system/timerhub.h"
#include "support/programfolder.h"
#include "support/testmain.h"

#include <QApplication>
#include <QFile>
#include <QCheckBox>
#include <QComboBox>
#include <QDBusConnection>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextLayout>

#include <gtest/gtest.h>

namespace {

class StartedLibrary : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        program = new StartedProgram;
        loaded = program->start(7);
        if (!loaded)
            for (const Common::ShownBox &b : program->msgBoxes.recent())
                ADD_FAILURE() << qPrintable(b.title) << ": " << qPrintable(b.prompt);
    }
    static inline StartedProgram *program = nullptr;
    static inline bool loaded = false;
};

bool hasArabicLetter(const QString &s)
{
    for (QChar c : s)
        if (c.unicode() >= 0x0621 && c.unicode() <= 0x064A)
            return true;
    return false;
}

TEST_F(StartedLibrary, ButtonsOpenTheDictionaryAndTheBooks)
{
    ASSERT_TRUE(loaded);
    program->form->RefreshOpeners();
    for (const char *name : {"cmdDictionary", "cmdHadeeth"}) {
        QPushButton *b = program->form->buttons.value(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        ASSERT_TRUE(b->isEnabled()) << name;
        b->click();
    }
    ASSERT_NE(frmDictionary::instance(), nullptr);
    EXPECT_TRUE(frmDictionary::instance()->isVisible());
    EXPECT_TRUE(frmDictionary::instance()->frmReady);
    ASSERT_NE(frmHadeeth::instance(), nullptr);
    EXPECT_TRUE(frmHadeeth::instance()->isVisible());
    // no books database is shipped: the window says where to find one
    frmHadeeth *books = frmHadeeth::instance();
    EXPECT_FALSE(books->txtHadeeth->toPlainText().isEmpty());

    // the web window option: the shown text, as a page without headings, in the web view; a
    // second text replaces the first in the same window
    books->opWindow[1]->setChecked(true);
    for (const QString &text : {QStringLiteral("انما الاعمال بالنيات"), QStringLiteral("الدين النصيحة")}) {
        books->txtHadeeth->setPlainText(text);
        books->ShowInWebView();
        frmWeb *web = frmWeb::instance();
        ASSERT_NE(web, nullptr);
        EXPECT_TRUE(web->isVisible());
        EXPECT_EQ(web->web->source().toLocalFile(), Platform::Paths::inProgram(QStringLiteral("Hadeeth.html")));
        EXPECT_EQ(web->web->toPlainText().trimmed(), text);
    }
    // the page's right-aligned Arabic paragraph stands at the right
    const QTextBlock shown = frmWeb::instance()->web->document()->lastBlock();
    ASSERT_TRUE(shown.layout() && shown.layout()->lineCount() > 0);
    EXPECT_GT(shown.layout()->lineAt(0).naturalTextRect().left(), frmWeb::instance()->web->document()->textWidth() / 2);
    frmWeb::instance()->grab().save(QStringLiteral(ROVUZU_BUILD_DIR "/frmWeb-hadeeth.png"));
    frmWeb::instance()->close();
    books->close();
}

TEST_F(StartedLibrary, AClientsWordShowsItsArabicTranslation)
{
    ASSERT_TRUE(loaded);
    // the automation's TranslateWord: the first word, English to Arabic for a Latin word
    program->automation->program().LookupWord(QStringLiteral("book please"));
    frmDictionary *w = frmDictionary::instance();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->cmbDictionary->currentIndex(), 1);
    EXPECT_EQ(w->txtSearch->text(), QStringLiteral("book"));
    ASSERT_GT(w->lstSearch->count(), 0);
    EXPECT_TRUE(w->lstSearch->item(0)->text().startsWith(QStringLiteral("book"), Qt::CaseInsensitive));
    ASSERT_GT(w->lstResults->count(), 0);
    EXPECT_TRUE(hasArabicLetter(w->lstResults->item(0)->text())) << qPrintable(w->lstResults->item(0)->text());
    // an Arabic word: Arabic to English
    program->automation->program().LookupWord(QStringLiteral("كتاب"));
    EXPECT_EQ(w->cmbDictionary->currentIndex(), 0);
    ASSERT_GT(w->lstResults->count(), 0);
    EXPECT_FALSE(hasArabicLetter(w->lstResults->item(0)->text()));
    // the request slot's "Translate:": the online language becomes Arabic, the dictionary stays
    program->automation->program().DictionarySearch(QStringLiteral("كتاب"));
    EXPECT_EQ(w->cmbLanguage->currentIndex(), 1);
    EXPECT_EQ(w->cmbDictionary->currentIndex(), 0);
    EXPECT_GT(w->lstResults->count(), 0);
    EXPECT_TRUE(program->automation->lookups().queued().isEmpty());
}

// rovuzu-ctl's translate of a word typed with its hamza, through the session bus to the program's
// dictionary window: the word as written, its usual meaning first.
TEST_F(StartedLibrary, TheClientsTranslateOfAWordWithItsHamza)
{
    ASSERT_TRUE(loaded);
    QDBusConnection bus = QDBusConnection::sessionBus();
    ASSERT_TRUE(bus.isConnected()) << "run under dbus-run-session";
    ASSERT_TRUE(bus.registerService(App::AutomationWiring::BusName()));
    QProcess ctl;
    ctl.start(QStringLiteral(ROVUZU_BUILD_DIR "/rovuzu-ctl"), {QStringLiteral("translate"), QStringLiteral("أب")});
    ASSERT_TRUE(ctl.waitForStarted());
    QElapsedTimer clock;
    clock.start();
    const auto shown = [] {
        frmDictionary *w = frmDictionary::instance();
        return w && w->txtSearch->text() == QStringLiteral("أب") && w->lstResults->count() > 0;
    };
    while ((ctl.state() != QProcess::NotRunning || !shown()) && clock.elapsed() < 20000) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        Platform::TimerHub::instance().advance(100);
    }
    EXPECT_EQ(ctl.exitCode(), 0) << ctl.readAllStandardError().toStdString();
    frmDictionary *w = frmDictionary::instance();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->cmbDictionary->currentIndex(), 0);
    ASSERT_GT(w->lstSearch->count(), 0);
    EXPECT_EQ(w->lstSearch->item(0)->text(), QStringLiteral("أب"));
    ASSERT_GT(w->lstResults->count(), 0);
    EXPECT_EQ(w->lstResults->item(0)->text(), QStringLiteral("Father"));
    bus.unregisterService(App::AutomationWiring::BusName());
}

// "Search Similar" with a two-letter term in the started program's dictionary window: every
// English word of the folder's dictionary that holds it, whatever its case, in the list's order.
TEST_F(StartedLibrary, SearchSimilarListsEveryEnglishWordThatHoldsTheTerm)
{
    ASSERT_TRUE(loaded);
    program->form->RefreshOpeners();
    program->form->buttons.value(QStringLiteral("cmdDictionary"))->click();
    frmDictionary *w = frmDictionary::instance();
    ASSERT_NE(w, nullptr);
    w->cmbDictionary->setCurrentIndex(1);
    w->chkFreeSearch->setChecked(true);
    w->txtSearch->setText(QStringLiteral("In"));
    w->cmdSearch->click();
    QStringList shown;
    for (int i = 0; i < w->lstSearch->count(); ++i)
        shown << w->lstSearch->item(i)->text();

    QStringList expected;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("similar-check"));
        db.setDatabaseName(Platform::Paths::inProgram(QStringLiteral("Stories.db")));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT txtEng FROM EnglishWords WHERE instr(lower(txtEng), 'in') > 0 "
                                          "ORDER BY lower(txtEng), ptr, ID")));
        while (q.next())
            expected << q.value(0).toString();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("similar-check"));
    EXPECT_GT(expected.size(), 10000);
    EXPECT_EQ(shown, expected);
    w->chkFreeSearch->setChecked(false);
}

// A books database copied into the program folder while the program runs is read at the next
// opening of the books window, without a restart.
TEST_F(StartedLibrary, BooksCopiedInWhileRunningShowAtTheNextOpening)
{
    ASSERT_TRUE(loaded);
    program->form->RefreshOpeners();
    QPushButton *open = program->form->buttons.value(QStringLiteral("cmdHadeeth"));
    ASSERT_NE(open, nullptr);
    open->click();
    ASSERT_NE(frmHadeeth::instance(), nullptr);
    const QString missing = frmHadeeth::instance()->HCount->text();
    EXPECT_FALSE(missing.isEmpty()); // not installed
    frmHadeeth::instance()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    const QString file = Platform::Paths::inProgram(QStringLiteral("Hadeeth.db"));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("books-copy"));
        db.setDatabaseName(file);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        for (const char *sql :
             {"CREATE TABLE Books (BookNo INTEGER PRIMARY KEY, name TEXT, Author TEXT)",
              "CREATE TABLE Titles (TitleID INTEGER PRIMARY KEY, BookNo INTEGER, Title TEXT, Description TEXT, "
              "Vol INTEGER, ktb INTEGER, bab INTEGER, subbab INTEGER)",
              "CREATE TABLE Hadeeths (HadeethID INTEGER NOT NULL, BookNo INTEGER NOT NULL, TitleID INTEGER, "
              "Hadeeth TEXT, Tashkeel TEXT, wIndex TEXT, HadeethNo INTEGER, PRIMARY KEY (BookNo, HadeethID))",
              "INSERT INTO Books VALUES (1, 'كتاب الاربعين', 'النووي')",
              "INSERT INTO Titles VALUES (1, 1, 'باب النية', NULL, 1, 1, 1, 0)",
              "INSERT INTO Hadeeths (HadeethID, BookNo, TitleID, Hadeeth) VALUES (1, 1, 1, 'انما الاعمال بالنيات')"})
            ASSERT_TRUE(q.exec(QString::fromUtf8(sql))) << sql;
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("books-copy"));

    open->click();
    frmHadeeth *books = frmHadeeth::instance();
    ASSERT_NE(books, nullptr);
    EXPECT_NE(books->HCount->text(), missing);
    QStringList names;
    for (int i = 1; i < books->lstBooks->count(); ++i)
        names << books->lstBooks->item(i)->text();
    EXPECT_EQ(names, QStringList{QStringLiteral("كتاب الاربعين")});
    books->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    program->databases.cnHadeeth.Close();
    QFile::remove(file);
}

} // namespace

const TestSupport::BeforeTests seed([] { return TestSupport::seedProgramFolder(); });
