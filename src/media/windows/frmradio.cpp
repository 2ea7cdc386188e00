/*
 * Runs the station window: a radio and a TV list, boxes to edit one station, and a player for its
 * stream. The stations object holds the lists, selections and edited texts; handlers change it
 * first and then redraw the widgets through showLists and showBoxes. Selecting a station opens its
 * stream without starting it, playing opens it with autoStart, and both go through openStream,
 * which checks the address. Edits, deletions and a downloaded list reach the disk through
 * SaveStations. Hiding the panel with the lists gives its room to the player, and a timer blinks
 * the picture that hands the address to an outside player.
 */
#include "media/windows/frmradio.h"

#include "core/helpers/folderlink.h"
#include "core/helpers/notinstalled.h"
#include "core/log.h"
#include "core/runstep.h"
#include "core/windows/formhelpers.h"
#include "core/windows/language.h"
#include "core/windows/windowregistry.h"
#include "media/mediahost.h"
#include "media/streamplayer.h"
#include "platform/system/paths.h"
#include "platform/system/savefile.h"
#include "platform/system/timerhub.h"
#include "platform/system/userstore.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMediaPlayer>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>
#include <QVideoWidget>

namespace {

// At 15 twips to a pixel: 5985 / 15 = 399 and 4800 / 15 = 320.
constexpr int W = 399, H = 320; // 5985 x 4800 twips

// Draws a small triangle, pointing down when expand is true and up when it is false; y grows
// downwards, so the tip at y 12 is the lower one.
QImage panelPicture(bool expand)
{
    QImage img(16, 16, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xF4, 0xE7, 0xB0));
    if (expand)
        p.drawPolygon(QPolygonF({QPointF(3, 5), QPointF(13, 5), QPointF(8, 12)}));
    else
        p.drawPolygon(QPolygonF({QPointF(3, 11), QPointF(13, 11), QPointF(8, 4)}));
    return img;
}

QImage handOverPicture()
{
    QImage img(22, 22, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0x1F, 0x5F, 0xA8));
    p.setPen(QPen(QColor(0xF4, 0xE7, 0xB0), 1.5));
    p.drawEllipse(QRectF(1, 1, 20, 20));
    p.setBrush(QColor(0xF4, 0xE7, 0xB0));
    p.setPen(Qt::NoPen);
    p.drawPolygon(QPolygonF({QPointF(8, 6), QPointF(16, 11), QPointF(8, 16)}));
    return img;
}

} // namespace

frmRadio *frmRadio::instance() { return Common::windows().find<frmRadio>(); }

frmRadio *frmRadio::Open(Media::MediaHost &host, Media::Downloader &downloader)
{
    // As one window is reused, the arguments count just when there is none yet.
    frmRadio *w = Common::windows().find<frmRadio>();
    if (!w) {
        w = new frmRadio(host, downloader);
        Common::windows().keep(w);
        w->setAttribute(Qt::WA_DeleteOnClose);
        // Stations are loaded before the window is shown, so it appears already filled.
        w->Form_Load();
    }
    Common::ShowForm(w);
    return w;
}

frmRadio::frmRadio(Media::MediaHost &host, Media::Downloader &downloader, QWidget *parent)
    : SkinnedWindow(QStringLiteral("frmRadio"), QStringLiteral("Quran Radio"), W, H, parent),
      host_(host),
      downloader_(downloader)
{
    setWindowTitle(QStringLiteral("Quran Radio"));
    fCaption->setText(QStringLiteral("Quran Radio & TV Stations"));
    fCaption->setProperty("Tag", QStringLiteral("Quran Radio"));
    fCaption->setGeometry(138, 3, 210, 20);
    // The one path for loading and saving; the download's temporary file is named after it as
    // well.
    file = Platform::Paths::inProgram(QStringLiteral("RadioTV.txt"));

    // The lists, boxes and buttons for editing are children of this frame, so hiding it hides them
    // together.
    Frame1 = frame(QStringLiteral("Frame1"), QRect(8, 24, 385, 226), QString(), QString());
    label(Frame1, QStringLiteral("lblRadio"), QRect(200, 6, 176, 16), QStringLiteral("محطات الاذاعة"),
          QStringLiteral(" Radio Stations"));
    label(Frame1, QStringLiteral("lblTV"), QRect(10, 6, 176, 16), QStringLiteral("محطات التلفزيون"),
          QStringLiteral("TV Stations"));
    lstRadio = new QListWidget(Frame1);
    lstRadio->setObjectName(QStringLiteral("lstRadio"));
    lstRadio->setGeometry(200, 24, 176, 94);
    lstTV = new QListWidget(Frame1);
    lstTV->setObjectName(QStringLiteral("lstTV"));
    lstTV->setGeometry(10, 24, 176, 94);
    // in place of the two empty lists: no station is installed
    lblNotInstalled =
        label(Frame1, QStringLiteral("lblNotInstalled"), QRect(10, 24, 366, 94),
              Common::WithFolderLink(Common::NotInstalledText(Common::Missing::Stations, true)),
              Common::WithFolderLink(Common::NotInstalledText(Common::Missing::Stations, false)), Qt::AlignCenter);
    lblNotInstalled->setWordWrap(true);
    // the folder the notice names opens with a click
    lblNotInstalled->setTextFormat(Qt::RichText);
    connect(lblNotInstalled, &QLabel::linkActivated, this,
            [](const QString &link) { Common::OpenFolderLink(QUrl(link)); });
    lblNotInstalled->setStyleSheet(QStringLiteral("QLabel{background:#FEF4EB;color:#006400;border:1px solid #B59B4C}"));
    lblNotInstalled->hide();
    label(Frame1, QStringLiteral("lblName"), QRect(262, 126, 114, 20), QStringLiteral("اسم المحطة"),
          QStringLiteral("Station Name"));
    txtName = textBox(Frame1, QStringLiteral("txtName"), QRect(10, 126, 246, 20));
    txtName->setAlignment(Qt::AlignCenter);
    label(Frame1, QStringLiteral("lblURL"), QRect(262, 150, 114, 20), QStringLiteral("رابط البث المباشر"),
          QStringLiteral("Live Broadcast URL"));
    txtURL = textBox(Frame1, QStringLiteral("txtURL"), QRect(10, 150, 246, 20));
    txtURL->setToolTip(QStringLiteral(".")); // an address reads left to right in either language
    txtURL->setLayoutDirection(Qt::LeftToRight);
    opRadio = option(Frame1, QStringLiteral("opRadio"), QRect(296, 174, 80, 20), QStringLiteral("اذاعة"),
                     QStringLiteral("Radio"));
    opTV = option(Frame1, QStringLiteral("opTV"), QRect(200, 174, 90, 20), QStringLiteral("تلفزيون"),
                  QStringLiteral("TV"));
    cmdDownload = button(Frame1, QStringLiteral("cmdDownload"), QRect(10, 173, 120, 22),
                         QStringLiteral("تحديث من الموقع"), QStringLiteral("Web Update"));
    cmdNew = button(Frame1, QStringLiteral("cmdNew"), QRect(262, 199, 114, 22), QStringLiteral("محطة جديدة"),
                    QStringLiteral("New Station"));
    cmdUpdate = button(Frame1, QStringLiteral("cmdUpdate"), QRect(136, 199, 120, 22), QStringLiteral("تحديث البيانات"),
                       QStringLiteral("Update Data"));
    cmdDelete = button(Frame1, QStringLiteral("cmdDelete"), QRect(10, 199, 120, 22), QStringLiteral("الغاء المحطة"),
                       QStringLiteral("Delete Station"));

    // Stands on the window and not in the frame, so a TV station can still be chosen while the
    // panel is hidden.
    CmbStations = new QComboBox(this);
    CmbStations->setObjectName(QStringLiteral("CmbStations"));
    CmbStations->setGeometry(28, 3, 106, 19);
    CmbStations->setToolTip(QStringLiteral(" ")); // the title bar keeps its order in either language
    fCaption->setToolTip(QStringLiteral(" "));

    WMP = new Media::PlayerStrip(this);
    WMP->setObjectName(QStringLiteral("WMP"));
    WMP->setToolTip(QStringLiteral(" ")); // the player keeps its place and direction
    WMP->setStyleSheet(QStringLiteral("#WMP{background:#101010;border:1px solid #B59B4C}"));
    // Tracking makes move events arrive without a pressed button; eventFilter needs them to stop
    // the blinking. The video widget gets the same, as it covers most of this strip.
    WMP->setMouseTracking(true);
    WMP->installEventFilter(this);
    video = new QVideoWidget(WMP);
    video->setObjectName(QStringLiteral("video"));
    video->setMouseTracking(true);
    video->installEventFilter(this);
    cmdPlay = new QPushButton(QStringLiteral("▶"), WMP);
    cmdPlay->setObjectName(QStringLiteral("cmdPlay"));
    cmdStop = new QPushButton(QStringLiteral("■"), WMP);
    cmdStop->setObjectName(QStringLiteral("cmdStop"));
    for (QPushButton *b : {cmdPlay, cmdStop})
        b->setProperty("Tag", b->text()); // the same glyph in either language
    lblState = new QLabel(WMP);
    lblState->setObjectName(QStringLiteral("lblState"));
    lblState->setStyleSheet(QStringLiteral("color:#E8E8E8"));
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(QPixmap::fromImage(handOverPicture()));
    Image1->setToolTip(QStringLiteral(" Play With the Outside Player"));
    Image1->installEventFilter(this);
    imgWindow = new QLabel(this);
    imgWindow->setObjectName(QStringLiteral("imgWindow"));
    imgWindow->setToolTip(QStringLiteral(" TV / Radio راديو/تلفزيون"));
    imgWindow->setGeometry(6, 4, 16, 16);
    imgWindow->installEventFilter(this);
    // Places the video, buttons, state label and hand-over picture, so it has to come after all of
    // them are made.
    placePlayer(false);

    Timer1 = new Platform::HubTimer(QStringLiteral("frmRadio.Timer1"), this);
    // Not started here; SelectStation turns it on for the addresses that need it.
    Timer1->setInterval(500);
    Timer1->onTick = [this] { Timer1_Timer(); };

    player = new Media::StreamPlayer(this);
    player->player()->setVideoOutput(video);
    connect(player->player(), &QMediaPlayer::playbackStateChanged, this, [this](QMediaPlayer::PlaybackState s) {
        SetShown(lblState,
                 s == QMediaPlayer::PlayingState      ? QStringLiteral("Playing")
                     : s == QMediaPlayer::PausedState ? QStringLiteral("Paused")
                                                      : QStringLiteral("Stopped"));
    });
    // Errors use the same label as the playback state, so the next state change replaces the text.
    connect(player->player(), &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error, const QString &text) { SetShown(lblState, text); });
    connect(cmdPlay, &QPushButton::clicked, this, [this] { player->play(); });
    connect(cmdStop, &QPushButton::clicked, this, [this] { player->stop(); });

    // itemClicked comes from the mouse and not from setCurrentRow, so showLists can set the rows
    // without starting a selection again.
    connect(lstRadio, &QListWidget::itemClicked, this, [this] { lstClick(false); });
    connect(lstTV, &QListWidget::itemClicked, this, [this] { lstClick(true); });
    connect(lstRadio, &QListWidget::itemDoubleClicked, this, [this] { lstDblClick(false); });
    connect(lstTV, &QListWidget::itemDoubleClicked, this, [this] { lstDblClick(true); });
    lstRadio->installEventFilter(this);
    lstTV->installEventFilter(this);
    connect(opRadio, &QRadioButton::clicked, this, [this] { opClick(false); });
    connect(opTV, &QRadioButton::clicked, this, [this] { opClick(true); });
    // activated is sent for a user's choice, even of the entry already shown, so choosing the same
    // station again restarts it.
    connect(CmbStations, &QComboBox::activated, this, [this] { CmbStations_Click(); });
    connect(cmdNew, &QPushButton::clicked, this, [this] { cmdNew_Click(); });
    connect(cmdUpdate, &QPushButton::clicked, this, [this] { cmdUpdate_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(cmdDownload, &QPushButton::clicked, this, [this] { cmdDownload_Click(); });
    Common::InstallLanguageSwitch(this);
}

frmRadio::~frmRadio() = default;

// Lays out the player as a strip under the panel, or over the panel's place as well when full is
// true. In the strip, 64 high, the video gets 64 - 25 = 39 and the buttons stand at 41. Both
// rectangles have the same right and bottom edges, so the hand-over picture stays at (369, 291) in
// either layout.
void frmRadio::placePlayer(bool full)
{
    const QRect r = full ? QRect(4, 24, 391, 291) : QRect(4, 251, 391, 64);
    WMP->setGeometry(r);
    video->setGeometry(1, 1, r.width() - 2, r.height() - 25);
    cmdPlay->setGeometry(4, r.height() - 23, 28, 20);
    cmdStop->setGeometry(34, r.height() - 23, 28, 20);
    lblState->setGeometry(68, r.height() - 23, r.width() - 100, 20);
    Image1->setGeometry(r.right() - 25, r.bottom() - 23, 22, 22);
    // The picture is a sibling of the player and overlaps it, so it has to be raised to be seen
    // and clicked.
    Image1->raise();
}

void frmRadio::Form_Load()
{
    Common::RunStep("frmRadio", [this] {
        LoadStations();
        IgnoreComboClick = false;
        if (!host_.arabic()) {
            txtName->setLayoutDirection(Qt::LeftToRight);
            cmdNew->raise();
            cmdUpdate->raise();
            cmdDelete->raise();
        }
        // The picture made with true goes with a visible panel, the state the window opens in;
        // imgWindow_Click keeps the same pairing.
        imgWindow->setPixmap(QPixmap::fromImage(panelPicture(true)));
        Common::ApplyUserFonts(this, true);
    });
}

void frmRadio::showLists()
{
    // a list is made again only when its stations changed: a click selects a station and shows
    // the lists, and a list made again under the mouse would turn the second click of a
    // double-click into a first one
    const auto fill = [](QListWidget *w, const QList<Media::StationEntry> &l, int sel) {
        // Signals are held back while rows are rebuilt and the current row is set, since the user
        // has chosen nothing.
        QSignalBlocker b(w);
        // Unchanged means the same length and, row by row, the same name and slot. A renamed
        // station therefore rebuilds the list, while a mere change of selection does not.
        bool same = w->count() == l.size();
        for (int i = 0; same && i < l.size(); ++i)
            same = w->item(i)->text() == l[i].name && w->item(i)->data(Qt::UserRole) == QVariant(l[i].slot);
        if (!same) {
            w->clear();
            for (const Media::StationEntry &e : l) {
                auto *item = new QListWidgetItem(e.name, w);
                item->setData(Qt::UserRole, e.slot);
            }
        }
        // Set whether or not the list was rebuilt, because the selection can change alone; -1
        // leaves no current row.
        w->setCurrentRow(sel);
    };
    fill(lstRadio, stations.lstRadio, stations.radioIndex);
    fill(lstTV, stations.lstTV, stations.tvIndex);
    // The combo box is refilled on every call, and this flag makes CmbStations_Click return at
    // once meanwhile.
    IgnoreComboClick = true;
    CmbStations->clear();
    for (const Media::StationEntry &e : stations.lstTV)
        CmbStations->addItem(e.name, e.slot);
    // The entries are in the order of lstTV, so tvIndex fits both; CmbStations_Click relies on
    // this when it takes the index back.
    CmbStations->setCurrentIndex(stations.tvIndex);
    IgnoreComboClick = false;
    QSignalBlocker a(opRadio), b(opTV);
    opTV->setChecked(stations.opTV);
    opRadio->setChecked(!stations.opTV);
    const QString tip = QStringLiteral("QListWidget{background:%1}");
    const QString tipColour = palette().color(QPalette::ToolTipBase).name();
    // Setting a style sheet makes Qt restyle the widget, so an unchanged one is not set again. The
    // list in use gets the tooltip colour and the other stays white.
    const auto colour = [](QListWidget *w, const QString &sheet) {
        if (w->styleSheet() != sheet)
            w->setStyleSheet(sheet);
    };
    colour(lstTV, tip.arg(stations.opTV ? tipColour : QStringLiteral("white")));
    colour(lstRadio, tip.arg(stations.opTV ? QStringLiteral("white") : tipColour));
    // The notice takes the lists' place when both are empty; a single empty list stays visible.
    const bool none = stations.lstRadio.isEmpty() && stations.lstTV.isEmpty();
    lblNotInstalled->setVisible(none);
    lstRadio->setVisible(!none);
    lstTV->setVisible(!none);
}

void frmRadio::showBoxes()
{
    txtName->setText(stations.txtName);
    txtURL->setText(stations.txtURL);
}

void frmRadio::LoadStations()
{
    stations.Load(file);
    showLists();
    // the window opens on the first TV station, or the first radio one, opened but not started
    if (!stations.lstTV.isEmpty())
        SelectStation(true);
    else if (!stations.lstRadio.isEmpty())
        SelectStation(false);
}

bool frmRadio::SaveStations()
{
    // The lists are redrawn whether or not the write succeeded, because the stations in memory
    // have changed either way. The result tells the caller about the file alone.
    QString error;
    const bool ok = stations.Save(file, &error);
    if (!ok)
        Platform::reportWriteFailure(file, error);
    else
        Platform::noteWriteSucceeded(file);
    showLists();
    return ok;
}

void frmRadio::openStream(const QString &url, bool start)
{
    // The old stream is closed before the new address is checked, so a bad address leaves nothing
    // playing.
    player->close();
    // Set ahead of the address, so that it already holds when the stream is opened.
    player->autoStart = start;
    if (!Media::IsStreamUrl(url)) {
        // A blank address is passed over in silence; other text that is not a stream address is
        // named as such in the state label.
        if (!url.trimmed().isEmpty())
            SetShown(lblState,
                     host_.arabic() ? QStringLiteral("عنوان البث غير صالح") : QStringLiteral("Not a stream address"));
        return;
    }
    player->setURL(QUrl(url.trimmed()));
}

void frmRadio::SelectStation(bool tv)
{
    const int index = stations.selection(tv);
    // Covers both no selection, -1, and an index left over from a longer list.
    if (index < 0 || index >= stations.list(tv).size())
        return;
    const QString url = stations.urlOf(tv, index);
    // For such an address the hand-over picture blinks to point to the outside player. Otherwise
    // the timer stops and the picture is shown again, since a blink may have left it hidden.
    if (Media::IsRealMedia(url)) {
        Timer1->setEnabled(true);
    } else {
        Timer1->setEnabled(false);
        Image1->setVisible(true);
    }
    // The stations change first, then the lists are drawn from them; the boxes come last and show
    // the texts of the station now selected.
    stations.Select(tv, index);
    showLists();
    openStream(url, false);
    showBoxes();
}

// Opens the selected station and starts it. It does not redraw the lists, so its callers run
// showLists first.
void frmRadio::PlayStation(bool tv)
{
    const int index = stations.selection(tv);
    if (index < 0 || index >= stations.list(tv).size())
        return;
    stations.Select(tv, index);
    openStream(stations.urlOf(tv, index), true);
    showBoxes();
}

void frmRadio::lstClick(bool tv)
{
    QListWidget *w = tv ? lstTV : lstRadio;
    // selection() gives a reference, so this writes the list's index, which SelectStation then
    // reads back.
    stations.selection(tv) = w->currentRow();
    stations.Select(tv, w->currentRow());
    SelectStation(tv);
}

// The first click of the pair has already opened the station without starting it; this opens it
// again with autoStart on.
void frmRadio::lstDblClick(bool tv)
{
    QListWidget *w = tv ? lstTV : lstRadio;
    stations.selection(tv) = w->currentRow();
    stations.opTV = tv;
    showLists();
    PlayStation(tv);
    // A TV station gets the large picture: with the panel shown, one toggle hides it and enlarges
    // the player.
    if (tv && panelShown())
        imgWindow_Click();
}

void frmRadio::opClick(bool tv)
{
    stations.opTV = tv;
    // 2 stands for TV and 1 for radio, as in eventFilter, which sets it when a list gets the
    // focus.
    stations.EditMode = tv ? 2 : 1;
    showLists();
    SelectStation(tv);
}

void frmRadio::CmbStations_Click()
{
    if (IgnoreComboClick)
        return;
    // Done before playing, so the video opens at its large size. The test matters because
    // imgWindow_Click toggles and would bring a hidden panel back.
    if (panelShown())
        imgWindow_Click();
    stations.tvIndex = CmbStations->currentIndex();
    stations.opTV = true;
    showLists();
    PlayStation(true);
}

void frmRadio::cmdNew_Click()
{
    // Writes nothing to the file; the boxes just show the new state, and cmdUpdate_Click is the
    // step that saves.
    stations.New();
    showBoxes();
}

void frmRadio::cmdUpdate_Click()
{
    // Update takes no texts as arguments, so what the user typed has to be in the stations object
    // before the call.
    stations.txtName = txtName->text();
    stations.txtURL = txtURL->text();
    const bool ar = host_.arabic();
    const auto confirm = [this, ar](const QString &current) {
        const QString prompt = ar ? QStringLiteral(" هل تريد تثبيت التعديلات للمحطة ") + current
                                  : QStringLiteral("Do you want to update setting of Station ") + current;
        return host_.box(prompt, 4, QStringLiteral("Update")) == 6;
    };
    // The download button is disabled for as long as cmdDownload_Click runs, so its enabled state
    // also tells whether a download is going on.
    const Media::StationList::Change c = stations.Update(cmdDownload->isEnabled(), confirm);
    // Redrawn whatever the outcome, so the boxes match the stations object again; the file is
    // written just for an added or changed station.
    showBoxes();
    if (c == Media::StationList::Change::Added || c == Media::StationList::Change::Changed)
        SaveStations();
}

void frmRadio::cmdDelete_Click()
{
    // Taken once at the start, so the check and the selection afterwards refer to the same list
    // even if the deletion changes opTV.
    const bool tv = stations.opTV;
    if (stations.selection(tv) < 0 || stations.selection(tv) >= stations.list(tv).size())
        return;
    const int answer = host_.box(host_.arabic() ? QStringLiteral("هل انت متاكد؟") : QStringLiteral("Are You Sure?"), 4,
                                 QStringLiteral("Delete Station"));
    if (answer == 6)
        stations.Delete();
    SaveStations();
    // Opens the station that is now selected in the same list. With none left there is nothing to
    // open, and the boxes alone are redrawn.
    if (!stations.list(tv).isEmpty())
        SelectStation(tv);
    showBoxes();
}

void frmRadio::cmdDownload_Click()
{
    // Disabled until done() runs, which keeps a second download from starting while a message box
    // or the transfer is still open.
    cmdDownload->setEnabled(false);
    Common::WriteLog(QStringLiteral("Download Radio"));
    const bool ar = host_.arabic();
    Media::MediaHost &host = host_;
    // Each way out of the method goes through here, so the button comes back and the end is
    // logged. Empty texts end it without a box. It captures by reference and must not be kept
    // beyond this call.
    const auto done = [&](const QString &arabicText, const QString &englishText) {
        if (!arabicText.isEmpty())
            host.box(ar ? arabicText : englishText, 0, QStringLiteral("Web Update"));
        cmdDownload->setEnabled(true);
        Common::WriteLog(QStringLiteral("Download Radio Exit"));
    };
    // nothing is fetched that could not be checked: without the key, no request at all
    Media::Downloader &downloads = downloader_;
    if (!downloads.hasKey())
        return done(Common::NoDownloadKeyText(true), Common::NoDownloadKeyText(false));
    if (!host.accessInternet())
        return done(QStringLiteral("لا يوجد اتصال بشبكة الانترنت"),
                    QStringLiteral("There is no connection to the internet"));
    // Fetched to a file beside the real one, so a failed or refused download leaves the present
    // list untouched. A leftover from an earlier run is removed first.
    const QString temp = file + QStringLiteral(".download");
    QFile::remove(temp);
    QByteArray bytes;
    const Media::Downloader::Result fetched = downloads.FetchSigned(QStringLiteral("/RadioTV.txt"), temp);
    // The file is read just for a fetched result, so in every other case bytes stays empty.
    if (fetched == Media::Downloader::Result::Fetched) {
        QFile f(temp);
        if (f.open(QIODevice::ReadOnly))
            bytes = f.readAll();
    }
    // Removed before the results are told apart, so none of the exits below leaves it behind.
    QFile::remove(temp);
    if (fetched == Media::Downloader::Result::NoKey)
        return done(Common::NoDownloadKeyText(true), Common::NoDownloadKeyText(false));
    if (fetched == Media::Downloader::Result::Refused)
        return done(
            QStringLiteral("قائمة المحطات على الموقع غير موقعة او لا تطابق القائمة الموقعة، فلم تستخدم"),
            QStringLiteral("The station list on the site is not vouched for by its signed list, so it was not used"));
    // Takes the remaining failures together: a failed transfer, a file that could not be read and
    // an empty list. An empty list therefore never reaches the merge.
    if (bytes.isEmpty())
        return done(QStringLiteral("تعذر تنزيل قائمة المحطات من الموقع"),
                    QStringLiteral("The station list could not be downloaded from the site"));
    // selecting stations while merging closes the player
    player->close();
    // Collects the stations that Merge left out. The rest are merged and saved even when some were
    // rejected, and the message then gives the number left out.
    QStringList rejected;
    stations.Merge(Media::DecodeListText(bytes), &rejected);
    SaveStations();
    showBoxes();
    if (!rejected.isEmpty())
        return done(QStringLiteral("تم تجاهل محطات عناوينها ليست عناوين بث: ") + QString::number(rejected.size()),
                    QStringLiteral("Stations whose address is not a stream address were left out: ")
                        + QString::number(rejected.size()));
    done({}, {});
}

// isHidden tells whether the frame itself was hidden. isVisible would also be false while the
// whole window is not shown.
bool frmRadio::panelShown() const { return !Frame1->isHidden(); }

void frmRadio::imgWindow_Click()
{
    // The state before the toggle. A panel that was shown is now hidden, so the same value also
    // asks placePlayer for the large layout.
    const bool shown = panelShown();
    imgWindow->setPixmap(QPixmap::fromImage(panelPicture(!shown)));
    Frame1->setVisible(!shown);
    placePlayer(shown);
}

void frmRadio::Image1_Click()
{
    // Takes the address from the box and not from the selected station, so an edited address can
    // be tried before it is saved.
    const QString url = txtURL->text().trimmed();
    // Text that is not a stream address stops here and is not passed to another program.
    if (!Media::IsStreamUrl(url)) {
        host_.box(host_.arabic() ? QStringLiteral("عنوان البث غير صالح") : QStringLiteral("Not a stream address"), 0,
                  QStringLiteral("Quran Radio"));
        return;
    }
    const QString program = Platform::GetSetting(Platform::AppName, QStringLiteral("Settings"),
                                                 QStringLiteral("OutsidePlayer"), QStringLiteral("vlc"));
    // The address goes as one entry of the argument list; "vlc" is used when no other player is
    // set.
    host_.startProgram(program, {url});
}

void frmRadio::Timer1_Timer() { Image1->setVisible(!Image1->isVisible()); }

bool frmRadio::eventFilter(QObject *o, QEvent *e)
{
    // Moving the mouse over the player ends the blinking and leaves the picture visible. The event
    // is not consumed and goes on to the base class.
    if ((o == WMP || o == video) && e->type() == QEvent::MouseMove) {
        Timer1->setEnabled(false);
        Image1->setVisible(true);
    }
    // The two pictures are labels, which have no clicked signal, so the release of the button
    // counts as the click. Returning true ends its handling here.
    if (o == Image1 && e->type() == QEvent::MouseButtonRelease) {
        Image1_Click();
        return true;
    }
    if (o == imgWindow && e->type() == QEvent::MouseButtonRelease) {
        imgWindow_Click();
        return true;
    }
    // Focus can also arrive by keyboard, without a click, and the edit mode still has to follow
    // the list in use.
    if (e->type() == QEvent::FocusIn && (o == lstRadio || o == lstTV))
        stations.EditMode = o == lstTV ? 2 : 1;
    return SkinnedWindow::eventFilter(o, e);
}

void frmRadio::closeEvent(QCloseEvent *e)
{
    // Stops the stream before the base class handles the close, as an accepted close deletes the
    // window.
    player->close();
    SkinnedWindow::closeEvent(e);
}
