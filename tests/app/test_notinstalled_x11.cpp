// The content windows on a fresh program folder, in the started program on a real X server
// (xvfb-run): stories, books, miracle pages, radio and TV, lectures, videos, the reader's
// recitation and pages, the dictionary, help, the settings' disc folders and the Quran text's
// revision each say in the interface language what is not installed, offer nothing that cannot
// work, and none of them starts a process: a stand-in xdg-open first on PATH records every call,
// and any call fails the test. The last step clicks an encyclopedia page in the stories window on
// purpose, which shows that the stand-in does catch a browser being opened. Without a download
// key, a prayer whose muezzin is missing says so and asks nothing. A picture of the whole screen
// of each window (and of each notice box) in each language is left in the build folder
// (notinstalled-<window>-<language>.png).
#include "app/calleridwiring.h"
#include "callerid/windows/frmcid.h"
#include "core/helpers/notinstalled.h"
#include "core/log.h"
#include "core/windows/mbox.h"
#include "engine/windows/frmgis.h"
#include "core/msgbox.h"
#include "library/windows/frmdictionary.h"
#include "library/windows/frmhadeeth.h"
#include "mainwindow/openers.h"
#include "media/mediahost.h"
#include "media/lectures.h"
#include "media/windows/frmlisten.h"
#include "media/windows/frmradio.h"
#include "media/windows/frmstories.h"
#include "media/windows/frmvideo.h"
#include "media/windows/frmweb.h"
#include "online/windows/frmupdates.h"
#include "platform/system/paths.h"
#include "platform/windows/modal.h"
#include "quran/revisions.h"
#include "quran/windows/frmholyquran.h"
#include "quran/windows/frmquran.h"
#include "scheduler/mainscheduler.h"
#include "settings/setupmodel.h"
#include "settings/windows/frmsetup.h"
#include "startedprogram.h"
#include "support/programfolder.h"
#include "support/testmain.h"

#include <QApplication>
#include <QTextDocumentFragment>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStandardPaths>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// What a label or a box shows, as text: a notice that names a folder is rich text with a link.
QString plain(const QString &shown)
{
    return Qt::mightBeRichText(shown) ? QTextDocumentFragment::fromHtml(shown).toPlainText() : shown;
}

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

// The boxes a user sees while the test runs its steps: each is shown on the screen, its text kept
// and answered with its last button (the "No" of a question, the "OK" of a notice). The first box
// of a step is grabbed as notinstalled-<name>.png.
class SeenBoxes {
public:
    explicit SeenBoxes(Common::QuietBoxes *&quiet) : quiet_(quiet)
    {
        delete quiet_; // boxes come up for real, on the display
        quiet_ = nullptr;
        timer_.setInterval(50);
        QObject::connect(&timer_, &QTimer::timeout, [this] { answer(); });
        timer_.start();
    }
    ~SeenBoxes()
    {
        timer_.stop();
        quiet_ = new Common::QuietBoxes;
    }
    void grabNext(const QString &name) { grab_ = name; }
    QStringList take() { return std::exchange(texts_, {}); }

private:
    void answer()
    {
        auto *box = qobject_cast<frmMBox *>(QApplication::activeModalWidget());
        if (busy_ || !box || !box->isVisible() || box == last_)
            return;
        busy_ = true;
        last_ = box;
        texts_ << plain(box->Label2->text());
        if (!grab_.isEmpty())
            grabScreen(std::exchange(grab_, QString()));
        QLabel *button = nullptr;
        for (QLabel *b : box->Label1)
            if (b && b->isVisible())
                button = b;
        if (button) {
            QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
            QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(5, 5));
        }
        busy_ = false;
    }
    Common::QuietBoxes *&quiet_;
    QTimer timer_;
    QPointer<frmMBox> last_;
    QStringList texts_;
    QString grab_;
    bool busy_ = false;
};

class ContentWindows : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // no box may wait for a user on the real display: they answer at once and are recorded
        // by the program's own boxes
        program = new StartedProgram;
        quiet = new Common::QuietBoxes;
        // a wizard of missing components is closed unanswered, as a user would close it
        closer = new QTimer;
        closer->setInterval(50);
        QObject::connect(closer, &QTimer::timeout, [] {
            if (frmUpdates *w = frmUpdates::instance(); w && w->isVisible())
                w->close();
        });
        closer->start();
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
    // the notice the window must show, in the language given
    std::function<QString(bool arabic)> expected;
    std::function<void()> open;
    // the text the window shows its notice in; empty when the notice is not there
    std::function<QString()> notice;
    // the boxes the user sees on the way: none, or the one notice
    int boxes = 0;
    std::function<void()> after = {};
};

std::function<QString(bool)> shortOf(Common::Missing what)
{
    return [what](bool arabic) { return Common::NotInstalledShort(what, arabic); };
}

QStringList *g_seen = nullptr; // the texts of the boxes of the current step

QString seenBoxes() { return g_seen ? g_seen->join(u'\n') : QString(); }

QString soraOf(DataBase::Connection &cn, int sura)
{
    QSqlQuery q(cn.db());
    q.prepare(QStringLiteral("SELECT Sora FROM Soras WHERE SoraNo = ?"));
    q.addBindValue(sura);
    return q.exec() && q.next() ? q.value(0).toString() : QString();
}

TEST_F(ContentWindows, EachSaysWhatIsNotInstalledAndStartsNothing)
{
    ASSERT_TRUE(loaded);
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under xvfb-run";
    DataBase::Databases &db = program->databases;
    QTemporaryDir noData; // an installed data folder without the help pages
    const QByteArray dataFolder = qgetenv("ROVUZU_DATA");
    DataBase::Connection *quranText = db.rsQuran1.ActiveConnection;
    ASSERT_TRUE(quranText && quranText->isOpen());
    const QString sura2 = soraOf(*quranText, 2);
    const QList<Case> cases = {
        {"stories", shortOf(Common::Missing::Stories), [] { click("cmdStories"); },
         [] {
             frmStories *w = frmStories::instance();
             return w && w->isVisible() ? w->webStory->toPlainText() : QString();
         }},
        {"books", shortOf(Common::Missing::Books), [] { program->openers.open(QStringLiteral("frmHadeeth")); },
         [] {
             frmHadeeth *w = shown<frmHadeeth>();
             if (!w)
                 return QString();
             EXPECT_FALSE(w->cmdSearch->isEnabled());
             return w->txtHadeeth->toPlainText() + u'\n' + w->HCount->text();
         }},
        {"miracle", shortOf(Common::Missing::Miracle), [] { click("cmdIjaz"); },
         [] {
             frmMiracle *w = frmMiracle::instance();
             return w && w->isVisible() ? w->webMiracle->toPlainText() : QString();
         }},
        {"radio", shortOf(Common::Missing::Stations), [] { click("cmdRadio"); },
         [] {
             frmRadio *w = frmRadio::instance();
             return w && w->lblNotInstalled->isVisible() ? plain(w->lblNotInstalled->text()) : QString();
         }},
        // the lecture chooser names the files and the lectures' folder they go in
        {"lectures", [](bool arabic) { return Media::LecturesMissingText(program->settings.cmbCDs[0].Text(), arabic); },
         [] { click("Command1"); },
         [] {
             frmCDs *w = shown<frmCDs>();
             return w ? w->Label1->text() : QString();
         }},
        // the chooser's first category, in place of its empty list: what is missing and where it goes
        {"videos",
         [](bool arabic) {
             frmVideo *w = frmVideo::instance();
             return w ? Media::NothingListedText(0, w->folders(), arabic) : QStringLiteral("no video window");
         },
         [] { click("cmdVideo"); },
         [] {
             frmVideo *w = frmVideo::instance();
             if (!w || !w->lblNotInstalled->isVisible())
                 return QString();
             EXPECT_FALSE(w->cmdPlayVideo->isEnabled());
             w->cmdPlayVideo_Click(); // a double click on an item: nothing to hand to a viewer
             return plain(w->lblNotInstalled->text());
         }},
        // the shipped verse database has no recordings: the play image says so
        {"recitation", shortOf(Common::Missing::Recitations),
         [] {
             click("cmdRead");
             if (frmHolyQuran *w = frmHolyQuran::instance())
                 w->imgPlay_Click();
             pump(200);
         },
         [] {
             frmHolyQuran *w = frmHolyQuran::instance();
             return w && w->qText->isVisible() ? w->qText->toPlainText() : QString();
         }},
        // without the page pictures the page view says so
        {"pages", shortOf(Common::Missing::QuranPages),
         [&db] {
             db.cnQuranPIC.Close();
             click("cmdRead");
             if (frmHolyQuran *w = frmHolyQuran::instance())
                 w->opDisplay[2]->click();
             pump(200);
         },
         [] {
             frmHolyQuran *w = frmHolyQuran::instance();
             return w && w->qText->isVisible() ? w->qText->toPlainText() : QString();
         },
         0,
         [&db] {
             closeContentWindows();
             EXPECT_TRUE(db.OpenQuranPIC());
         }},
        // without the dictionary's database a search says so, once
        {"dictionary", shortOf(Common::Missing::Dictionary),
         [&db] {
             db.cnStories.Close();
             program->openers.open(QStringLiteral("frmDictionary"));
             pump(200);
             frmDictionary *w = frmDictionary::instance();
             if (!w)
                 return;
             w->cmbDictionary->setCurrentIndex(0);
             for (const char *word : {"book", "house"}) {
                 w->txtSearch->setText(QString::fromLatin1(word));
                 w->cmdSearch->click();
                 pump(200);
             }
         },
         seenBoxes, 1,
         [&db] {
             closeContentWindows();
             db.OpenStories();
             EXPECT_TRUE(db.cnStories.isOpen());
         }},
        {"help", shortOf(Common::Missing::Help),
         [&noData] {
             qputenv("ROVUZU_DATA", noData.path().toUtf8());
             click("cmdHelp");
         },
         seenBoxes, 1,
         [dataFolder] {
             if (dataFolder.isNull())
                 qunsetenv("ROVUZU_DATA");
             else
                 qputenv("ROVUZU_DATA", dataFolder);
         }},
        // the settings' folders of the first content disc: no disc in a drive
        {"discfolder", shortOf(Common::Missing::DiscFolder),
         [] {
             program->openers.open(QStringLiteral("frmSetup"));
             pump(200);
             auto *box = frmSetup::instance()
                 ? frmSetup::instance()->findChild<QComboBox *>(QStringLiteral("cmbSupport"))
                 : nullptr;
             if (!box)
                 return;
             box->setCurrentIndex(3);
             emit box->activated(3);
             pump(200);
         },
         seenBoxes, 1},
        // an unrevised Quran text and no makers' key: told so, nothing offered or fetched
        {"revision", [](bool arabic) { return Common::NoDownloadKeyText(arabic); },
         [quranText] {
             quranText->Execute(QStringLiteral("UPDATE Soras SET Sora = Sora || ? WHERE SoraNo = 2"),
                                {Quran::UnrevisedVerse2_14 + QStringLiteral(" (287) ")});
             click("cmdQuran");
             pump(200);
         },
         seenBoxes, 1,
         [quranText, sura2] {
             closeContentWindows();
             quranText->Execute(QStringLiteral("UPDATE Soras SET Sora = ? WHERE SoraNo = 2"), {sura2});
         }},
    };
    for (bool arabic : {false, true}) {
        program->settings.OpArabic.setValue(arabic);
        program->settings.OpEnglish.setValue(!arabic);
        const char *language = arabic ? "arabic" : "english";
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.window) + " " + language);
            const QString name = QStringLiteral("%1-%2").arg(QLatin1String(c.window), QLatin1String(language));
            program->msgBoxes.clearRecent();
            QStringList seen;
            {
                SeenBoxes boxes(quiet);
                boxes.grabNext(name + QStringLiteral("-box"));
                c.open();
                pump(300);
                seen = boxes.take();
            }
            g_seen = &seen;
            const QString notice = c.notice();
            g_seen = nullptr;
            EXPECT_TRUE(notice.contains(c.expected(arabic))) << qPrintable(notice);
            // where what is missing goes (the lectures' folder is the user's own choice, and the
            // revisions lack a key, not a folder), and no document the user does not have
            if (std::string(c.window) != "lectures" && std::string(c.window) != "revision") {
                EXPECT_TRUE(notice.contains(QDir::toNativeSeparators(Platform::Paths::programFolder())))
                    << qPrintable(notice);
            }
            EXPECT_FALSE(notice.contains(QStringLiteral("README"))) << qPrintable(notice);
            // no disc and no site is offered where none serves, and nothing is to be run
            for (const char *word : {"CD1", "CD-1", "Qorvi CD", "Qorvi Site", "Download Them", "Download it",
                                     "Final Version", "run the file", "FAQ", ".exe"})
                EXPECT_FALSE(notice.contains(QLatin1String(word), Qt::CaseInsensitive)) << word;
            EXPECT_EQ(seen.size(), c.boxes) << qPrintable(seen.join(u'|'));
            EXPECT_TRUE(program->msgBoxes.recent().isEmpty()) << qPrintable(program->msgBoxes.recent().value(0).prompt);
            grabScreen(name);
            closeContentWindows();
            if (c.after)
                c.after();
        }
    }
    pump(500);
    EXPECT_TRUE(outsideCalls().isEmpty()) << qPrintable(outsideCalls().join(u'\n'));

    // stories: walking through the encyclopedia's parts, the focus included, opens nothing; a
    // click on one is the user asking for its page, and the stand-in sees the browser called
    program->settings.OpArabic.setValue(false);
    program->settings.OpEnglish.setValue(true);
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

// Without a download key, Zuhr comes with the chosen muezzin's recitation missing: the
// scheduler's minute pass names the missing file and its folder instead of asking to download
// the athan files, and the default muezzin is called.
TEST_F(ContentWindows, AMissingMuezzinWithoutADownloadKeyIsToldAndNotAsked)
{
    ASSERT_TRUE(loaded);
    program->settings.OpArabic.setValue(false);
    program->settings.OpEnglish.setValue(true);
    // the pass's boxes are answered without a user: the log keeps what they said
    program->program.LoggingOn = true;
    Common::DebugLog debugLog(program->program);
    const QString log = Platform::Paths::inProgram(QStringLiteral("Debug.txt"));
    QFile::remove(log);
    const QString egypt = Platform::Paths::caseBlind(Platform::Paths::programFolder(), QStringLiteral("ATH_EGY1.mp3"));
    ASSERT_TRUE(QFile::exists(egypt));
    ASSERT_TRUE(QFile::remove(egypt));
    program->settings.cmbAthan.setListIndex(2); // that muezzin
    MainScheduler &s = program->scheduler->scheduler();
    const QTime zuhr = QTime::fromString(s.TimeText[1].left(5), QStringLiteral("HH:mm"));
    ASSERT_TRUE(zuhr.isValid()) << qPrintable(s.TimeText[1]);
    auto *sound = dynamic_cast<Mci::VirtualSoundBackend *>(&program->scheduler->player().Sound.backend());
    ASSERT_NE(sound, nullptr);
    sound->plays.clear();
    program->msgBoxes.clearRecent();
    program->clock.setNow(QDateTime(program->clock.now().date(), zuhr).addSecs(-20));
    Platform::TimerHub::instance().advance(60000);

    QStringList heard;
    for (const auto &p : sound->plays)
        heard << QFileInfo(p.path).fileName();
    EXPECT_TRUE(heard.contains(QStringLiteral("ATH_MACCA1.mp3"))) << qPrintable(heard.join(u'|'));
    ASSERT_EQ(program->msgBoxes.recent().size(), 1);
    EXPECT_EQ(program->msgBoxes.recent()[0].title, QStringLiteral("Athan Files"));
    // the missing file named, with the folder it goes in
    const QString missing = QStringLiteral("The athan file ATH_EGY1.mp3 is missing from the program folder %1.")
                                .arg(QDir::toNativeSeparators(Platform::Paths::programFolder()));
    EXPECT_TRUE(program->msgBoxes.recent()[0].prompt.startsWith(missing))
        << qPrintable(program->msgBoxes.recent()[0].prompt);
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString logged = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(logged.contains(missing)) << qPrintable(logged.right(2000));
    EXPECT_FALSE(logged.contains(QStringLiteral("download Athan Files?"))) << qPrintable(logged.right(2000));
    EXPECT_EQ(program->settings.cmbAthan.ListIndex(), 0);
    program->program.LoggingOn = false;
    EXPECT_TRUE(outsideCalls().isEmpty()) << qPrintable(outsideCalls().join(u'\n'));
}

// The shipped countries carry their dialling codes: the caller ID window and the two-location
// window of a first start (Makkah) show Saudi Arabia's 966.
TEST_F(ContentWindows, TheCallerIdAndTwoLocationWindowsShowTheShippedDiallingCode)
{
    ASSERT_TRUE(loaded);
    for (bool arabic : {false, true}) {
        program->settings.OpArabic.setValue(arabic);
        program->settings.OpEnglish.setValue(!arabic);
        const QString language = arabic ? QStringLiteral("arabic") : QStringLiteral("english");
        ASSERT_TRUE(program->openers.open(QStringLiteral("frmCID")));
        pump(200);
        CallerId::frmCID *cid = App::ProgramCallerIdWindow(program->hosts);
        ASSERT_NE(cid, nullptr);
        EXPECT_EQ(cid->txtCountry->text(), QStringLiteral("966"));
        grabScreen(QStringLiteral("callerid-") + language);
        closeContentWindows();
        ASSERT_TRUE(program->openers.open(QStringLiteral("frmGIS")));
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
