/*
 * Lets the user read stories by subject and series: choosing a row in lstStories fills lstParts,
 * and choosing a part writes its pictures and an HTML page to disk, loads them into webStory and
 * then removes the picture files. The integer under Qt::UserRole steers each click, with -1 in the
 * story list marking the encyclopedia and negative values in the part list going to the host's
 * openUrl instead of the page. The lists are filled with their signals blocked, and row 0 is
 * chosen after unblocking, so one selection starts the next stage.
 */
#include "media/windows/frmstories.h"

#include "core/helpers/folderlink.h"
#include "core/helpers/notinstalled.h"
#include "core/log.h"
#include "core/runstep.h"
#include "core/uistate.h"
#include "core/windows/formhelpers.h"
#include "core/windows/language.h"
#include "core/windows/windowregistry.h"
#include "media/mediahost.h"
#include "platform/system/codepage.h"
#include "platform/system/paths.h"
#include "platform/windows/pictures.h"
#include "platform/system/savefile.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>

namespace {
const QString Cream = QStringLiteral("#FEF4EB");
} // namespace

frmStories *frmStories::instance() { return Common::windows().find<frmStories>(); }

// Reuses a registered window if there is one, in which case both arguments are ignored and the
// lists are not reloaded. Form_Load therefore runs once per window, before it is first shown.
frmStories *frmStories::Open(Media::MediaHost &host, QSqlDatabase stories)
{
    frmStories *w = Common::windows().find<frmStories>();
    if (!w) {
        w = new frmStories(host, stories);
        Common::windows().keep(w);
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->Form_Load();
        QObject::connect(w, &QObject::destroyed, [] { Common::RestartHideTimer(); });
    }
    Common::ShowForm(w);
    return w;
}

// The layout reparents inside to the group box, which then owns it. The Arabic caption is the
// starting title and the English one is kept in the Tag property.
QGroupBox *frmStories::framed(const QString &name, const QString &arabic, const QString &english, QWidget *inside)
{
    auto *g = new QGroupBox(arabic, this);
    g->setObjectName(name);
    g->setProperty("Tag", english);
    Common::SetRightToLeft(g, true);
    auto *l = new QVBoxLayout(g);
    l->setContentsMargins(4, 2, 4, 4);
    l->addWidget(inside);
    return g;
}

// Builds and connects the widgets but reads nothing from the database; the lists stay empty until
// Form_Load.
frmStories::frmStories(Media::MediaHost &host, QSqlDatabase stories, QWidget *parent)
    : QWidget(parent), db(stories), host_(host)
{
    setObjectName(QStringLiteral("frmStories"));
    setWindowFlag(Qt::Window);
    setWindowTitle(QStringLiteral("Stories"));
    setProperty("Tag", QStringLiteral("Arabic"));
    // At 15 twips to the pixel, 10530 / 15 = 702 and 8130 / 15 = 542.
    resize(702, 542); // 10530 x 8130 twips
    // One fixed file, rewritten for each page, so it holds no more than the last one written.
    page = Platform::Paths::inProgram(QStringLiteral("story.htm"));
    const QString boxStyle = QStringLiteral("background:%1").arg(Cream);
    txtDescription = new QLineEdit(this);
    txtDescription->setObjectName(QStringLiteral("txtDescription"));
    txtDescription->setReadOnly(true);
    txtAuther = new QLineEdit(this);
    txtAuther->setObjectName(QStringLiteral("txtAuther"));
    txtAuther->setReadOnly(true);
    lstStories = new QListWidget(this);
    lstStories->setObjectName(QStringLiteral("lstStories"));
    lstParts = new QListWidget(this);
    lstParts->setObjectName(QStringLiteral("lstParts"));
    for (QWidget *w : std::initializer_list<QWidget *>{txtDescription, txtAuther, lstStories, lstParts})
        w->setStyleSheet(boxStyle);
    webStory = new QTextBrowser(this);
    webStory->setObjectName(QStringLiteral("webStory"));
    // Without this the viewer would follow a link itself and replace the story; now a click only
    // raises anchorClicked.
    webStory->setOpenLinks(false);
    connect(webStory, &QTextBrowser::anchorClicked, this, [this](const QUrl &url) {
        // the folder a notice names opens in the file manager
        if (!Common::OpenFolderLink(url))
            host_.openUrl(url.toString());
    });

    auto *row = new QHBoxLayout(this);
    auto *side = new QVBoxLayout;
    side->addWidget(framed(QStringLiteral("fraDescription"), QStringLiteral("نبذة "), QStringLiteral("Description"),
                           txtDescription));
    side->addWidget(framed(QStringLiteral("fraAuther"), QStringLiteral("الكاتب"), QStringLiteral("Writer"), txtAuther));
    side->addWidget(
        framed(QStringLiteral("fraStories"), QStringLiteral("المواضيع"), QStringLiteral("Subjects"), lstStories), 3);
    side->addWidget(framed(QStringLiteral("fraParts"), QStringLiteral("السلسلة"), QStringLiteral("Series"), lstParts),
                    2);
    auto *sideBox = new QWidget(this);
    sideBox->setLayout(side);
    sideBox->setFixedWidth(210);
    side->setContentsMargins(0, 0, 0, 0);
    // designed in Arabic, right to left: the lists at the right, the page at the left
    row->addWidget(sideBox);
    row->addWidget(webStory, 1);
    setLayoutDirection(Qt::RightToLeft);

    // These also fire for keyboard moves and for setCurrentRow in code, and with row -1 when a
    // list loses its current item, so both handlers check for a null item first.
    connect(lstStories, &QListWidget::currentRowChanged, this, [this] { lstStories_Click(); });
    connect(lstParts, &QListWidget::currentRowChanged, this, [this] { lstParts_Click(); });
    // the encyclopedia's parts are pages of the browser: opened only when the user asks for one
    connect(lstParts, &QListWidget::itemClicked, this, &frmStories::OpenEncyclopediaPart);
    connect(lstParts, &QListWidget::itemActivated, this, &frmStories::OpenEncyclopediaPart);
    Common::InstallLanguageSwitch(this);
}

frmStories::~frmStories() = default;

void frmStories::Form_Load()
{
    Common::RunStep("frmStories", [this] {
        QSignalBlocker b(lstStories);
        lstStories->clear();
        // A closed database counts as an empty list and ends in the notice below.
        const QList<Media::StoryRow> stories = db.isOpen() ? db.stories() : QList<Media::StoryRow>();
        for (const Media::StoryRow &s : stories) {
            auto *item = new QListWidgetItem(s.name, lstStories);
            item->setData(Qt::UserRole, s.id);
        }
        auto *item = new QListWidgetItem(Media::EncyclopediaName(host_.arabic()), lstStories);
        // Added after the stories, so it is the last row, and it is there even when no story is.
        item->setData(Qt::UserRole, -1);
        // Must come before setCurrentRow, or row 0 would be chosen silently and lstStories_Click
        // would not fill the parts.
        b.unblock();
        if (stories.isEmpty()) {
            // nothing to read: the page says so, and the encyclopedia waits for the user's choice
            // (it opens in the browser)
            ShowNotInstalled();
        } else {
            lstStories->setCurrentRow(0);
        }
        Common::ApplyUserFonts(this, true);
    });
}

void frmStories::ShowNotInstalled()
{
    HeadPicture.clear();
    BackPicture.clear();
    PartPicture.clear();
    webStory->setHtml(Common::NotInstalledPage(Common::Missing::Stories, host_.arabic()));
}

void frmStories::lstStories_Click()
{
    QListWidgetItem *chosen = lstStories->currentItem();
    if (!chosen)
        return;
    // Clearing and refilling must not run lstParts_Click halfway. The encyclopedia and empty-story
    // branches return with the block still on, so no part gets chosen there.
    QSignalBlocker b(lstParts);
    lstParts->clear();
    const int id = chosen->data(Qt::UserRole).toInt();
    if (id == -1) {
        webStory->clear();
        const bool ar = host_.arabic();
        txtAuther->setText(Media::EncyclopediaHome());
        for (const Media::EncyclopediaEntry &e : Media::EncyclopediaParts(ar)) {
            auto *item = new QListWidgetItem(e.text, lstParts);
            // lstParts_Click ignores a negative value and OpenEncyclopediaPart accepts nothing
            // else, so the sign decides which handler acts.
            item->setData(Qt::UserRole, e.value);
        }
        txtDescription->setText(Media::EncyclopediaDescription(ar));
        // a part opens the browser: only when the user picks it
        return;
    }
    Media::StoryRow story;
    if (db.story(id, story)) {
        txtAuther->setText(story.author);
        txtDescription->setText(story.description);
    } else {
        txtAuther->clear();
        txtDescription->clear();
    }
    const QList<Media::PartRow> parts = db.parts(id);
    if (parts.isEmpty()) {
        // ShowPage attaches whatever these paths name, so the previous story's pictures must be
        // dropped first.
        HeadPicture.clear();
        BackPicture.clear();
        PartPicture.clear();
        Media::WritePage(page, Media::EmptyStoryPage());
        ShowPage(page);
        return;
    }
    for (const Media::PartRow &p : parts) {
        auto *item = new QListWidgetItem(p.title, lstParts);
        item->setData(Qt::UserRole, p.partId);
    }
    b.unblock();
    lstParts->setCurrentRow(0);
}

void frmStories::OpenEncyclopediaPart(QListWidgetItem *chosen)
{
    // A null item gives 0 and leaves at the next test, so chosen can be used without a check
    // further down.
    const int value = chosen ? chosen->data(Qt::UserRole).toInt() : 0;
    if (value >= 0 || openingPart_)
        return;
    openingPart_ = true; // a click that also activates opens one page
    QApplication::setOverrideCursor(Qt::WaitCursor);
    host_.openUrl(Media::EncyclopediaAddress(chosen->text(), value));
    QApplication::restoreOverrideCursor();
    // The zero timer fires once control is back in the event loop, so a second signal from the
    // same click still finds the flag set and is dropped.
    QTimer::singleShot(0, this, [this] { openingPart_ = false; });
}

// Returns the path of the saved file, or an empty string when the field holds no recognisable
// picture or the save fails. The OLE wrapper is tried first, then plain image bytes.
QString frmStories::SavePicture(const QByteArray &field, const QString &stem, int pageNumber)
{
    QByteArray image;
    QString name;
    if (!OleObject::ExtractOlePicture(field, image, name)) {
        // a picture kept as the bytes of an image file, as the program's own tables keep them
        QBuffer buffer;
        buffer.setData(field);
        buffer.open(QIODevice::ReadOnly);
        const QByteArray format = QImageReader::imageFormat(&buffer);
        if (field.isEmpty() || format.isEmpty())
            return {};
        image = field;
        // The format is detected from the bytes: "png" gives Image.PNG and "jpeg", cut to three
        // letters, gives Image.JPE.
        name = QStringLiteral("Image.") + QString::fromLatin1(format).left(3).toUpper();
    }
    const QString path = Media::PictureFile(Platform::Paths::programFolder(), stem, pageNumber, name);
    if (!Platform::saveWhole(path, image))
        return {};
    return path;
}

void frmStories::lstParts_Click()
{
    QListWidgetItem *chosen = lstParts->currentItem();
    QListWidgetItem *story = lstStories->currentItem();
    if (!chosen || !story)
        return;
    const int value = chosen->data(Qt::UserRole).toInt();
    if (value < 0)
        return; // an encyclopedia part opens only when clicked or activated

    // Built from the row positions in the two lists, not from the database ids.
    const int pageNumber = Media::PageNumber(lstStories->currentRow(), lstParts->currentRow());
    QFile::remove(page);
    const int storyId = story->data(Qt::UserRole).toInt();
    Media::StoryRow s;
    Media::PartRow p;
    db.story(storyId, s);
    db.part(storyId, value, p);
    // The pictures are saved before the page because PartPage needs their final paths, empty ones
    // included.
    HeadPicture = SavePicture(s.picture, QStringLiteral("sHead"), pageNumber);
    BackPicture = SavePicture(s.background, QStringLiteral("sBG"), pageNumber);
    PartPicture = SavePicture(p.picture, QStringLiteral("sPart"), pageNumber);
    QString error;
    if (!Media::WritePage(page, Media::PartPage(p.title, p.body, HeadPicture, BackPicture, PartPicture), &error)) {
        Platform::reportWriteFailure(page, error);
        // ShowPage normally leads to this cleanup, but it is not reached here, so the pictures
        // just saved are deleted now.
        Media::DeleteLeftPictures(Platform::Paths::programFolder());
        return;
    }
    ShowPage(page);
}

void frmStories::ShowPage(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return;
    // the pictures go into the page before it is read, so that they stay after their files go
    QTextDocument *doc = webStory->document();
    for (const QString &picture : {HeadPicture, BackPicture, PartPicture}) {
        const QImage image(picture);
        // An empty path or a file that does not decode is skipped; the others are registered under
        // the URL made from their path.
        if (!picture.isEmpty() && !image.isNull())
            doc->addResource(QTextDocument::ImageResource, QUrl(picture), image);
    }
    // the page is in the Arabic code page, as it declares
    webStory->setHtml(Media::ForViewer(Platform::fromAnsi(f.readAll())));
    // The count is not used: asking for it makes the document finish its layout, so the pictures
    // are taken up before the next call deletes their files.
    doc->pageCount();
    webStory_DocumentComplete();
}

void frmStories::webStory_DocumentComplete() { Media::DeleteLeftPictures(Platform::Paths::programFolder()); }
