// The content windows on a fresh program folder, in the started program on a real X server
// (xvfb-run): stories, books, miracle pages, radio and TV, lectures and videos each say in the
// interface language that their content is not installed, and none of them starts a process: a
// stand-in xdg-open first on PATH records every call, and any call fails the test. The last
// step clicks an encyclopedia page in the stories window on purpose, which shows that the
// stand-in does catch a browser being opened. A picture of the whole screen of each window in
// each language is left in the build folder (notinstalled-<window>-<language>.png).
#include "app/calleridwiring.h"
#include "callerid/windows/frmcid.h"
#include "core/helpers/notinstalled.h"
#include "engine/windows/frmgis.h"
#include "core/msgbox.h"
#include "library/windows/frmhadeeth.h"
#include "mainwindow/mainrules.h"
#include "media/windows/frmlisten.h"
#include "media/windows/frmradio.h"
#include "media/windows/frmstories.h"
#include "media/windows/frmvideo.h"
#include "media/windows/frmweb.h"
#include "online/windows/frmupdates.h"
#include "settings/setupmodel.h"
#include "startedprogram.h"
#include "support/programfolder.h"
#include "support/testmain.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

QTemporaryDir *g_bin = nullptr;

QString callsFile() { return g_bin->filePath(QStringLiteral("xdg-open.calls")); }

QStringList outsideCalls()
{
    QFile f(callsFile());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

void pump(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

template <typename W>
W *shown()
{
    for (QWidget *t : QApplication::topLevelWidgets())
        if (auto *w = qobject_cast<W *>(t); w && w->isVisible())
            return w;
    return nullptr;
}

void closeContentWindows()
{
    for (QWidget *t : QApplication::topLevelWidgets())
        if (t->isVisible() && !qobject_cast<frmMain *>(t))
            t->close();
    pump(100);
}

void grabScreen(const QString &name)
{
    pump(300);
    const QString file = QStringLiteral(ROVUZU_BUILD_DIR "/notinstalled-%1.png").arg(name);
    // the whole screen as ImageMagick sees it where it is installed, else through the X server
    if (!QStandardPaths::findExecutable(QStringLiteral("import")).isEmpty()) {
        QProcess import;
        import.start(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), file});
        if (import.waitForFinished(20000) && import.exitCode() == 0)
            return;
    }
    if (QScreen *screen = QGuiApplication::primaryScreen())
        screen->grabWindow(0).save(file);
}

class ContentWindows : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // no box may wait for a user on the real display: they answer at once and are recorded
        quiet = new Common::QuietBoxes;
        // a wizard of missing components is closed unanswered, as a user would close it
        closer = new QTimer;
        closer->setInterval(50);
        QObject::connect(closer, &QTimer::timeout, [] {
            if (frmUpdates *w = frmUpdates::instance(); w && w->isVisible())
                w->close();
        });
        closer->start();
        program = new StartedProgram;
        loaded = program->start(7);
    }
    static inline Common::QuietBoxes *quiet = nullptr;
    static inline QTimer *closer = nullptr;
    static inline StartedProgram *program = nullptr;
    static inline bool loaded = false;
};

void click(const char *name)
{
    QPushButton *b = nullptr;
    for (QWidget *t : QApplication::topLevelWidgets())
        if (auto *f = qobject_cast<frmMain *>(t))
            b = f->buttons.value(QString::fromLatin1(name));
    ASSERT_NE(b, nullptr) << name;
    b->click();
    pump(100);
}

struct Case {
    const char *window;
    Common::Missing missing;
    std::function<void()> open;
    // the text the window shows its notice in; empty when the notice is not there
    std::function<QString()> notice;
};

TEST_F(ContentWindows, EachSaysWhatIsNotInstalledAndStartsNothing)
{
    ASSERT_TRUE(loaded);
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under xvfb-run";
    const QList<Case> cases = {
        {"stories", Common::Missing::Stories, [] { click("cmdStories"); },
         [] {
             frmStories *w = frmStories::instance();
             return w && w->isVisible() ? w->webStory->toPlainText() : QString();
         }},
        {"books", Common::Missing::Books, [] { MainWindow::openers().open(QStringLiteral("frmHadeeth")); },
         [] {
             frmHadeeth *w = shown<frmHadeeth>();
             if (!w)
                 return QString();
             EXPECT_FALSE(w->cmdSearch->isEnabled());
             return w->txtHadeeth->toPlainText() + u'\n' + w->HCount->text();
         }},
        {"miracle", Common::Missing::Miracle, [] { click("cmdIjaz"); },
         [] {
             frmMiracle *w = frmMiracle::instance();
             return w && w->isVisible() ? w->webMiracle->toPlainText() : QString();
         }},
        {"radio", Common::Missing::Stations, [] { click("cmdRadio"); },
         [] {
             frmRadio *w = frmRadio::instance();
             return w && w->lblNotInstalled->isVisible() ? w->lblNotInstalled->text() : QString();
         }},
        {"lectures", Common::Missing::Lectures, [] { click("Command1"); },
         [] {
             frmCDs *w = shown<frmCDs>();
             return w ? w->Label1->text() : QString();
         }},
        {"videos", Common::Missing::Videos, [] { click("cmdVideo"); },
         [] {
             frmVideo *w = frmVideo::instance();
             if (!w || !w->lblNotInstalled->isVisible())
                 return QString();
             EXPECT_FALSE(w->cmdPlayVideo->isEnabled());
             w->cmdPlayVideo_Click(); // a double click on an item: nothing to hand to a viewer
             return w->lblNotInstalled->text();
         }},
    };
    for (bool arabic : {false, true}) {
        Settings::live().OpArabic.setValue(arabic);
        Settings::live().OpEnglish.setValue(!arabic);
        const char *language = arabic ? "arabic" : "english";
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.window) + " " + language);
            Common::ClearRecentBoxes();
            c.open();
            const QString notice = c.notice();
            EXPECT_TRUE(notice.contains(Common::NotInstalledShort(c.missing, arabic))) << qPrintable(notice);
            // where to read how to add it
            EXPECT_TRUE(notice.contains(QStringLiteral("README"))) << qPrintable(notice);
            // no disc and no site is offered where none serves
            for (const char *word : {"CD1", "CD-1", "Qorvi site", "Download", "run the file"})
                EXPECT_FALSE(notice.contains(QLatin1String(word), Qt::CaseInsensitive)) << word;
            EXPECT_TRUE(Common::RecentBoxes().isEmpty()) << qPrintable(Common::RecentBoxes().value(0).prompt);
            grabScreen(QStringLiteral("%1-%2").arg(QLatin1String(c.window), QLatin1String(language)));
            closeContentWindows();
        }
    }
    pump(500);
    EXPECT_TRUE(outsideCalls().isEmpty()) << qPrintable(outsideCalls().join(u'\n'));

    // stories: walking through the encyclopedia's parts, the focus included, opens nothing; a
    // click on one is the user asking for its page, and the stand-in sees the browser called
    Settings::live().OpArabic.setValue(false);
    Settings::live().OpEnglish.setValue(true);
    click("cmdStories");
    frmStories *w = frmStories::instance();
    ASSERT_NE(w, nullptr);
    w->lstStories->setCurrentRow(w->lstStories->count() - 1);
    w->activateWindow();
    w->lstParts->setFocus(Qt::TabFocusReason);
    pump(200);
    ASSERT_GT(w->lstParts->count(), 0);
    w->lstParts->setCurrentRow(w->lstParts->count() - 1);
    pump(500);
    EXPECT_TRUE(outsideCalls().isEmpty()) << qPrintable(outsideCalls().join(u'\n'));
    emit w->lstParts->itemClicked(w->lstParts->item(0));
    QElapsedTimer t;
    t.start();
    while (outsideCalls().isEmpty() && t.elapsed() < 10000)
        pump(100);
    EXPECT_EQ(outsideCalls().size(), 1);
    QFile::remove(callsFile()); // that one was asked for
    closeContentWindows();
}

// The shipped countries carry their dialling codes: the caller ID window and the two-location
// window of a first start (Makkah) show Saudi Arabia's 966.
TEST_F(ContentWindows, TheCallerIdAndTwoLocationWindowsShowTheShippedDiallingCode)
{
    ASSERT_TRUE(loaded);
    for (bool arabic : {false, true}) {
        Settings::live().OpArabic.setValue(arabic);
        Settings::live().OpEnglish.setValue(!arabic);
        const QString language = arabic ? QStringLiteral("arabic") : QStringLiteral("english");
        ASSERT_TRUE(MainWindow::openers().open(QStringLiteral("frmCID")));
        pump(200);
        CallerId::frmCID *cid = App::ProgramCallerIdWindow();
        ASSERT_NE(cid, nullptr);
        EXPECT_EQ(cid->txtCountry->text(), QStringLiteral("966"));
        grabScreen(QStringLiteral("callerid-") + language);
        closeContentWindows();
        ASSERT_TRUE(MainWindow::openers().open(QStringLiteral("frmGIS")));
        pump(200);
        frmGIS *gis = frmGIS::instance();
        ASSERT_NE(gis, nullptr);
        EXPECT_TRUE(gis->cCode[0]->text().contains(QStringLiteral("( 966 )"))) << qPrintable(gis->cCode[0]->text());
        grabScreen(QStringLiteral("twolocations-") + language);
        closeContentWindows();
    }
    EXPECT_TRUE(outsideCalls().isEmpty()) << qPrintable(outsideCalls().join(u'\n'));
}

// A first start on a fresh program folder, with the stand-in xdg-open first on PATH.
const TestSupport::BeforeTests seed([] {
    g_bin = new QTemporaryDir;
    QFile script(g_bin->filePath(QStringLiteral("xdg-open")));
    if (!script.open(QIODevice::WriteOnly))
        return false;
    script.write("#!/bin/sh\nprintf '%s\\n' \"$*\" >> \"" + callsFile().toUtf8() + "\"\nexit 0\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("PATH", g_bin->path().toUtf8() + ':' + qgetenv("PATH"));
    return TestSupport::seedProgramFolder();
});

} // namespace
