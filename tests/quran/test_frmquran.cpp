// The search window over a small Quran text: loading with and without the sura list, the pickers
// and their stored positions, the display modes' routing of a double-click and of the whole-sura
// button, recite, the results file, printing to a PDF file and the maintainer's panel.
#include "core/msgbox.h"
#include "core/windows/balloon.h"
#include "core/uistate.h"
#include "platform/system/userstore.h"
#include "quran/othmani.h"
#include "quran/windows/frmquran.h"
#include "quranfixture.h"
#include "support/programfolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

namespace {

// The file's access bits.
int mode(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}

struct SpyHost : Quran::SearchHost {
    QString folder;
    bool ready = true, pictures = false;
    QString word;
    QList<QUrl> urls;
    QStringList notices, reports;
    QList<QList<int>> readers;
    bool arabic() const override { return false; }
    QString programFolder() const override { return folder; }
    bool updatesChecked() const override { return ready; }
    bool pagePicturesOpen() const override { return pictures; }
    DataBase::Connection *holyQuran() const override { return holy; }
    DataBase::Connection *holy = nullptr;
    QString suraName(const QString &stored) const override { return QStringLiteral("T:") + stored; }
    int verseCount(int) const override { return 0; }
    QString accessWord() const override { return word; }
    void openReader(int s, int v, bool p) override { readers << QList<int>{s, v, p ? 1 : 0}; }
    bool openUrl(const QUrl &url) override
    {
        urls << url;
        return true;
    }
    void notice(const QString &prompt, int, int, int, const QString &title) override
    {
        notices << title + u':' + prompt;
        if (onNotice)
            onNotice();
    }
    std::function<void()> onNotice;
    bool wordProcessor = true;
    bool openWordDocument(const QString &file) override { return wordProcessor && openUrl(QUrl::fromLocalFile(file)); }
    void report(const QString &prompt, const QString &title) override { reports << title + u':' + prompt; }
};

class FrmQuranTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fx.make());
        host.folder = home.path();
    }
    frmQuran *open()
    {
        auto *w = new frmQuran(quran, host);
        w->show();
        QApplication::processEvents();
        return w;
    }
    TestSupport::FreshProgramFolder home;
    QuranFixture fx;
    Quran::QuranText quran{fx.cn.get()};
    SpyHost host;
    Common::MsgBoxes msgBoxes; // the test's own record of the boxes shown
};

TEST_F(FrmQuranTest, WithoutTheSuraListMostOfTheWindowWaits)
{
    host.ready = false;
    std::unique_ptr<frmQuran> w(open());
    EXPECT_EQ(w->QSoras->count(), 1);
    EXPECT_EQ(w->QSoras->itemText(0), QStringLiteral("All Quran"));
    EXPECT_EQ(w->qAia->count(), 7);
    for (QWidget *c : {static_cast<QWidget *>(w->cmdSearchQuran), static_cast<QWidget *>(w->QList),
                       static_cast<QWidget *>(w->QSoras), static_cast<QWidget *>(w->cmdViewQuran)})
        EXPECT_FALSE(c->isEnabled()) << qPrintable(c->objectName());
    // nothing stored during the load
    EXPECT_EQ(Platform::GetSetting(Platform::AppName, QStringLiteral("Settings"), QStringLiteral("ViewAia"),
                                   QStringLiteral("none")),
              QStringLiteral("none"));
}

TEST_F(FrmQuranTest, PickersSearchAndTheThreeViews)
{
    Platform::SaveSetting(Platform::AppName, QStringLiteral("Setup"), QStringLiteral("opDisplay"), QStringLiteral("1"));
    std::unique_ptr<frmQuran> w(open());
    ASSERT_EQ(w->QSoras->count(), 3);
    EXPECT_EQ(w->QSoras->itemText(1), QStringLiteral("T:سورة<2>"));
    EXPECT_TRUE(w->opDisplay[1]->isChecked());
    EXPECT_EQ(w->model().cmbDisplay, Quran::DisplayMode::Othmani);

    // a sura picked: stored, verse 1 shown as the only entry
    w->QSoras->setCurrentIndex(1);
    EXPECT_EQ(
        Platform::GetSetting(Platform::AppName, QStringLiteral("Settings"), QStringLiteral("ViewSora"), QString()),
        QStringLiteral("1"));
    EXPECT_EQ(Platform::GetSetting(Platform::AppName, QStringLiteral("Settings"), QStringLiteral("ViewAia"), QString()),
              QStringLiteral("0"));
    ASSERT_EQ(w->QList->count(), 1);
    EXPECT_EQ(w->QList->item(0)->text(), QStringLiteral(" ( سورة<2> - 1 ) - الم"));
    EXPECT_EQ(w->qAia->count(), 286);

    // the search, limited to the picked sura, with the results file
    w->chkRange->setChecked(false);
    w->chkFile->setChecked(true);
    EXPECT_TRUE(w->lblSearch->isVisibleTo(w.get()));
    w->QText->setText(QStringLiteral("الرحمن"));
    w->cmdSearchQuran->click();
    ASSERT_EQ(w->QList->count(), 1);
    EXPECT_EQ(w->QList->item(0)->data(Qt::UserRole).toInt(), 2003);
    EXPECT_EQ(w->txtVerses->text(), QStringLiteral("1"));
    EXPECT_EQ(w->txtTimes->text(), QStringLiteral("1"));
    EXPECT_TRUE(QFile::exists(home.filePath(QStringLiteral("Search.txt"))));
    // nothing found: the message, in the interface language, over an emptied list, both counters 0
    int listedAtNotice = -1;
    host.onNotice = [&] { listedAtNotice = w->QList->count(); };
    w->QText->setText(QStringLiteral("زززز"));
    w->cmdSearchQuran->click();
    EXPECT_EQ(w->QList->count(), 0);
    EXPECT_EQ(listedAtNotice, 0);
    EXPECT_EQ(w->txtVerses->text(), QStringLiteral("0"));
    EXPECT_EQ(host.notices.value(0), QStringLiteral("Search the Quran:No matching text was found."));
    host.onNotice = nullptr;
    // blanks only: nothing happens
    host.notices.clear();
    w->QText->setText(QStringLiteral("   "));
    w->cmdSearchQuran->click();
    EXPECT_TRUE(host.notices.isEmpty());

    w->chkRange->setChecked(true);
    w->QText->setText(QStringLiteral("الرحمن"));
    w->cmdSearchQuran->click();
    ASSERT_EQ(w->QList->count(), 3);
    w->QList->setCurrentRow(2); // 2:3

    // a click shows the verse in a balloon beside the window
    w->QList_Click();
    QApplication::processEvents();
    frmBalloon *balloon = nullptr;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *b = qobject_cast<frmBalloon *>(top); b && b->isVisible())
            balloon = b;
    ASSERT_NE(balloon, nullptr);
    EXPECT_EQ(balloon->lblText->toPlainText(), w->QList->item(2)->text());
    balloon->close();

    // Othmani: the marked copy of the sura's document, named by the verse key
    QDir(home.path()).mkpath(QStringLiteral("QuranXML"));
    QFile doc(Quran::OthmaniFile(home.path(), 2));
    ASSERT_TRUE(doc.open(QIODevice::WriteOnly));
    for (int v = 1; v <= 5; ++v)
        doc.write("<w:r><w:rPr><w:color w:val=\"000000\"/></w:rPr><w:t>v</w:t></w:r><w:r><w:sym w:font=\"HQPB2\" "
                  "w:char=\"F0C7\"/></w:r>");
    doc.write("\n</w:body>\n</w:wordDocument>\n"); // whole, so it is used as it stands
    doc.close();
    QFile::copy(Quran::OthmaniFile(home.path(), 2), home.filePath(QStringLiteral("Quran1001.xml"))); // an old copy
    w->QList_DblClick();
    ASSERT_EQ(host.urls.size(), 1);
    EXPECT_EQ(host.urls[0].toLocalFile(), home.filePath(QStringLiteral("Quran2003.xml")));
    EXPECT_FALSE(QFile::exists(home.filePath(QStringLiteral("Quran1001.xml"))));
    EXPECT_EQ(mode(home.filePath(QStringLiteral("Quran2003.xml"))), 0600);
    EXPECT_EQ(mode(home.filePath(QStringLiteral("Quran.xml"))), 0600);
    // a desktop without a word processor shows no markup: the user is told what to install
    host.wordProcessor = false;
    w->QList_DblClick();
    EXPECT_EQ(host.urls.size(), 1);
    ASSERT_EQ(host.reports.size(), 1);
    EXPECT_TRUE(
        host.reports[0].startsWith(QStringLiteral("Othmani:No word processor that shows the Othmani characters")))
        << host.reports[0].toStdString();
    host.reports.clear();
    host.wordProcessor = true;

    // the sura page opened at the verse
    w->opDisplay[0]->click();
    EXPECT_EQ(Platform::GetSetting(Platform::AppName, QStringLiteral("Setup"), QStringLiteral("opDisplay"), QString()),
              QStringLiteral("0"));
    w->QList_DblClick();
    ASSERT_EQ(host.urls.size(), 2);
    EXPECT_EQ(host.urls[1].toLocalFile(), home.filePath(QStringLiteral("Quran.html")));
    EXPECT_EQ(host.urls[1].fragment(), QStringLiteral("FoundAia"));
    EXPECT_EQ(mode(home.filePath(QStringLiteral("Quran.html"))), 0600);
    EXPECT_EQ(mode(home.filePath(QStringLiteral("Search.txt"))), 0600);

    // the scanned pages: only with the page-picture database
    w->opDisplay[2]->click();
    w->QList_DblClick();
    EXPECT_TRUE(host.readers.isEmpty());
    host.pictures = true;
    w->QList_DblClick();
    EXPECT_EQ(host.readers.value(0), (QList<int>{2, 3, 1}));

    // recite: the reader at the chosen verse; without one chosen, the request to choose
    w->cmdPlay->click();
    EXPECT_EQ(host.readers.value(1), (QList<int>{2, 3, 0}));
    w->QList->setCurrentRow(-1);
    w->cmdPlay->click();
    EXPECT_EQ(host.notices.value(0), QStringLiteral("Recite:اختر آية اولا"));

    // the whole sura: the page of the picked sura without a mark
    w->opDisplay[0]->click();
    w->cmdViewQuran->click();
    EXPECT_EQ(host.urls.last().fragment(), QString());
    EXPECT_TRUE(host.reports.isEmpty()) << host.reports.join(u'\n').toStdString();

    // a sura without its Othmani document, and a results file that cannot be written: each said
    w->opDisplay[1]->click();
    w->QSoras->setCurrentIndex(2);
    w->cmdViewQuran->click();
    ASSERT_EQ(host.reports.size(), 1);
    EXPECT_TRUE(host.reports[0].startsWith(QStringLiteral("Othmani:The sura in Othmani characters is missing.\n")));
    QFile::remove(home.filePath(QStringLiteral("Search.txt")));
    QDir(home.path()).mkdir(QStringLiteral("Search.txt"));
    w->QText->setText(QStringLiteral("الرحمن"));
    w->cmdSearchQuran->click();
    ASSERT_EQ(host.reports.size(), 2);
    EXPECT_TRUE(host.reports[1].startsWith(QStringLiteral("Rovuzu:Search.txt could not be written.\n")));
    EXPECT_EQ(w->QList->count(), 3); // the list is there all the same
}

TEST_F(FrmQuranTest, PrintsTheResultsRightToLeft)
{
    std::unique_ptr<frmQuran> w(open());
    w->QText->setText(QStringLiteral("الرحمن"));
    w->cmdSearchQuran->click();
    const QString pdf = home.filePath(QStringLiteral("results.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    msgBoxes.clearRecent();
    w->cmdPrint_Click(&printer);
    EXPECT_EQ(msgBoxes.recent().value(0).prompt, QStringLiteral("Printer Successfuly"));
    ASSERT_TRUE(QFile::exists(pdf));
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext missing";
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(20000));
    // the title and the three verses' reference lines (the PDF holds the letters' shaped forms)
    const QString text = QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
    EXPECT_TRUE(text.contains(QStringLiteral("البحث عن"))) << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("سورة")), 3) << text.toStdString();
}

TEST_F(FrmQuranTest, MaintainerPanelOpensOnlyWithTheAccessWord)
{
    std::unique_ptr<frmQuran> w(open());
    const int closed = w->height();
    EXPECT_FALSE(w->txtAia->isVisibleTo(w.get()));
    qunsetenv("Qorvi");
    w->Label1_Click();
    EXPECT_EQ(w->height(), closed);
    // an access word set but not in the environment, or an empty one: still nothing
    host.word = QStringLiteral("Key1");
    w->Label1_Click();
    EXPECT_EQ(w->height(), closed);
    qputenv("Qorvi", "Key1");
    host.word.clear();
    w->Label1_Click();
    EXPECT_EQ(w->height(), closed);
    host.word = QStringLiteral("Key1");
    w->Label1_Click();
    EXPECT_GT(w->height(), closed);
    EXPECT_TRUE(w->txtAia->isVisibleTo(w.get()));
    EXPECT_TRUE(w->cmdQuran->isVisibleTo(w.get()));

    // verse 2:3 shown, corrected, recorded, shown red; restore puts back the stored verse
    w->QSoras->setCurrentIndex(1);
    w->qAia->setCurrentIndex(2);
    EXPECT_EQ(w->txtAia->toPlainText(), QStringLiteral("الرَّحْمَنِ"));
    w->cmdShakl_Click(7); // a shadda at the caret
    EXPECT_TRUE(w->txtAia->toPlainText().contains(QChar(0x0651)));
    w->txtAia->setPlainText(QStringLiteral("corrected"));
    w->cmdUpdate->click();
    w->cmdAia->click();
    EXPECT_EQ(w->txtAia->toPlainText(), QStringLiteral("corrected"));
    EXPECT_TRUE(w->model().fixedRecorded);
    w->cmdCancel->click();
    EXPECT_EQ(w->txtAia->toPlainText(), QStringLiteral("الرَّحْمَنِ"));
    w->cmdExtractFixes->click();
    QFile fixes(home.filePath(QStringLiteral("Fixes.txt")));
    ASSERT_TRUE(fixes.open(QIODevice::ReadOnly));
    EXPECT_EQ(fixes.readAll(), QByteArray("Case 1 : xStr=\"2,3,corrected\"\r\n"));
    w->cmdDel->click();
    w->cmdAia->click();
    EXPECT_FALSE(w->model().fixedRecorded);
    EXPECT_TRUE(w->grab().save(QStringLiteral(ROVUZU_BUILD_DIR "/quran_search_panel.png")));
    // the font buttons stop at 8 points
    QFont f = w->txtAia->font();
    f.setPointSize(9);
    w->txtAia->setFont(f);
    w->cmdFontM->click();
    w->cmdFontM->click();
    EXPECT_EQ(w->txtAia->font().pointSize(), 8);

    w->Label1_Click();
    EXPECT_EQ(w->height(), closed);
    qunsetenv("Qorvi");
}

} // namespace
