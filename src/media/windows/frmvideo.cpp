/*
 * Lets the user choose a video by category and hands its file to the desktop, and opens two drawn
 * windows: a still picture of space and a slideshow of the universe. In the chooser, loading
 * builds the catalogue, choosing a category fills the items, and choosing an item sets mediaPath,
 * which decides whether Show is enabled and what it opens. ShowNote() covers or shortens the item
 * list when content is missing. The slideshow keeps its place in one position, moved by a timer or
 * the buttons, and each picture is computed from that number. Both drawings use fixed seeds, so
 * they come out the same at every repaint.
 */
#include "media/windows/frmvideo.h"

#include "core/helpers/folderlink.h"
#include "core/helpers/notinstalled.h"
#include "core/runstep.h"
#include "core/uistate.h"
#include "core/windows/controls.h"
#include "core/windows/formhelpers.h"
#include "core/windows/language.h"
#include "core/windows/windowregistry.h"
#include "media/mediahost.h"
#include "platform/system/paths.h"
#include "platform/system/timerhub.h"

#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QRandomGenerator>
#include <QUrl>

#include <cmath>
#include <utility>

namespace {

// The captions over the pictures of space: centred, broken into lines, read from the right.
Common::ControlLook spaceCaption(const QString &style)
{
    return {.style = style, .align = Qt::AlignCenter, .rightToLeft = true, .wordWrap = true};
}

// The seed fixes the whole field: the same seed, count and size give the same stars, so a repaint
// does not make them jump. Brightness runs from 120 to 255, with blue 20 higher but capped, so 240
// gives a blue of 255. About 6 stars in 100 are drawn at twice the radius.
void stars(QPainter &p, const QSize &size, int count, quint32 seed)
{
    QRandomGenerator r(seed);
    for (int i = 0; i < count; ++i) {
        const double x = r.bounded(size.width()), y = r.bounded(size.height());
        const int b = 120 + int(r.bounded(136));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(b, b, qMin(255, b + 20)));
        const double s = r.bounded(100) < 6 ? 2.2 : 1.1;
        p.drawEllipse(QPointF(x, y), s, s);
    }
}
} // namespace

// ---- the chooser --------------------------------------------------------------------------------

frmVideo *frmVideo::instance() { return Common::windows().find<frmVideo>(); }

// Only a new window runs Form_Load(), and it does so after being shown. Calling this again while
// the window is open brings it forward with its category, choice and catalogue as they were.
frmVideo *frmVideo::Open(Media::MediaHost &host)
{
    frmVideo *w = Common::windows().find<frmVideo>();
    if (!w) {
        w = new frmVideo(host);
        Common::windows().keep(w);
        w->setAttribute(Qt::WA_DeleteOnClose);
        // The handler captures nothing, because it runs while the window is being destroyed and
        // must not touch it.
        QObject::connect(w, &QObject::destroyed, [] { Common::RestartHideTimer(); });
        Common::ShowForm(w);
        w->Form_Load();
        return w;
    }
    Common::ShowForm(w);
    return w;
}

frmVideo::frmVideo(Media::MediaHost &host, QWidget *parent)
    : SkinnedWindow(QStringLiteral("frmVideo"), QStringLiteral("Videos"), 470, 330, parent), host_(host)
{
    fCaption->setText(QStringLiteral("مرئيات"));
    fCaption->setProperty("Tag", QStringLiteral("Video"));
    // Gives the list its rows before any folder is looked at. Form_Load() replaces the whole
    // catalogue later but leaves these rows, and the row number is what selects a category in
    // ItemsOf().
    catalogue.lstTitles = Media::VideoCategories();
    label(this, QStringLiteral("lblTitles"), QRect(262, 28, 200, 16), QStringLiteral("الاقسام"),
          QStringLiteral("Categories"));
    lstTitles = new QListWidget(this);
    lstTitles->setObjectName(QStringLiteral("lstTitles"));
    lstTitles->setGeometry(262, 46, 200, 240);
    lstTitles->addItems(catalogue.lstTitles);
    label(this, QStringLiteral("lblMedias"), QRect(8, 28, 248, 16), QStringLiteral("العروض"), QStringLiteral("Items"));
    lstMedias = new QListWidget(this);
    lstMedias->setObjectName(QStringLiteral("lstMedias"));
    lstMedias->setGeometry(8, 46, 248, 240);
    for (QListWidget *l : {lstTitles, lstMedias})
        Common::SetRightToLeft(l, true);
    // below the items when no video is installed
    lblNotInstalled =
        label(this, QStringLiteral("lblNotInstalled"), QRect(8, 222, 248, 64),
              Common::WithFolderLink(Common::NotInstalledText(Common::Missing::Videos, true)),
              Common::WithFolderLink(Common::NotInstalledText(Common::Missing::Videos, false)), Qt::AlignCenter);
    lblNotInstalled->setWordWrap(true);
    // the folder the notice names opens with a click
    lblNotInstalled->setTextFormat(Qt::RichText);
    // The label does not open links by itself; it reports the click, and the handler passes the
    // address on.
    connect(lblNotInstalled, &QLabel::linkActivated, this,
            [](const QString &link) { Common::OpenFolderLink(QUrl(link)); });
    lblNotInstalled->setStyleSheet(QStringLiteral("QLabel{background:#FEF4EB;color:#006400;border:1px solid #B59B4C}"));
    lblNotInstalled->hide();
    cmdSpace = button(this, QStringLiteral("cmdSpace"), QRect(318, 294, 100, 26), QStringLiteral("الفضاء"),
                      QStringLiteral("Space"));
    cmdPlayVideo = button(this, QStringLiteral("cmdPlayVideo"), QRect(185, 294, 100, 26), QStringLiteral("اعرض"),
                          QStringLiteral("Show"));
    cmdUniverse = button(this, QStringLiteral("cmdUniverse"), QRect(52, 294, 100, 26), QStringLiteral("الكون"),
                         QStringLiteral("Universe"));
    connect(lstTitles, &QListWidget::currentRowChanged, this, [this] { lstTitles_Click(); });
    connect(lstMedias, &QListWidget::currentRowChanged, this, [this] { lstMedias_Click(); });
    // The item's path is worked out again before playing, so the double-clicked row is the one
    // that opens. This calls the handler directly and so gets there even when Show is disabled,
    // which is why cmdPlayVideo_Click() makes its own checks.
    connect(lstMedias, &QListWidget::itemDoubleClicked, this, [this] {
        lstMedias_Click();
        cmdPlayVideo_Click();
    });
    connect(cmdPlayVideo, &QPushButton::clicked, this, [this] { cmdPlayVideo_Click(); });
    connect(cmdSpace, &QPushButton::clicked, this, [this] { cmdSpace_Click(); });
    connect(cmdUniverse, &QPushButton::clicked, this, [this] { cmdUniverse_Click(); });
    Common::InstallLanguageSwitch(this);
}

// Read afresh at each call, so a folder that Form_Load() has just redirected is seen at once.
// Index 1 is the root that holds Videos and index 2 the root that holds Flash; the program folder
// comes last.
Media::MediaFolders frmVideo::folders() const
{
    Media::MediaHost &host = host_;
    return {host.contentFolder(1), host.contentFolder(2), Platform::Paths::programFolder()};
}

void frmVideo::Form_Load()
{
    Media::MediaHost &host = host_;
    if (!host_.arabic()) {
        cmdSpace->raise();
        cmdPlayVideo->raise();
        cmdUniverse->raise();
    }
    // content put in the program folder counts where the chosen locations hold none
    const QString program = Platform::Paths::programFolder();
    // An empty root is turned down first, so that an unset location never counts as holding the
    // content.
    const auto holds = [](const QString &root, const QString &sub) {
        return !root.isEmpty() && QFileInfo(Platform::Paths::caseBlind(root, sub)).isDir();
    };
    // Each kind is decided by itself. If location 1 has no Videos folder but the program folder
    // has one, location 1 becomes the program folder, while location 2 stays as it is unless the
    // same is true of Flash. When neither place has the folder, the setting is left alone.
    for (const auto &[index, sub] : {std::pair{1, QStringLiteral("Videos")}, std::pair{2, QStringLiteral("Flash")}})
        if (!holds(host.contentFolder(index), sub) && holds(program, sub))
            host.setContentFolder(index, program);
    // the catalogue as it stands at this opening, with the files no row names yet
    const Media::MediaFolders f = folders();
    // Must follow the redirection above, since the search for further files uses the folders as
    // they now stand. Starting from the built-in list each time keeps files found earlier from
    // being added twice.
    catalogue = Media::BuiltInVideos();
    Media::AddFoundMedia(catalogue, f);
    // Stops at the first listed video that exists on disk: one file is enough for ShowNote() to
    // leave out the notice under the titles.
    videosThere_ = false;
    for (int i = 0; i < catalogue.lstVideos.size() && !videosThere_; ++i)
        videosThere_ = QFileInfo(Media::MediaPath(catalogue, {QString(), i}, i, f)).isFile();
    // Setting the current row signals only when the row changes. If row 0 is already current, the
    // handler has to be called by hand, or the items would not be filled from the new catalogue.
    if (lstTitles->currentRow() == 0)
        lstTitles_Click();
    else
        lstTitles->setCurrentRow(0);
    Common::ApplyUserFonts(this, true);
}

void frmVideo::lstTitles_Click()
{
    const int p = lstTitles->currentRow();
    // Keeps lstMedias_Click() from running on a list that is being emptied and refilled, when its
    // current row can change under it.
    QSignalBlocker b(lstMedias);
    lstMedias->clear();
    for (const Media::MediaItem &m : Media::ItemsOf(catalogue, p)) {
        auto *item = new QListWidgetItem(m.title, lstMedias);
        // The catalogue value travels with the row, and lstMedias_Click() reads it back to rebuild
        // the item.
        item->setData(Qt::UserRole, m.value);
    }
    // Signals must be on again before the first row is chosen. The direct call that follows makes
    // sure the path is set whether or not the selection signalled; running it twice gives the same
    // result.
    b.unblock();
    if (lstMedias->count() > 0) {
        lstMedias->setCurrentRow(0);
        lstMedias_Click();
    } else {
        // nothing to choose: no earlier choice stays behind Show
        mediaPath.clear();
        cmdPlayVideo->setEnabled(false);
    }
    // Comes last because the notice depends on how many items the list now holds.
    ShowNote();
}

// Has three outcomes: an empty list is replaced by the notice, a list of titles without files is
// shortened with the notice below it, and otherwise the list has its full height and no notice.
void frmVideo::ShowNote()
{
    const int p = lstTitles->currentRow();
    const bool empty = lstMedias->count() == 0;
    // an empty list says what is missing and where it goes, in its place; a list of video titles
    // whose files are missing says so under them
    const bool titlesOnly = !empty && p >= 2 && !videosThere_;
    lstMedias->setVisible(!empty);
    // The heights fit together: the list starts at 46, so 170 ends it at 216; the notice runs from
    // 222 for 64 pixels and ends at 286, just where the full 240 would. Only the height is
    // changed, because x and width may differ with the language's layout.
    lstMedias->resize(lstMedias->width(), titlesOnly ? 170 : 240);
    if (empty) {
        const Media::MediaFolders f = folders();
        Common::SetCaptionByLanguage(lblNotInstalled, Common::WithFolderLink(Media::NothingListedText(p, f, true)),
                                     Common::WithFolderLink(Media::NothingListedText(p, f, false)));
        // where the list stands in either language's layout
        lblNotInstalled->setGeometry(lstMedias->x(), 46, lstMedias->width(), 240);
    } else if (titlesOnly) {
        // The text has to be set again, since the same label may still carry the notice of an
        // empty category chosen before.
        Common::SetCaptionByLanguage(lblNotInstalled,
                                     Common::WithFolderLink(Common::NotInstalledText(Common::Missing::Videos, true)),
                                     Common::WithFolderLink(Common::NotInstalledText(Common::Missing::Videos, false)));
        lblNotInstalled->setGeometry(lstMedias->x(), 222, lstMedias->width(), 64);
    }
    lblNotInstalled->setVisible(empty || titlesOnly);
}

void frmVideo::lstMedias_Click()
{
    // Show is offered only for a video that is there and can play here
    QListWidgetItem *item = lstMedias->currentItem();
    // With no current item the path stays as it was; lstTitles_Click() clears it when a category
    // turns out empty.
    if (item) {
        const Media::MediaItem m{item->text(), item->data(Qt::UserRole).toInt()};
        mediaPath = Media::MediaPath(catalogue, m, lstMedias->currentRow(), folders());
    }
    cmdPlayVideo->setEnabled(playable());
}

// The one test behind the Show button: a path has been worked out, it names a regular file, and it
// is not a Flash program.
bool frmVideo::playable() const
{
    return !mediaPath.isEmpty() && QFileInfo(mediaPath).isFile() && !Media::IsFlashProgram(mediaPath);
}

// Repeats the tests of playable() one by one, because each failure is answered differently: no
// path and no file end quietly, while a Flash program gets a message. As Show is disabled for
// Flash, that message is reached by a double click on the item.
void frmVideo::cmdPlayVideo_Click()
{
    if (mediaPath.isEmpty())
        return;
    if (Media::IsFlashProgram(mediaPath)) {
        // the presentations are Windows programs; nothing is run here
        host_.box(host_.arabic() ? QStringLiteral("عروض الفلاش برامج لنظام ويندوز ولا يمكن تشغيلها هنا")
                                 : QStringLiteral("Flash presentations are Windows programs and cannot run here"),
                  0, QStringLiteral("Videos"));
        return;
    }
    if (!QFileInfo(mediaPath).isFile())
        return; // nothing to hand to the viewer
    // The viewer is given a file URL and not a bare path, so spaces and non-Latin letters in the
    // name are handled by QUrl.
    host_.openUrl(QUrl::fromLocalFile(mediaPath).toString());
}

void frmVideo::cmdSpace_Click() { frmWait::Open(); }
void frmVideo::cmdUniverse_Click() { frmUniverse::Open(host_); }

// ---- the Space picture --------------------------------------------------------------------------

frmWait *frmWait::Open()
{
    frmWait *w = Common::windows().find<frmWait>();
    if (!w) {
        w = new frmWait;
        Common::windows().keep(w);
        w->setAttribute(Qt::WA_DeleteOnClose);
        // Fonts are applied once, when the window is made; opening it again only shows it.
        Common::ApplyUserFonts(w, true);
    }
    Common::ShowForm(w);
    return w;
}

frmWait::frmWait(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmWait"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(QStringLiteral("Space"));
    setProperty("Tag", QStringLiteral("Arabic"));
    setFixedSize(615, 410); // 9225 x 6150 twips
    Label1 = Common::MakeLabel(
        this, "Label1", QRect(30, 40, 555, 110),
        QStringLiteral(" وَلَوْ فَتَحْنَا عَلَيْهِم بَاباً مِّنَ السَّمَاءِ فَظَلُّواْ فِيهِ يَعْرُجُونَ * لَقَالُواْ إِنَّمَا "
                       "سُكِّرَتْ أَبْصَارُنَا بَلْ نَحْنُ قَوْمٌ مَّسْحُورُونَ "),
        QStringLiteral("And even if We opened unto them a Gate of Heaven and they kept mounting through it, They "
                       "would say: Our sight is wrong nay but we are folk bewitched"),
        spaceCaption(QStringLiteral("color:#F4E7B0;font-family:Amiri;font-size:17pt")));
    Label3 = Common::MakeLabel(this, "Label3", QRect(230, 152, 155, 24), QStringLiteral("الحجر 15"),
                               QStringLiteral("Hijr 15"), spaceCaption(QStringLiteral("color:#C8C8C8;font-size:10pt")));
    Label4 = Common::MakeLabel(this, "Label4", QRect(180, 190, 255, 4), QString(), QString(),
                               spaceCaption(QStringLiteral("background:#C02020")));
    Label2 = Common::MakeLabel(this, "Label2", QRect(30, 290, 555, 50),
                               QStringLiteral("سبحان الله ، رغم ظهور الشمس ، الا ان الفضاء ظلام دامس"),
                               QStringLiteral("Inspite of sunshine, but space is total darkness"),
                               spaceCaption(QStringLiteral("color:#FFFFFF;font-size:13pt;font-weight:bold")));
    lblWait = Common::MakeLabel(this, "lblWait", QRect(180, 352, 255, 30),
                                QStringLiteral("Wait, Extracting Files  ... !"), QStringLiteral("Wait ... !"),
                                spaceCaption(QStringLiteral("color:#FFD040;font-size:12pt;font-weight:bold")));
    lblWait->hide();
    Timer1 = new Platform::HubTimer(QStringLiteral("frmWait.Timer1"), this);
    Timer1->setInterval(500);
    Timer1->onTick = [this] { Timer1_Timer(); };
    Common::InstallLanguageSwitch(this);
}

void frmWait::Timer1_Timer() { lblWait->setVisible(!lblWait->isVisible()); }

void frmWait::paintEvent(QPaintEvent *)
{
    // Painted from back to front: the dark fill wipes the old contents, the stars go on it, and
    // the sun covers the stars near the corner. The seed of 15 keeps the stars in place between
    // repaints.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor(0x02, 0x03, 0x0A));
    stars(p, size(), 420, 15);
    // the sun at the edge, bright, and the dark around it
    QRadialGradient sun(QPointF(width() - 40, height() - 30), 120);
    // The glow fades to full transparency at its radius, so the disc has no visible rim. In this
    // window of 615 by 410 its centre is at 575, 380 with a radius of 120, so the right and bottom
    // edges cut it off.
    sun.setColorAt(0, QColor(255, 250, 220));
    sun.setColorAt(0.25, QColor(255, 200, 80, 220));
    sun.setColorAt(1, QColor(0, 0, 0, 0));
    p.setBrush(sun);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(width() - 40, height() - 30), 120, 120);
}

// ---- the slideshow ------------------------------------------------------------------------------

QImage UniverseImage(int position, const QSize &size)
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(QColor(0x01, 0x02, 0x08));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(size.width() / 2.0, size.height() / 2.0);
    // The position is also the seed, so going back shows the same sky again. The count grows with
    // it: 240 stars at position 1 and 600 at position 5.
    stars(p, size, 150 + position * 90, quint32(position));
    // The nearest view is the solar system and returns early, so none of the galaxy drawing below
    // applies to it.
    if (position <= 1) {
        p.setBrush(QColor(255, 220, 120));
        p.setPen(Qt::NoPen);
        p.drawEllipse(c, 18, 18);
        const QColor planets[] = {{170, 160, 150}, {230, 200, 140}, {80, 140, 230},  {210, 110, 70},
                                  {220, 180, 130}, {230, 210, 160}, {150, 210, 230}, {90, 120, 230}};
        for (int i = 0; i < 8; ++i) {
            // Orbits are 32 pixels apart, from 40 to 264, and flattened to 0.62 of their width, so
            // the outermost reaches about 164 up and down and fits a picture 569 high.
            const double r = 40 + i * 32;
            p.setPen(QPen(QColor(120, 120, 150, 140), 1));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(c, r, r * 0.62);
            // Each planet is moved 0.7 radians on from the one before, so they do not stand in a
            // row. Its height uses the same 0.62 as the orbit, which keeps it on the line. For i =
            // 2 the orbit is 104, the angle 1.8 and the planet's radius 5.
            const double a = 0.7 * i + 0.4;
            p.setPen(Qt::NoPen);
            p.setBrush(planets[i]);
            p.drawEllipse(QPointF(c.x() + r * std::cos(a), c.y() + r * 0.62 * std::sin(a)), 3 + (i % 4), 3 + (i % 4));
        }
        return img;
    }
    // farther out: the stars crowd into a galaxy, then galaxies into clusters and filaments
    QRandomGenerator r(quint32(1000 + position));
    // Positions 2 to 5 have a single galaxy; from 6 on the number rises by 30 a step, so 6 gives
    // 30 and 8 gives 90.
    const int galaxies = position < 6 ? 1 : (position - 5) * 30;
    for (int g = 0; g < galaxies; ++g) {
        const QPointF at = galaxies == 1 ? c : QPointF(r.bounded(size.width()), r.bounded(size.height()));
        // The single galaxy is centred and grows by 60 a step, from 120 at position 2 to 300 at
        // position 5. The many shrink with distance: at position 6 the radius lies between 8 and
        // 26, at position 9 between 8 and 20.
        const double radius = galaxies == 1 ? 60.0 * position : 8 + r.bounded(18.0) * 6 / position;
        QRadialGradient glow(at, radius);
        glow.setColorAt(0, QColor(255, 240, 210, 230));
        glow.setColorAt(0.3, QColor(170, 150, 230, 120));
        glow.setColorAt(1, QColor(0, 0, 0, 0));
        p.setBrush(glow);
        p.setPen(Qt::NoPen);
        p.save();
        p.translate(at);
        p.rotate(r.bounded(180));
        p.drawEllipse(QPointF(0, 0), radius, radius * 0.45);
        p.restore();
    }
    return img;
}

frmUniverse *frmUniverse::Open(Media::MediaHost &host)
{
    frmUniverse *w = Common::windows().find<frmUniverse>();
    if (!w) {
        w = new frmUniverse(host);
        Common::windows().keep(w);
        w->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(w, &QObject::destroyed, [] { Common::RestartHideTimer(); });
        // Loaded before it is shown, so the window opens with its first picture already drawn. An
        // open window keeps its place in the show.
        w->Form_Load();
    }
    Common::ShowForm(w);
    return w;
}

frmUniverse::frmUniverse(Media::MediaHost &host, QWidget *parent) : QWidget(parent), host_(host)
{
    setObjectName(QStringLiteral("frmUniverse"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Universe"));
    setProperty("Tag", QStringLiteral("Arabic"));
    setFixedSize(769, 595); // 11535 x 8925 twips
    imgPicture = new QLabel(this);
    imgPicture->setObjectName(QStringLiteral("imgPicture"));
    imgPicture->setGeometry(0, 0, 769, 569);
    imgPicture->setScaledContents(true);
    imgPicture->setToolTip(QStringLiteral(" "));
    lblTop = Common::MakeLabel(
        this, "lblTop", QRect(20, 8, 729, 40),
        QStringLiteral("وسع كرسيه السموات والارض ،ليس كمثله شيء ، سبحن الله عما يصفون"),
        QStringLiteral("His throne includeth the heavens and the earth"),
        spaceCaption(QStringLiteral("color:#F4E7B0;font-family:Amiri;font-size:16pt;background:transparent")));
    // Starts without text in either language; ShowPicture() writes the caption of each picture
    // here.
    lblDesc = Common::MakeLabel(
        this, "lblDesc", QRect(234, 470, 300, 30), QString(), QString(),
        spaceCaption(QStringLiteral("color:#FFFFFF;font-size:14pt;font-weight:bold;background:rgba(0,0,0,120)")));
    lblBottom = Common::MakeLabel(
        this, "lblBottom", QRect(20, 506, 729, 52),
        QStringLiteral("ما تم مشاهدته بتلسكوب هابل من الكون بحاجة الى 14 مليار سنة  لاجتيازه بسرعة تساوي سرعة الضوء"),
        QStringLiteral("What Have Been Seen From Universe Using Telescope Needs 14 Billion Years Traveling in Light "
                       "Speed To Pass it"),
        spaceCaption(QStringLiteral("color:#E0E0E0;font-size:11pt;background:transparent")));
    // the buttons along the bottom, under the picture
    const auto under = [](int x) { return QRect(x, 569, 90, 24); };
    // Next stands on the left and Prev on the right, following the Arabic reading direction, with
    // Auto between them.
    cmdPrev = Common::MakeButton(this, "cmdPrev", under(479), QStringLiteral("السابق"), QStringLiteral("Prev"));
    cmdAuto = Common::MakeButton(this, "cmdAuto", under(339), QStringLiteral("تلقائي"), QStringLiteral("Auto"));
    cmdNext = Common::MakeButton(this, "cmdNext", under(199), QStringLiteral("التالي"), QStringLiteral("Next"));
    connect(cmdPrev, &QPushButton::clicked, this, [this] { cmdPrev_Click(); });
    connect(cmdAuto, &QPushButton::clicked, this, [this] { cmdAuto_Click(); });
    connect(cmdNext, &QPushButton::clicked, this, [this] { cmdNext_Click(); });
    Timer1 = new Platform::HubTimer(QStringLiteral("frmUniverse.Timer1"), this);
    Timer1->setInterval(2000);
    Timer1->onTick = [this] { Timer1_Timer(); };
    Timer1->setEnabled(true);
    Common::InstallLanguageSwitch(this);
}

// Here show is the slideshow's state, a member that hides QWidget::show(). Calling the tick by
// hand brings up the first picture at once instead of after the timer's 2 seconds.
void frmUniverse::Form_Load()
{
    show.position = 0;
    Timer1_Timer();
    Common::ApplyUserFonts(this, true);
}

void frmUniverse::Timer1_Timer()
{
    show.step();
    ShowPicture();
}

// A step by hand ends the automatic run, so the chosen picture stays until the user moves on or
// presses Auto.
void frmUniverse::cmdNext_Click()
{
    show.next();
    Timer1->setEnabled(false);
    ShowPicture();
}

void frmUniverse::cmdPrev_Click()
{
    show.prev();
    Timer1->setEnabled(false);
    ShowPicture();
}

// Draws nothing itself: the picture on screen stays until the next tick steps the show.
void frmUniverse::cmdAuto_Click()
{
    show.autoPlay();
    Timer1->setEnabled(true);
}

// Called after each change of position, by timer or button. The picture is computed at the label's
// own size, so the label's scaling has nothing to stretch. The language is asked each time, so a
// switch reaches this caption with the next picture at the latest.
void frmUniverse::ShowPicture()
{
    imgPicture->setPixmap(QPixmap::fromImage(UniverseImage(show.position, imgPicture->size())));
    const QString caption = show.caption(host_.arabic());
    lblDesc->setText(caption);
    lblDesc->setProperty("Tag", caption);
}
