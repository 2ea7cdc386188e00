// The media windows over small fixtures, with a host that records what they ask of the program:
// the station list's editing, web update and hand-over, the lecture browser's advance and its
// power-off question, the stories' pages and pictures, the miracle pages' history, the web view,
// the media chooser, the slideshow, the tips; and every window drawn in both languages.
#include "core/uistate.h"
#include "fixtures.h"
#include "core/helpers/folderlink.h"
#include "core/helpers/text.h"
#include "media/windows/frmlisten.h"
#include "media/windows/frmradio.h"
#include "media/windows/frmstories.h"
#include "media/windows/frmtips.h"
#include "media/windows/frmvideo.h"
#include "media/windows/frmweb.h"
#include "media/streamplayer.h"
#include "platform/system/timerhub.h"
#include "platform/system/codepage.h"
#include "platform/system/paths.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QTextBrowser>
#include <QVideoWidget>

namespace {

Fixture::RecordingHost host;
Fixture::FakeDownloader downloads;
Fixture::FakePower power;
// the windows' web address opener, as the program's wiring hands it: through the host
const frmWeb::OpenOutside outside = [](const QString &url) { host.openUrl(url); };

void language(bool arabic)
{
    host.arabicUi = arabic;
    Common::InterfaceChoices ui;
    ui.OpArabic = arabic;
    ui.OpEnglish = !arabic;
    Common::setInterface(ui);
}

// Shows the window in the interface language, draws it into the build folder and checks that
// every visible control lies inside the window.
void grab(QWidget *w, const QString &name)
{
    w->hide();
    w->show();
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    const QImage image = w->grab().toImage();
    EXPECT_TRUE(image.save(QDir(QStringLiteral(ROVUZU_BUILD_DIR)).filePath(name))) << qPrintable(name);
    for (QWidget *c : w->findChildren<QWidget *>()) {
        if (!c->isVisibleTo(w) || c->parentWidget() != w || c->objectName() == QLatin1String("cmdArabic"))
            continue;
        EXPECT_TRUE(w->rect().contains(c->geometry())) << qPrintable(name) << " " << qPrintable(c->objectName());
    }
}

QString programFile(const QString &name) { return QDir(Platform::Paths::programFolder()).filePath(name); }

class MediaWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        language(false);
        host.boxes.clear();
        host.opened.clear();
        host.started.clear();
        host.answers.clear();
        host.answer = 6;
        host.closing = false;
        power.calls = 0;
    }
};

// ---- radio ---------------------------------------------------------------------------------------

TEST_F(MediaWindows, RadioStationsAreEditedMergedAndHandedOver)
{
    QFile::remove(programFile(QStringLiteral("RadioTV.txt")));
    frmRadio *w = frmRadio::Open(host, downloads);
    EXPECT_EQ(w->lstRadio->count(), 0);
    EXPECT_EQ(w->lstTV->count(), 0);
    // the first station makes the file
    w->cmdNew->click();
    w->txtName->setText(QStringLiteral(" holy quran "));
    w->txtURL->setText(QStringLiteral("http://127.0.0.1:1/quran"));
    w->cmdUpdate->click();
    EXPECT_EQ(Fixture::Read(programFile(QStringLiteral("RadioTV.txt"))),
              QByteArray("http://127.0.0.1:1/quran,0,HOLY QURAN\r\n"));
    ASSERT_EQ(w->lstRadio->count(), 1);

    // the web update: the mirror's list is merged; a line with a program for an address is left out
    downloads.replies[QStringLiteral("/RadioTV.txt")] = Platform::toAnsi(
        QStringLiteral("http://s/quran2,0,HOLY QURAN\r\nrtsp://s/tv,1,قناة\r\n/usr/bin/xterm,0,EVIL\r\n"));
    w->cmdDownload->click();
    EXPECT_TRUE(w->cmdDownload->isEnabled());
    EXPECT_EQ(downloads.asked.last(), QStringLiteral("/RadioTV.txt"));
    EXPECT_EQ(Fixture::Read(programFile(QStringLiteral("RadioTV.txt"))),
              Platform::toAnsi(QStringLiteral("http://s/quran2,0,HOLY QURAN\r\nrtsp://s/tv,1,قناة\r\n")));
    EXPECT_EQ(w->CmbStations->count(), 1);
    ASSERT_EQ(host.boxes.size(), 1);
    EXPECT_TRUE(host.boxes[0].contains(QStringLiteral("left out: 1")));
    EXPECT_FALSE(QFileInfo::exists(programFile(QStringLiteral("RadioTV.txt.download"))));

    // a site that does not answer changes nothing and says so
    host.boxes.clear();
    downloads.replies.clear();
    w->cmdDownload->click();
    ASSERT_EQ(host.boxes.size(), 1);
    EXPECT_TRUE(host.boxes[0].contains(QStringLiteral("could not be downloaded")));
    EXPECT_EQ(w->lstRadio->count() + w->lstTV->count(), 2);

    // a list on the site that the signed manifest does not vouch for is refused whole
    host.boxes.clear();
    downloads.replies[QStringLiteral("/RadioTV.txt")] = "http://s/unsigned,0,UNSIGNED\r\n";
    downloads.refused << QStringLiteral("/RadioTV.txt");
    w->cmdDownload->click();
    ASSERT_EQ(host.boxes.size(), 1);
    EXPECT_TRUE(host.boxes[0].contains(QStringLiteral("not vouched for"))) << qPrintable(host.boxes[0]);
    EXPECT_FALSE(Fixture::Read(programFile(QStringLiteral("RadioTV.txt"))).contains("UNSIGNED"));
    EXPECT_EQ(w->lstRadio->count() + w->lstTV->count(), 2);
    // without the download key nothing is asked of the site, and the box names the missing key
    host.boxes.clear();
    downloads.asked.clear();
    downloads.key = false;
    w->cmdDownload->click();
    EXPECT_TRUE(downloads.asked.isEmpty());
    ASSERT_EQ(host.boxes.size(), 1);
    EXPECT_TRUE(host.boxes[0].contains(QStringLiteral("Downloads are not possible"))) << qPrintable(host.boxes[0]);
    EXPECT_TRUE(w->cmdDownload->isEnabled());
    downloads.key = true;
    downloads.refused.clear();

    // changing a selected station asks first; No keeps it
    w->lstRadio->setCurrentRow(0);
    w->lstClick(false);
    w->txtURL->setText(QStringLiteral("http://s/other"));
    host.boxes.clear();
    host.answer = 7;
    w->cmdUpdate->click();
    ASSERT_EQ(host.boxes.size(), 1);
    EXPECT_TRUE(
        host.boxes[0].startsWith(QStringLiteral("Update: Do you want to update setting of Station HOLY QURAN")));
    EXPECT_EQ(w->stations.urlOf(false, 0), QStringLiteral("http://s/quran2"));

    // the outside player gets the address as its one argument
    w->txtURL->setText(QStringLiteral("http://s/quran2"));
    w->Image1_Click();
    ASSERT_EQ(host.started.size(), 1);
    EXPECT_EQ(host.started[0], (QStringList{QStringLiteral("vlc"), QStringLiteral("http://s/quran2")}));
    w->txtURL->setText(QStringLiteral("--play-and-exit"));
    w->Image1_Click();
    EXPECT_EQ(host.started.size(), 1);

    // a RealMedia address blinks the hand-over picture; the mouse over the player stops it
    w->stations.URLs[w->stations.lstTV[0].slot] = QStringLiteral("rtsp://s/live.RaM");
    w->lstTV->setCurrentRow(0);
    w->lstClick(true);
    EXPECT_TRUE(w->Timer1->isEnabled());
    QTest::mouseMove(w->video);
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w->video, &move);
    EXPECT_FALSE(w->Timer1->isEnabled());
    EXPECT_TRUE(w->Image1->isVisible());

    // a TV station chosen in the switcher hides the panel and starts
    ASSERT_TRUE(w->panelShown());
    w->CmbStations->setCurrentIndex(0);
    w->CmbStations_Click();
    EXPECT_FALSE(w->panelShown());
    EXPECT_EQ(w->player->URL(), QUrl(QStringLiteral("rtsp://s/live.RaM")));
    w->imgWindow_Click();
    EXPECT_TRUE(w->panelShown());

    grab(w, QStringLiteral("frmRadio-en.png"));
    language(true);
    grab(w, QStringLiteral("frmRadio-ar.png"));
    w->close();
}

// ---- lectures ------------------------------------------------------------------------------------

TEST_F(MediaWindows, ALectureAdvancesPartByPartAndPowersOffOnlyWhenTheUserSaysSo)
{
    QTemporaryDir cd;
    Fixture::Write(cd.filePath(QStringLiteral("LC_Index.DAT")),
                   Platform::toAnsi(QStringLiteral("0,أناشيد\r\n1,محاضر\r\n")));
    Fixture::Write(cd.filePath(QStringLiteral("FL_Index.DAT")),
                   Platform::toAnsi(QStringLiteral("001-00-1 نشيد\r\n004-01-3 محاضرة من ثلاثة اجزاء\r\n")));
    for (int part = 1; part <= 3; ++part)
        Fixture::Write(cd.filePath(QStringLiteral("Lectures/004-01-%1.mp3").arg(part)), "x");
    host.folders[0] = cd.path();
    frmListen *w = frmListen::Open(host, power);
    ASSERT_EQ(w->Lecturers->count(), 2);
    w->Lecturers->setCurrentRow(1);
    ASSERT_EQ(w->Lectures->count(), 1);
    EXPECT_EQ(w->stem, QStringLiteral("004-01-"));
    EXPECT_EQ(w->enabledParts(), 3);
    EXPECT_FALSE(w->Parts[3]->isEnabled());
    EXPECT_TRUE(w->player->URL().toLocalFile().endsWith(QStringLiteral("004-01-1.mp3")));
    EXPECT_TRUE(w->cmdPlay->isEnabled());
    EXPECT_FALSE(w->lblNoLectures->isVisible());
    // the chant has no recording: Play is off and the line says so
    w->Lecturers->setCurrentRow(0);
    EXPECT_FALSE(w->cmdPlay->isEnabled());
    EXPECT_TRUE(w->lblSource->text().startsWith(QStringLiteral("No recording of this lecture")))
        << qPrintable(w->lblSource->text());
    w->Lecturers->setCurrentRow(1);
    EXPECT_TRUE(w->cmdPlay->isEnabled());

    w->RealAudio1_ClipPosition(400, 1000); // not the end
    EXPECT_EQ(w->chosenPart(), 1);
    w->RealAudio1_ClipPosition(1000, 1000);
    EXPECT_EQ(w->chosenPart(), 2);
    EXPECT_TRUE(w->player->URL().toLocalFile().endsWith(QStringLiteral("004-01-2.mp3")));
    w->player->stop();
    w->RealAudio1_ClipPosition(1000, 1000);
    EXPECT_EQ(w->chosenPart(), 3);
    w->player->stop();

    // the last part: without Shutdown nothing is asked
    w->RealAudio1_ClipPosition(1000, 1000);
    EXPECT_TRUE(host.boxes.isEmpty());
    // with Shutdown the question comes once, closing by itself after 30 s; unanswered, the
    // computer stays on
    w->ChkShutdown->setChecked(true);
    host.answers = {0};
    w->RealAudio1_ClipPosition(1000, 1000);
    ASSERT_EQ(host.boxes.size(), 1);
    EXPECT_TRUE(host.boxes[0].endsWith(QStringLiteral("Leave Computer ON")));
    EXPECT_EQ(host.lastButtons, 3);
    EXPECT_EQ(host.lastInterval, 30000);
    EXPECT_EQ(power.calls, 0);
    EXPECT_FALSE(host.closing);
    host.answers = {6};
    w->RealAudio1_ClipPosition(1000, 1000);
    EXPECT_EQ(power.calls, 0);
    host.answers = {7};
    w->RealAudio1_ClipPosition(1000, 1000);
    EXPECT_EQ(power.calls, 1);
    EXPECT_TRUE(host.closing);

    // the chooser's CD3 replaces whatever the browser had loaded
    frmCDs chooser(host, power);
    chooser.cd3.Lecturers = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    chooser.cd3.Files = {QStringLiteral("010-02-5 Five")};
    chooser.cmdGO_Click();
    EXPECT_EQ(w->Lecturers->count(), 3);
    w->Lecturers->setCurrentRow(2);
    EXPECT_EQ(w->enabledParts(), 5);
    // a lecturer without lectures: no empty list, but what is missing and where it goes
    w->Lecturers->setCurrentRow(0);
    EXPECT_FALSE(w->Lectures->isVisible());
    EXPECT_TRUE(w->lblNoLectures->isVisible());
    EXPECT_EQ(w->lblNoLectures->text(), Media::LecturesMissingText(cd.path(), false));
    EXPECT_TRUE(w->lblNoLectures->text().contains(QDir::toNativeSeparators(cd.path())));
    EXPECT_FALSE(w->cmdPlay->isEnabled());
    EXPECT_EQ(w->enabledParts(), 0);
    // the chooser claims no titles it does not list
    EXPECT_FALSE(chooser.Label1->text().contains(QStringLiteral("titles")));
    w->Lecturers->setCurrentRow(2);
    EXPECT_TRUE(w->Lectures->isVisible());
    EXPECT_FALSE(w->lblNoLectures->isVisible());

    grab(w, QStringLiteral("frmListen-en.png"));
    grab(&chooser, QStringLiteral("frmCDs-en.png"));
    language(true);
    grab(w, QStringLiteral("frmListen-ar.png"));
    grab(&chooser, QStringLiteral("frmCDs-ar.png"));
    chooser.close();
    w->close();
    host.folders[0].clear();
}

// ---- stories -------------------------------------------------------------------------------------

QByteArray png(const QColor &c)
{
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(c);
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    return bytes;
}

TEST_F(MediaWindows, AStoryPartShowsWithItsPicturesAndLeavesNoPictureFiles)
{
    QTemporaryDir dir;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("stories-window"));
        db.setDatabaseName(dir.filePath(QStringLiteral("Stories.db")));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        q.exec(QStringLiteral("CREATE TABLE stories (StoryId INTEGER PRIMARY KEY, StoryName TEXT, AutherName TEXT, "
                              "Description TEXT, Picture BLOB, BGPicture BLOB)"));
        q.exec(QStringLiteral(
            "CREATE TABLE Parts (StoryID INTEGER, PartID INTEGER, Title TEXT, Body TEXT, Picture BLOB)"));
        q.prepare(QStringLiteral("INSERT INTO stories VALUES (1, 'قصة', 'كاتب', 'نبذة', ?, NULL)"));
        q.addBindValue(png(Qt::darkGreen));
        ASSERT_TRUE(q.exec());
        q.exec(QStringLiteral("INSERT INTO stories VALUES (2, 'بلا اجزاء', NULL, NULL, NULL, NULL)"));
        q.prepare(QStringLiteral("INSERT INTO Parts VALUES (1, 1, 'الجزء الاول', ?, ?)"));
        q.addBindValue(QStringLiteral("سطر اول\r\nسطر ثان"));
        q.addBindValue(png(Qt::blue));
        ASSERT_TRUE(q.exec());

        language(true);
        frmStories *w = frmStories::Open(host, db);
        ASSERT_EQ(w->lstStories->count(), 3); // two stories and the encyclopedia
        EXPECT_EQ(w->txtAuther->text(), QStringLiteral("كاتب"));
        ASSERT_EQ(w->lstParts->count(), 1);
        // the page is in the Arabic code page; its pictures were shown, then removed
        const QByteArray page = Fixture::Read(w->page);
        EXPECT_TRUE(page.contains(Platform::toAnsi(QStringLiteral("سطر اول<br>سطر ثان"))));
        EXPECT_TRUE(page.contains("sPart1000.PNG"));
        EXPECT_TRUE(Media::LeftPictures(Platform::Paths::programFolder()).isEmpty());
        const QVariant picture = w->webStory->document()->resource(QTextDocument::ImageResource, QUrl(w->PartPicture));
        EXPECT_FALSE(picture.isNull()) << qPrintable(w->PartPicture);
        EXPECT_TRUE(w->webStory->toPlainText().contains(QStringLiteral("سطر اول\nسطر ثان")));
        grab(w, QStringLiteral("frmStories-ar.png"));

        // a story without parts
        w->lstStories->setCurrentRow(1);
        EXPECT_EQ(w->lstParts->count(), 0);
        EXPECT_TRUE(w->webStory->toPlainText().contains(QStringLiteral("لا يوجد قصص مسجلة")));
        // the encyclopedia in English lists its pages; moving through them opens nothing, a click
        // on "Arabic" opens the Arabic edition
        language(false);
        w->lstStories->setCurrentRow(2);
        ASSERT_EQ(w->lstParts->count(), 3);
        EXPECT_EQ(w->lstParts->item(0)->text(), QStringLiteral("Arabic"));
        EXPECT_EQ(w->lstParts->item(2)->text(), QStringLiteral("Translate"));
        w->lstParts->setCurrentRow(1);
        EXPECT_TRUE(host.opened.isEmpty());
        emit w->lstParts->itemClicked(w->lstParts->item(0));
        EXPECT_EQ(host.opened, QStringList{QStringLiteral("https://ar.wikipedia.org/")});
        w->lstStories->setCurrentRow(0);
        grab(w, QStringLiteral("frmStories-en.png"));
        w->close();
        QApplication::processEvents();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("stories-window"));
    // without the database: the page says no stories are installed, and nothing opens by itself
    host.opened.clear();
    frmStories *w = frmStories::Open(host, QSqlDatabase());
    EXPECT_EQ(w->lstStories->count(), 1); // the encyclopedia
    EXPECT_TRUE(w->webStory->toPlainText().contains(QStringLiteral("No stories are installed")));
    EXPECT_TRUE(host.opened.isEmpty());
    w->close();
}

// ---- web view and miracle pages ------------------------------------------------------------------

TEST_F(MediaWindows, TheMiraclePagesKeepTheirHistoryAndTheWebViewItsPlace)
{
    for (int i = 0; i < 6; ++i)
        Fixture::Write(Platform::Paths::programFolder() + QString::fromLatin1(frmMiracle::Pages()[i]),
                       QStringLiteral("<html><body><h2>Page %1 صفحة</h2></body></html>").arg(i).toUtf8());
    language(true);
    frmMiracle *m = frmMiracle::Open(host);
    EXPECT_TRUE(m->opChoice[0]->isChecked());
    EXPECT_TRUE(m->webMiracle->toPlainText().contains(QStringLiteral("Page 0")));
    m->cmdBack_Click(); // nothing earlier
    EXPECT_TRUE(m->webMiracle->toPlainText().contains(QStringLiteral("Page 0")));
    m->opChoice[1]->click();
    EXPECT_TRUE(m->webMiracle->toPlainText().contains(QStringLiteral("Page 1")));
    m->cmdBack->click();
    EXPECT_TRUE(m->webMiracle->toPlainText().contains(QStringLiteral("Page 0")));
    m->cmdNext->click();
    EXPECT_TRUE(m->webMiracle->toPlainText().contains(QStringLiteral("Page 1")));
    m->cmdNext->click(); // nothing later
    EXPECT_TRUE(m->webMiracle->toPlainText().contains(QStringLiteral("Page 1")));
    grab(m, QStringLiteral("frmMiracle-ar.png"));
    language(false);
    grab(m, QStringLiteral("frmMiracle-en.png"));
    m->close();

    const QString first = programFile(QStringLiteral("first.html"));
    const QString second = programFile(QStringLiteral("second.html"));
    Fixture::Write(first, "<html><body><p>First page</p><a href=\"https://example.org/x\">out</a></body></html>");
    Fixture::Write(second, "<html><body><p>Second page</p></body></html>");
    frmWeb *w = frmWeb::Navigate(outside, first);
    ASSERT_NE(w, nullptr);
    const QRect place = w->geometry();
    EXPECT_TRUE(w->web->toPlainText().contains(QStringLiteral("First page")));
    EXPECT_EQ(frmWeb::Navigate(outside, second), w); // the same window, its page replaced
    EXPECT_TRUE(w->web->toPlainText().contains(QStringLiteral("Second page")));
    EXPECT_EQ(w->geometry().size(), place.size());
    EXPECT_TRUE(w->windowFlags() & Qt::Tool);
    frmWeb::Navigate(outside, QStringLiteral("https://example.org/message"));
    EXPECT_EQ(host.opened.value(0), QStringLiteral("https://example.org/message"));
    frmWeb::Navigate(outside, first);
    grab(w, QStringLiteral("frmWeb-en.png"));
    language(true);
    grab(w, QStringLiteral("frmWeb-ar.png"));
    // the help pages that come with the program
    const QString help = QDir(Platform::Paths::installedDataFolder()).filePath(QStringLiteral("help/Help-ar.htm"));
    ASSERT_TRUE(QFileInfo::exists(help));
    frmWeb::Navigate(outside, help);
    EXPECT_TRUE(w->web->toPlainText().contains(QStringLiteral("مواقيت الصلاة")));
    grab(w, QStringLiteral("frmWeb-help-ar.png"));
    language(false);
    frmWeb::Navigate(outside, QDir(Platform::Paths::installedDataFolder()).filePath(QStringLiteral("help/Help.htm")));
    EXPECT_TRUE(w->web->toPlainText().contains(QStringLiteral("prayer times")));
    grab(w, QStringLiteral("frmWeb-help-en.png"));
    w->close();
}

// ---- videos, space and the universe --------------------------------------------------------------

TEST_F(MediaWindows, TheMediaChooserOpensVideosAndNeverRunsAFlashProgram)
{
    QTemporaryDir content;
    Fixture::Write(content.filePath(QStringLiteral("Videos/001-01-1.rm")), "x");
    Fixture::Write(content.filePath(QStringLiteral("Flash/yarb.exe")), "MZ");
    host.folders[1] = content.path();
    host.folders[2] = content.path();
    frmVideo *w = frmVideo::Open(host);
    EXPECT_TRUE(host.boxes.isEmpty()); // the content is there
    w->catalogue =
        Media::ParseVideoCatalogue(QStringLiteral("[Flash]\nyarb.exe,يا رب\n[Videos]\n001-01-1 مكة المكرمة\n"));
    w->lstTitles->setCurrentRow(1);
    w->lstTitles->setCurrentRow(0);
    ASSERT_EQ(w->lstMedias->count(), 1);
    EXPECT_FALSE(w->lblNotInstalled->isVisible());
    // a flash presentation is not offered; a double click on it says why
    EXPECT_FALSE(w->cmdPlayVideo->isEnabled());
    w->cmdPlayVideo_Click();
    ASSERT_EQ(host.boxes.size(), 1);
    EXPECT_TRUE(host.boxes[0].contains(QStringLiteral("cannot run here")));
    EXPECT_TRUE(host.opened.isEmpty());
    w->lstTitles->setCurrentRow(2);
    ASSERT_EQ(w->lstMedias->count(), 1);
    w->cmdPlayVideo->click();
    ASSERT_EQ(host.opened.size(), 1);
    EXPECT_EQ(QUrl(host.opened[0]).toLocalFile(), content.filePath(QStringLiteral("Videos/001-01-1.rm")));
    w->lstTitles->setCurrentRow(5); // a category without videos: its place says so, and Show is off
    EXPECT_EQ(w->lstMedias->count(), 0);
    EXPECT_FALSE(w->lstMedias->isVisible());
    EXPECT_TRUE(w->lblNotInstalled->isVisible());
    EXPECT_EQ(w->lblNotInstalled->text(), Common::WithFolderLink(Media::NothingListedText(5, w->folders(), false)));
    EXPECT_TRUE(w->lblNotInstalled->text().contains(QStringLiteral("001-04-1.rm")));
    EXPECT_FALSE(w->cmdPlayVideo->isEnabled());
    EXPECT_TRUE(w->mediaPath.isEmpty());
    grab(w, QStringLiteral("frmVideo-en.png"));

    w->cmdUniverse->click();
    frmUniverse *u = nullptr;
    for (QWidget *t : QApplication::topLevelWidgets())
        if (auto *f = qobject_cast<frmUniverse *>(t))
            u = f;
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->show.position, 1);
    EXPECT_TRUE(u->Timer1->isEnabled());
    u->cmdPrev_Click();
    EXPECT_EQ(u->show.position, 10);
    EXPECT_EQ(u->lblDesc->text(), QStringLiteral("14 Billion Light Years"));
    EXPECT_FALSE(u->Timer1->isEnabled());
    u->cmdAuto_Click();
    EXPECT_TRUE(u->Timer1->isEnabled());
    u->cmdNext_Click();
    EXPECT_EQ(u->show.position, 1);
    grab(u, QStringLiteral("frmUniverse-en.png"));
    frmWait *space = frmWait::Open();
    EXPECT_FALSE(space->lblWait->isVisible());
    grab(space, QStringLiteral("frmWait-en.png"));

    language(true);
    grab(w, QStringLiteral("frmVideo-ar.png"));
    u->cmdPrev_Click();
    EXPECT_EQ(u->lblDesc->text(), QStringLiteral("14 مليار سنة ضوئية"));
    grab(u, QStringLiteral("frmUniverse-ar.png"));
    grab(space, QStringLiteral("frmWait-ar.png"));
    space->close();
    u->close();
    w->close();
    QApplication::processEvents();

    // without the content the window says so under the titles, asks for no disc and offers no Show
    language(false);
    host.folders[1].clear();
    host.folders[2].clear();
    host.boxes.clear();
    frmVideo *again = frmVideo::Open(host);
    EXPECT_TRUE(host.boxes.isEmpty());
    // no list without an item: each category says what is missing and where it goes
    for (int category = 0; category < again->lstTitles->count(); ++category) {
        again->lstTitles->setCurrentRow(category);
        EXPECT_EQ(again->lstMedias->count(), 0);
        EXPECT_FALSE(again->lstMedias->isVisible());
        EXPECT_TRUE(again->lblNotInstalled->isVisible());
        EXPECT_EQ(again->lblNotInstalled->text(),
                  Common::WithFolderLink(Media::NothingListedText(category, again->folders(), false)));
        EXPECT_FALSE(again->lblNotInstalled->text().contains(QStringLiteral("titles only")));
        EXPECT_FALSE(again->cmdPlayVideo->isEnabled());
    }
    EXPECT_TRUE(again->isVisible());
    again->close();
}

// ---- tips ----------------------------------------------------------------------------------------

TEST_F(MediaWindows, TheTipsPictureBlinksOnlyWhileTheWindowIsSeen)
{
    auto *w = new frmTips(host);
    w->setAttribute(Qt::WA_DeleteOnClose);
    EXPECT_TRUE(w->Timer2->isEnabled());
    EXPECT_TRUE(w->Timer2->isHeld()) << "not shown yet";
    w->show();
    EXPECT_FALSE(w->Timer2->isHeld());
    w->showMinimized();
    QApplication::processEvents();
    EXPECT_TRUE(w->Timer2->isHeld()) << "minimised";
    w->showNormal();
    QApplication::processEvents();
    EXPECT_FALSE(w->Timer2->isHeld());
    w->hide();
    EXPECT_TRUE(w->Timer2->isHeld()) << "hidden";
    w->close();
}

// Without a tray a tip about the tray's icon points at nothing: a whole round of Next in each
// language meets none, and with a tray the round meets it.
TEST_F(MediaWindows, TipsAboutTheTrayIconOnlyWhereATrayShowsIt)
{
    for (const bool tray : {true, false})
        for (const bool arabic : {false, true}) {
            SCOPED_TRACE(std::string(tray ? "tray" : "no tray") + (arabic ? " arabic" : " english"));
            language(arabic);
            host.tray = tray;
            auto *w = new frmTips(host);
            w->setAttribute(Qt::WA_DeleteOnClose);
            w->Form_Load(0.0, 0.0);
            bool metTrayTip = false;
            for (int i = 0; i < 14; ++i) {
                metTrayTip = metTrayTip || Common::PointsAtTray(w->txtTIP->toPlainText());
                w->cmdNext_Click();
            }
            EXPECT_EQ(metTrayTip, tray);
            w->close();
        }
    host.tray = true;
    language(false);
}

TEST_F(MediaWindows, TipsStepInTheInterfaceLanguageAndSwitchToEnglish)
{
    language(true);
    auto *w = new frmTips(host);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->Form_Load(0.0, 12.0 / 13);
    EXPECT_EQ(w->txtTIP->toPlainText(), Media::ArabicTips()[0]);
    EXPECT_EQ(w->cmdNext->text(), QStringLiteral("التالي"));
    grab(w, QStringLiteral("frmTips-ar.png"));
    // the interface switched to English elsewhere: Next shows the first English tip
    language(false);
    w->cmdNext_Click();
    EXPECT_EQ(w->txtTIP->toPlainText(), Media::EnglishTips()[0]);
    w->cmdPrev_Click();
    EXPECT_EQ(w->txtTIP->toPlainText(), Media::EnglishTips()[12]);
    // moving over the picture stops the blinking with the picture shown
    EXPECT_TRUE(w->Timer2->isEnabled());
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w->Image4, &move);
    EXPECT_FALSE(w->Timer2->isEnabled());
    EXPECT_TRUE(w->Image5->isVisible());
    w->cmdAbout_Click();
    EXPECT_EQ(host.openedWindows.value(0), QStringLiteral("frmAbout"));
    w->cmdArabic_Click();
    frmArabicSetup *guide = nullptr;
    for (QWidget *t : QApplication::topLevelWidgets())
        if (auto *g = qobject_cast<frmArabicSetup *>(t); g && g->isVisible())
            guide = g;
    ASSERT_NE(guide, nullptr);
    grab(guide, QStringLiteral("frmArabicSetup.png"));
    guide->close();
    auto *english = new frmTips(host);
    english->setAttribute(Qt::WA_DeleteOnClose);
    english->Form_Load(0.5, 0.0);
    EXPECT_EQ(english->txtTIP->toPlainText(), Media::EnglishTips()[7]);
    grab(english, QStringLiteral("frmTips-en.png"));
    english->close();
    language(true);
    w->cmdEnglish_Click();
    EXPECT_TRUE(host.english);
    EXPECT_FALSE(host.arabicUi);
}

} // namespace
