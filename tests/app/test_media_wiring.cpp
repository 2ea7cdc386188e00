// The media windows in the started program: the main window's Radio, Read, Audio, Video,
// Miracle, Help and Tips commands open them; the tips open by themselves at the first start; the
// station list comes from the mirror site through the program's download call, served from
// 127.0.0.1, only when the site's signed manifest vouches for it, and a station from it plays.
#include "../media/fixtures.h"
#include "../online/signedsite.h"
#include "core/helpers/notinstalled.h"
#include "core/log.h"
#include "core/common.h"
#include "core/helpers/mirrors.h"
#include "media/mediahost.h"
#include "media/streamplayer.h"
#include "media/windows/frmlisten.h"
#include "media/windows/frmradio.h"
#include "media/windows/frmstories.h"
#include "media/windows/frmtips.h"
#include "media/windows/frmvideo.h"
#include "media/windows/frmweb.h"
#include "platform/system/clock.h"
#include "core/helpers/folderlink.h"
#include "platform/system/internet.h"
#include "platform/system/paths.h"
#include "platform/system/userstore.h"
#include "scheduler/player.h"
#include "settings/setupmodel.h"
#include "startedprogram.h"
#include "support/programfolder.h"
#include "support/testmain.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMediaPlayer>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <QtTest/QTest>

#include <optional>

namespace {

// The desktop's file manager, as the test stands it in: the folders it was asked to open.
class FolderCatcher : public QObject {
    Q_OBJECT
public:
    FolderCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~FolderCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QStringList opened;
public slots:
    void open(const QUrl &url) { opened << url.toLocalFile(); }
};

class StartedMedia : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        program = new StartedProgram;
        loaded = program->start(7);
    }
    static inline StartedProgram *program = nullptr;
    static inline bool loaded = false;
};

template <typename W>
W *shown()
{
    for (QWidget *t : QApplication::topLevelWidgets())
        if (auto *w = qobject_cast<W *>(t); w && w->isVisible())
            return w;
    return nullptr;
}

template <typename F>
bool waitFor(F done, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// Clicks the first link of a page where it is drawn; false when the page has none.
bool clickFirstLink(QTextBrowser *page)
{
    page->resize(page->width(), std::max(page->height(), 200));
    for (QTextBlock b = page->document()->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (!f.isValid() || !f.charFormat().isAnchor())
                continue;
            QTextCursor c(page->document());
            c.setPosition(f.position() + std::min(2, f.length() - 1));
            const QPoint at = page->cursorRect(c).center();
            QTest::mouseClick(page->viewport(), Qt::LeftButton, {}, at);
            return true;
        }
    return false;
}

void click(const char *name)
{
    QPushButton *b = nullptr;
    for (QWidget *t : QApplication::topLevelWidgets())
        if (auto *f = qobject_cast<frmMain *>(t))
            b = f->buttons.value(QString::fromLatin1(name));
    ASSERT_NE(b, nullptr) << name;
    ASSERT_TRUE(b->isEnabled()) << name;
    b->click();
}

TEST_F(StartedMedia, TheMainWindowsCommandsOpenTheMediaWindows)
{
    ASSERT_TRUE(loaded);
    // the first start showed the tips, once
    ASSERT_NE(frmTips::instance(), nullptr);
    EXPECT_FALSE(frmTips::instance()->txtTIP->toPlainText().isEmpty());
    EXPECT_EQ(Platform::GetSetting(Platform::AppName, QStringLiteral("Settings"), QStringLiteral("Tips"), QString()),
              QStringLiteral("1"));
    frmTips::instance()->close();
    program->form->RefreshOpeners();

    click("cmdRadio");
    ASSERT_NE(frmRadio::instance(), nullptr);
    EXPECT_TRUE(frmRadio::instance()->isVisible());

    click("cmdStories");
    ASSERT_NE(frmStories::instance(), nullptr);
    EXPECT_TRUE(frmStories::instance()->isVisible());
    EXPECT_GE(frmStories::instance()->lstStories->count(), 1); // the shipped stories table and the encyclopedia

    // no lecture content at the lecture location: the chooser of the built-in catalogues
    click("Command1");
    frmCDs *chooser = shown<frmCDs>();
    ASSERT_NE(chooser, nullptr);
    chooser->cmdGO_Click();
    ASSERT_NE(frmListen::instance(), nullptr);
    EXPECT_TRUE(frmListen::instance()->isVisible());
    EXPECT_GE(frmListen::instance()->Lecturers->count(), 1);
    // the shipped catalogues list no lectures: no empty list and no Play that does nothing, but
    // what is missing and where it goes
    EXPECT_FALSE(frmListen::instance()->Lectures->isVisible());
    EXPECT_TRUE(frmListen::instance()->lblNoLectures->isVisible());
    EXPECT_TRUE(frmListen::instance()->lblNoLectures->text().contains(QStringLiteral("LC_Index.DAT")))
        << qPrintable(frmListen::instance()->lblNoLectures->text());
    EXPECT_FALSE(frmListen::instance()->cmdPlay->isEnabled());

    click("cmdVideo");
    ASSERT_NE(frmVideo::instance(), nullptr);
    EXPECT_EQ(frmVideo::instance()->lstTitles->count(), 8);

    // the miracle pages: a notice without them, the pages once they are in the program folder
    click("cmdIjaz");
    ASSERT_NE(frmMiracle::instance(), nullptr);
    EXPECT_FALSE(frmMiracle::instance()->fraChoice->isEnabled());
    {
        // the notice names the program folder, and a click on it opens that folder (in the
        // file manager, which the opener here stands for), not the viewer
        std::optional<FolderCatcher> fileManager(std::in_place);
        QTextBrowser *page = frmMiracle::instance()->webMiracle;
        const QString before = page->toHtml();
        EXPECT_TRUE(clickFirstLink(page));
        const QStringList opened = fileManager->opened;
        fileManager.reset();
        EXPECT_EQ(opened, QStringList{Platform::Paths::programFolder()});
        EXPECT_EQ(page->toHtml(), before) << "the viewer left the notice";
    }
    frmMiracle::instance()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Fixture::Write(frmMiracle::IndexPage(), "<html><body>Verse index</body></html>");
    click("cmdIjaz");
    ASSERT_NE(frmMiracle::instance(), nullptr);
    EXPECT_TRUE(frmMiracle::instance()->webMiracle->toPlainText().contains(QStringLiteral("Verse index")));

    click("cmdHelp");
    ASSERT_NE(frmWeb::instance(), nullptr);
    EXPECT_TRUE(frmWeb::instance()->isVisible());
    EXPECT_TRUE(frmWeb::instance()->web->toPlainText().contains(QStringLiteral("prayer times")));

    QAction *tips = program->form->menu.value(QStringLiteral("mTips"));
    ASSERT_NE(tips, nullptr);
    tips->trigger();
    ASSERT_NE(frmTips::instance(), nullptr);
    EXPECT_TRUE(frmTips::instance()->isVisible());
}

TEST_F(StartedMedia, TheStationListIsUsedOnlyWhenTheSignedManifestVouchesForItAndAStationFromItPlays)
{
    ASSERT_TRUE(loaded);
    QTemporaryDir streams;
    Fixture::Write(streams.filePath(QStringLiteral("live.wav")), Fixture::Wav(3000));
    Fixture::FileServer server(streams.path());
    ASSERT_TRUE(server.running());
    OnlineTest::SignedSite site; // the mirror; this installation does not trust its key yet
    const QByteArray list =
        (server.base() + QStringLiteral("/live.wav,0,LOCAL QURAN\r\nhttp://127.0.0.1:1/tv,1,TV\r\n")).toLatin1();
    site.server.putFile(QStringLiteral("/RadioTV.txt"), list);
    Common::MirrorSites[0] = site.server.base();
    program->settings.cmbMirror.setListIndex(0);
    Common::LastMirrorCheck = Platform::clock().now();
    // the boxes the window shows are logged
    program->program.LoggingOn = true;
    Common::DebugLog debugLog(program->program);
    const auto logged = [] { return QString::fromUtf8(Fixture::Read(Common::logFilePath())); };
    const auto stationsFile = [] { return Fixture::Read(Platform::Paths::inProgram(QStringLiteral("RadioTV.txt"))); };
    program->form->RefreshOpeners();
    click("cmdRadio");
    frmRadio *w = frmRadio::instance();
    ASSERT_NE(w, nullptr);
    const qsizetype stations = w->stations.lstRadio.size() + w->stations.lstTV.size();

    // without the download key: no request reaches the site, and the box names the missing key
    w->cmdDownload->click();
    EXPECT_TRUE(site.server.requests().isEmpty()) << qPrintable(site.server.requests().join(u'\n'));
    EXPECT_TRUE(logged().contains(Common::NoDownloadKeyText(true))
                || logged().contains(Common::NoDownloadKeyText(false)))
        << qPrintable(logged().right(600));
    EXPECT_TRUE(w->cmdDownload->isEnabled());

    QString state;
    if (!CheckiNet::isOnline(state))
        GTEST_SKIP() << "the machine reports no network: the web update does not try offline";
    // the key trusted, the list served but not in the signed manifest: refused, nothing merged
    site.trustKey();
    site.publish(QStringLiteral("/Other.txt"), "another file");
    w->cmdDownload->click();
    EXPECT_FALSE(site.server.requests().filter(QStringLiteral("GET /Rovuzu.manifest ")).isEmpty());
    EXPECT_TRUE(logged().contains(QStringLiteral("not vouched for")) || logged().contains(QStringLiteral("غير موقعة")))
        << qPrintable(logged().right(600));
    EXPECT_EQ(w->stations.lstRadio.size() + w->stations.lstTV.size(), stations);
    EXPECT_FALSE(stationsFile().contains("LOCAL QURAN"));
    // a manifest signed by another key vouches for nothing
    site.publish(QStringLiteral("/RadioTV.txt"), list);
    site.signWithStrangerKey();
    w->cmdDownload->click();
    EXPECT_FALSE(stationsFile().contains("LOCAL QURAN"));

    // listed and signed: merged, through the program's download call
    site.publish(QStringLiteral("/RadioTV.txt"), list);
    w->cmdDownload->click();
    EXPECT_TRUE(w->cmdDownload->isEnabled());
    EXPECT_FALSE(site.server.requests().filter(QStringLiteral("GET /RadioTV.txt direct Qorvi Rovuzu")).isEmpty());
    ASSERT_EQ(w->stations.lstRadio.size(), 1);
    EXPECT_EQ(w->stations.lstRadio[0].name, QStringLiteral("LOCAL QURAN"));
    EXPECT_TRUE(stationsFile().contains("LOCAL QURAN"));
    EXPECT_FALSE(w->lblNotInstalled->isVisible());

    // double-clicking the station plays its stream
    w->lstRadio->setCurrentRow(0);
    w->lstDblClick(false);
    ASSERT_TRUE(waitFor([&] { return w->player->playing() || w->player->player()->error(); }, 15000));
    EXPECT_TRUE(w->player->playing()) << qPrintable(w->player->errorString());
    EXPECT_TRUE(waitFor([&] { return w->player->player()->mediaStatus() == QMediaPlayer::BufferedMedia; }, 15000));
    w->close();
}

// A double-click as the mouse makes it on a list's item: press, release (a click), the second
// press as a double-click, release.
void doubleClickItem(QListWidget *list, int row)
{
    QWidget *view = list->viewport();
    const QPoint at = list->visualItemRect(list->item(row)).center();
    const QPointF p(at);
    const QPointF g(view->mapToGlobal(at));
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                    QEvent::MouseButtonRelease}) {
        const bool down = type != QEvent::MouseButtonRelease;
        QMouseEvent e(type, p, g, Qt::LeftButton, down ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view, &e);
    }
}

TEST_F(StartedMedia, ADoubleClickOnAStationPlaysItAndATVStationHidesThePanel)
{
    ASSERT_TRUE(loaded);
    QTemporaryDir site;
    Fixture::Write(site.filePath(QStringLiteral("radio.wav")), Fixture::Wav(3000));
    Fixture::Write(site.filePath(QStringLiteral("tv.wav")), Fixture::Wav(3000));
    Fixture::FileServer server(site.path());
    ASSERT_TRUE(server.running());
    if (frmRadio *old = frmRadio::instance()) {
        old->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    Fixture::Write(Platform::Paths::inProgram(QStringLiteral("RadioTV.txt")),
                   (server.base() + QStringLiteral("/radio.wav,0,First radio\r\n") + server.base()
                    + QStringLiteral("/radio.wav,0,Second radio\r\n") + server.base()
                    + QStringLiteral("/tv.wav,1,A TV\r\n"))
                       .toLatin1());
    program->form->RefreshOpeners();
    click("cmdRadio");
    frmRadio *w = frmRadio::instance();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->lstRadio->count(), 2);
    QApplication::processEvents();

    doubleClickItem(w->lstRadio, 1);
    EXPECT_EQ(w->lstRadio->currentRow(), 1);
    EXPECT_TRUE(w->player->autoStart);
    EXPECT_EQ(w->player->URL(), QUrl(server.base() + QStringLiteral("/radio.wav")));
    ASSERT_TRUE(waitFor([&] { return w->player->playing() || w->player->player()->error(); }, 15000));
    EXPECT_TRUE(w->player->playing()) << qPrintable(w->player->errorString());

    // a TV station: it plays, and the lists give way to the picture
    ASSERT_TRUE(w->panelShown());
    doubleClickItem(w->lstTV, 0);
    EXPECT_TRUE(w->player->autoStart);
    EXPECT_EQ(w->player->URL(), QUrl(server.base() + QStringLiteral("/tv.wav")));
    EXPECT_FALSE(w->panelShown());
    w->close();
}

TEST_F(StartedMedia, ALecturePlaysFromTheLectureLocationAndTheAthanStopsIt)
{
    ASSERT_TRUE(loaded);
    if (frmListen *old = frmListen::instance()) {
        old->close();
        QApplication::processEvents();
    }
    QTemporaryDir cd;
    Fixture::Write(cd.filePath(QStringLiteral("LC_Index.DAT")), "0,Chants\r\n1,Lecturer\r\n");
    Fixture::Write(cd.filePath(QStringLiteral("FL_Index.DAT")), "002-01-2 A lecture in two parts\r\n");
    Fixture::Write(cd.filePath(QStringLiteral("Lectures/001-01-1.rm")), "the first CD's first lecture");
    Fixture::Write(cd.filePath(QStringLiteral("Lectures/002-01-1.mp3")), Fixture::Wav(4000));
    program->settings.cmbCDs[0].setText(cd.path());
    // the lecture content is there: the Audio button opens the browser itself
    click("Command1");
    frmListen *w = frmListen::instance();
    ASSERT_NE(w, nullptr);
    w->Lecturers->setCurrentRow(1);
    ASSERT_EQ(w->Lectures->count(), 1);
    EXPECT_EQ(w->enabledParts(), 2);
    EXPECT_TRUE(w->player->URL().toLocalFile().endsWith(QStringLiteral("Lectures/002-01-1.mp3")));
    EXPECT_TRUE(w->cmdPlay->isEnabled());
    w->Lectures_DblClick();
    ASSERT_TRUE(waitFor([&] { return program->player.PlayingFlags[1]; }, 15000))
        << qPrintable(w->player->errorString());
    // the athan's player stops the lecture before it plays, through its host in the program
    ASSERT_NE(program->scheduler->player().host(), nullptr);
    program->scheduler->player().host()->StopLectureStream();
    EXPECT_TRUE(waitFor([&] { return !program->player.PlayingFlags[1]; }, 5000));
    EXPECT_TRUE(w->player->stopped());
    // the second part has no recording: Play is off
    w->Parts[1]->click();
    EXPECT_FALSE(w->cmdPlay->isEnabled());
    w->close();
}

// Videos and presentations put in the program folder while the program runs, with rows of the
// program folder's own catalogue, show at the next opening of the chooser.
TEST_F(StartedMedia, VideosAddedWhileRunningShowAtTheNextOpening)
{
    ASSERT_TRUE(loaded);
    const QString home = Platform::Paths::programFolder();
    for (const char *f : {"Videos", "Flash"})
        QDir(Platform::Paths::inProgram(QString::fromLatin1(f))).removeRecursively();
    QFile::remove(Platform::Paths::inProgram(QStringLiteral("Videos.txt")));
    const auto reopen = [] {
        if (frmVideo *old = frmVideo::instance()) {
            old->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        click("cmdVideo");
        return frmVideo::instance();
    };
    frmVideo *w = reopen();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->lstMedias->count(), 0);
    EXPECT_TRUE(w->lblNotInstalled->isVisible());

    Fixture::Write(Platform::Paths::inProgram(QStringLiteral("Videos/001-01-1.rm")), "a video");
    Fixture::Write(Platform::Paths::inProgram(QStringLiteral("Videos/002-03-1.rm")), "another");
    Fixture::Write(Platform::Paths::inProgram(QStringLiteral("Flash/yarb.exe")), "MZ");
    Fixture::Write(Platform::Paths::inProgram(QStringLiteral("Videos.txt")),
                   QStringLiteral("[Videos]\n002-03-1 مناسك الحج\n").toUtf8());
    w = reopen();
    ASSERT_NE(w, nullptr);
    const struct {
        int category;
        QStringList titles;
        bool show;
    } cases[] = {
        {0, {QStringLiteral("yarb")}, false},      // a Windows program: listed, never run
        {2, {QStringLiteral("001-01-1")}, true},   // no row names it: its file name
        {4, {QStringLiteral("مناسك الحج")}, true}, // the program folder's own row
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.category);
        w->lstTitles->setCurrentRow(c.category);
        QStringList titles;
        for (int i = 0; i < w->lstMedias->count(); ++i)
            titles << w->lstMedias->item(i)->text();
        EXPECT_EQ(titles, c.titles);
        EXPECT_TRUE(w->lstMedias->isVisible());
        EXPECT_FALSE(w->lblNotInstalled->isVisible());
        EXPECT_EQ(w->cmdPlayVideo->isEnabled(), c.show);
    }
    EXPECT_TRUE(QFileInfo(w->mediaPath).isFile());
    EXPECT_EQ(QFileInfo(w->mediaPath).fileName(), QStringLiteral("002-03-1.rm"));
    // a category still without videos says so in the list's place
    w->lstTitles->setCurrentRow(7);
    EXPECT_FALSE(w->lstMedias->isVisible());
    EXPECT_TRUE(w->lblNotInstalled->text().contains(QDir::toNativeSeparators(home)))
        << qPrintable(w->lblNotInstalled->text());
    w->close();
    for (const char *f : {"Videos", "Flash"})
        QDir(Platform::Paths::inProgram(QString::fromLatin1(f))).removeRecursively();
    QFile::remove(Platform::Paths::inProgram(QStringLiteral("Videos.txt")));
}

} // namespace

const TestSupport::BeforeTests seed([] { return TestSupport::seedProgramFolder(); });

#include "test_media_wiring.moc"
