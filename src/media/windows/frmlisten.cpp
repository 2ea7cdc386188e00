/*
 * Drives the lecture browser and the small dialog that leads to it. A choice runs downwards:
 * filling the lecturers selects the first, which fills the lectures, which sets the stem and
 * enables the parts, which looks up a file and loads it without starting it. In the other
 * direction the player reports its position and state, which moves on to the next part, may ask
 * about powering off, and tells the host whether a lecture plays. The stem, the enabled part
 * buttons and the enabled Play button are the state these steps share. Both windows keep
 * references to the host and the power switch, which must outlive them.
 */
#include "media/windows/frmlisten.h"

#include "core/runstep.h"
#include "core/uistate.h"
#include "core/windows/formhelpers.h"
#include "core/windows/language.h"
#include "core/windows/windowregistry.h"
#include "media/mediahost.h"
#include "media/streamplayer.h"
#include "platform/system/paths.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMediaPlayer>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QUrl>

namespace {} // namespace

frmListen *frmListen::instance() { return Common::windows().find<frmListen>(); }

frmListen *frmListen::Open(Media::MediaHost &host, Media::PowerSwitch &power, bool show)
{
    // One window is reused: when it exists already, the host and power arguments are ignored.
    frmListen *w = Common::windows().find<frmListen>();
    if (!w) {
        w = new frmListen(host, power);
        Common::windows().keep(w);
        // Closing deletes the window, so a pointer returned from here must not be used after that.
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->Form_Load();
        // The lambda captures nothing, since the window is already being destroyed when it runs.
        QObject::connect(w, &QObject::destroyed, [] { Common::RestartHideTimer(); });
    }
    // With show false the caller can change the catalogue before the window appears, as frmCDs
    // does.
    if (show)
        Common::ShowForm(w);
    return w;
}

// Builds and connects the controls but lists nothing; Form_Load fills them afterwards.
frmListen::frmListen(Media::MediaHost &host, Media::PowerSwitch &power, QWidget *parent)
    : SkinnedWindow(QStringLiteral("frmListen"), QStringLiteral("Audio"), 480, 340, parent), host_(host), power_(power)
{
    fCaption->setText(QStringLiteral("Lectures"));
    fCaption->setProperty("Tag", QStringLiteral("Lectures"));
    label(this, QStringLiteral("lblLecturers"), QRect(300, 28, 172, 16), QStringLiteral("المحاضرون"),
          QStringLiteral("Lecturers"));
    Lecturers = new QListWidget(this);
    Lecturers->setObjectName(QStringLiteral("Lecturers"));
    Lecturers->setGeometry(300, 46, 172, 190);
    label(this, QStringLiteral("lblLectures"), QRect(8, 28, 286, 16), QStringLiteral("المحاضرات"),
          QStringLiteral("Lectures"));
    Lectures = new QListWidget(this);
    Lectures->setObjectName(QStringLiteral("Lectures"));
    Lectures->setGeometry(8, 46, 286, 190);
    for (QListWidget *l : {Lecturers, Lectures})
        Common::SetRightToLeft(l, true);
    // Lies over the same rectangle as the lectures' list; ShowEmpty shows one or the other.
    lblNoLectures =
        label(this, QStringLiteral("lblNoLectures"), QRect(8, 46, 286, 190), QString(), QString(), Qt::AlignCenter);
    lblNoLectures->setWordWrap(true);
    lblNoLectures->setStyleSheet(QStringLiteral("QLabel{background:#FEF4EB;color:#006400;border:1px solid #B59B4C}"));
    lblNoLectures->hide();
    // The parts run from right to left: part 1 stands at x 400 and part 5 at 400 - 4 x 78 = 88.
    for (int i = 0; i < 5; ++i) {
        Parts[i] = option(this, QStringLiteral("Parts%1").arg(i), QRect(400 - i * 78, 242, 72, 20),
                          QStringLiteral("جزء %1").arg(i + 1), QStringLiteral("Part %1").arg(i + 1));
        // clicked comes from the user and not from setChecked, so code that checks a part must
        // call Parts_Click itself.
        connect(Parts[i], &QRadioButton::clicked, this, [this, i] { Parts_Click(i); });
    }
    ChkShutdown = new QCheckBox(QStringLiteral("اطفاء الجهاز"), this);
    ChkShutdown->setObjectName(QStringLiteral("ChkShutdown"));
    ChkShutdown->setProperty("Tag", QStringLiteral("Shutdown"));
    ChkShutdown->setToolTip(QStringLiteral("اطفاء الجهاز عند الانتهاء"));
    ChkShutdown->setGeometry(8, 242, 82, 20);
    Common::SetRightToLeft(ChkShutdown, true);

    RealAudio1 = new Media::PlayerStrip(this);
    RealAudio1->setObjectName(QStringLiteral("RealAudio1"));
    RealAudio1->setGeometry(8, 268, 464, 64);
    RealAudio1->setToolTip(QStringLiteral(" ")); // the player keeps its place
    RealAudio1->setStyleSheet(QStringLiteral("#RealAudio1{background:#202020;border:1px solid #B59B4C}"));
    cmdPlay = new QPushButton(QStringLiteral("▶"), RealAudio1);
    cmdPlay->setObjectName(QStringLiteral("cmdPlay"));
    cmdPlay->setGeometry(6, 6, 30, 24);
    cmdStop = new QPushButton(QStringLiteral("■"), RealAudio1);
    cmdStop->setObjectName(QStringLiteral("cmdStop"));
    cmdStop->setGeometry(40, 6, 30, 24);
    for (QPushButton *b : {cmdPlay, cmdStop})
        b->setProperty("Tag", b->text()); // the same glyph in either language
    sldPosition = new QSlider(Qt::Horizontal, RealAudio1);
    sldPosition->setObjectName(QStringLiteral("sldPosition"));
    sldPosition->setGeometry(78, 8, 378, 20);
    sldPosition->setLayoutDirection(Qt::LeftToRight);
    lblSource = new QLabel(RealAudio1);
    lblSource->setObjectName(QStringLiteral("lblSource"));
    lblSource->setGeometry(6, 36, 452, 20);
    lblSource->setStyleSheet(QStringLiteral("color:#E8E8E8"));

    player = new Media::StreamPlayer(this);
    connect(player, &Media::StreamPlayer::clipPosition, this, [this](qint64 p, qint64 l) {
        // The slider counts whole seconds: 65500 ms shows as 65. The maximum is set before the
        // value, because a slider cuts a value down to its range. Without a known length the
        // slider stays as it was.
        if (l > 0) {
            sldPosition->setMaximum(int(l / 1000));
            sldPosition->setValue(int(p / 1000));
        }
        RealAudio1_ClipPosition(p, l);
    });
    connect(player, &Media::StreamPlayer::playStateChanged, this,
            [this](bool stopped) { RealAudio1_PlayState(stopped); });
    // sliderMoved comes from dragging alone, so the setValue above does not come back as a seek.
    connect(sldPosition, &QSlider::sliderMoved, this,
            [this](int s) { player->player()->setPosition(qint64(s) * 1000); });
    connect(cmdPlay, &QPushButton::clicked, this, [this] { player->play(); });
    connect(cmdStop, &QPushButton::clicked, this, [this] { player->stop(); });
    connect(Lecturers, &QListWidget::currentRowChanged, this, [this] { Lecturers_Click(); });
    connect(Lectures, &QListWidget::currentRowChanged, this, [this] { Lectures_Click(); });
    connect(Lectures, &QListWidget::itemDoubleClicked, this, [this] { Lectures_DblClick(); });
    cmdPlay->setEnabled(false); // until a recording is chosen
    Common::InstallLanguageSwitch(this);
}

// Repeats what closeEvent does, for a window destroyed without being closed.
frmListen::~frmListen() { host_.setLecturePlaying(false); }

void frmListen::Form_Load()
{
    Common::RunStep("frmListen", [this] {
        // The location comes first: the index files are read from it, and the parts and the notice
        // for an empty list use it later.
        location = host_.contentFolder(0);
        catalogue = Media::BuiltInCatalogue(QStringLiteral("CD2"));
        Media::ReadIndexFiles(location, catalogue);
        ShowCatalogue();
        Common::ApplyUserFonts(this, true);
    });
}

void frmListen::ShowCatalogue()
{
    {
        // Blocked so that Lecturers_Click does not run on a list that is half cleared or half
        // filled.
        QSignalBlocker b(Lecturers);
        Lecturers->clear();
        Lecturers->addItems(catalogue.Lecturers);
    }
    if (Lecturers->count() > 0) {
        // setCurrentRow sends no signal when the row is already current, so in that case the
        // handler is called directly. Either way the first lecturer's lectures are listed.
        if (Lecturers->currentRow() == 0)
            Lecturers_Click();
        else
            Lecturers->setCurrentRow(0);
    } else {
        Lectures->clear();
        ShowEmpty();
    }
}

void frmListen::ShowEmpty()
{
    // an empty list says what is missing and where it goes, and nothing is left to play
    const bool empty = Lectures->count() == 0;
    Lectures->setVisible(!empty);
    lblNoLectures->setVisible(empty);
    if (!empty)
        return;
    Common::SetCaptionByLanguage(lblNoLectures, Media::LecturesMissingText(location, true),
                                 Media::LecturesMissingText(location, false));
    // Takes the list's present geometry, so the notice still covers it if the list has been moved.
    lblNoLectures->setGeometry(Lectures->geometry());
    // The stem of the lecture shown before must not stay, or a part could still be looked up for
    // it. With the parts disabled, enabledParts gives 0.
    stem.clear();
    for (QRadioButton *p : Parts)
        p->setEnabled(false);
    cmdPlay->setEnabled(false);
    SetShown(lblSource, QString());
}

void frmListen::Lecturers_Click()
{
    const int lecturer = Lecturers->currentRow();
    // There is no current row when nothing is selected; the lectures then stay as they are.
    if (lecturer < 0)
        return;
    {
        // Keeps Lectures_Click from running while items are being added. The value stored in each
        // item is what that handler later takes the stem and the number of parts from.
        QSignalBlocker b(Lectures);
        Lectures->clear();
        for (const Media::LectureItem &l : Media::LecturesOf(catalogue, lecturer)) {
            auto *item = new QListWidgetItem(l.title, Lectures);
            item->setData(Qt::UserRole, l.value);
        }
    }
    if (Lectures->count() > 0) {
        // The direct call loads the lecture even when row 0 was already current and no signal
        // came.
        Lectures->setCurrentRow(0);
        Lectures_Click();
    }
    // Needed after a filled list too: it brings the list back when the lecturer before had none.
    ShowEmpty();
}

void frmListen::Lectures_Click()
{
    QListWidgetItem *item = Lectures->currentItem();
    if (!item)
        return;
    const int value = item->data(Qt::UserRole).toInt();
    stem = Media::Stem(value, Lecturers->currentRow());
    // The last digit is the number of parts: 1203 enables parts 1 to 3. There are five buttons, so
    // a digit above 5 enables them all.
    const int n = value % 10;
    for (int i = 0; i < 5; ++i)
        Parts[i]->setEnabled(i < n);
    Parts[0]->setChecked(true);
    Parts_Click(0);
}

void frmListen::Lectures_DblClick()
{
    // Selecting the row has already loaded its first part, so a double click just starts it,
    // provided a file was found.
    if (cmdPlay->isEnabled())
        player->play();
}

void frmListen::Parts_Click(int index)
{
    // The button's index counts from 0 and the part from 1. An empty result means there is no
    // recording to play.
    const QString file = Media::PartFile(location, stem, index + 1);
    cmdPlay->setEnabled(!file.isEmpty());
    if (file.isEmpty()) {
        // Play stays off; the line says this one is not there, and where it would go
        SetShown(lblSource,
                 host_.arabic() ? QStringLiteral("لا يوجد تسجيل لهذه المحاضرة في مجلد المحاضرات")
                                : QStringLiteral("No recording of this lecture is in the lectures' folder"));
        return;
    }
    // Cleared before the file is set, so that choosing a part loads it without starting. Starting
    // is left to Play, a double click or the move to the next part.
    player->autoStart = false;
    player->setURL(QUrl::fromLocalFile(file));
    SetShown(lblSource, QFileInfo(file).fileName());
}

int frmListen::chosenPart() const
{
    for (int i = 0; i < 5; ++i)
        if (Parts[i]->isChecked())
            return i + 1;
    return 0;
}

int frmListen::enabledParts() const
{
    int n = 0;
    // Counts the enabled buttons up to the first disabled one. That equals the number of parts
    // because Lectures_Click enables them from the front without gaps.
    while (n < 5 && Parts[n]->isEnabled())
        ++n;
    return n;
}

void frmListen::RealAudio1_ClipPosition(qint64 position, qint64 length)
{
    // Runs on each position report; AfterClip decides from these values whether the clip's end
    // calls for anything, and for most kinds of answer nothing follows.
    const Media::Advance a = Media::AfterClip(position, length, chosenPart(), enabledParts(), ChkShutdown->isChecked());
    if (a.kind == Media::Advance::NextPart) {
        // The part counts from 1, so part 3 is Parts[2]. Parts_Click loads it with autoStart off,
        // hence the play() after it.
        Parts[a.part - 1]->setChecked(true);
        Parts_Click(a.part - 1);
        player->play();
        return;
    }
    if (a.kind != Media::Advance::AskPowerOff)
        return;
    Media::MediaHost &host = host_;
    const int answer = host.box(
        host_.arabic() ? QStringLiteral("ترك الجهاز يعمل؟") : QStringLiteral("Leave Computer ON"), 3, QString(), 30000);
    if (!Media::PowerOffChosen(answer))
        return;
    // the answer may take the desktop's authorisation dialog: the window may be gone by then
    power_.powerOff([&host = host_](bool accepted, const QString &why) {
        // An accepted request marks the host as closing and shows nothing; a refused one is
        // reported, with the reason on its own line if there is one.
        if (accepted) {
            host.setClosing();
            return;
        }
        const QString reason = why.isEmpty() ? QString() : QStringLiteral("\r\n") + why;
        host.box((host.arabic() ? QStringLiteral("رُفض طلب إطفاء الحاسوب") : QStringLiteral("The power-off was refused"))
                     + reason,
                 0, QString(), 30000);
    });
}

void frmListen::RealAudio1_PlayState(bool stopped) { host_.setLecturePlaying(!stopped); }

void frmListen::closeEvent(QCloseEvent *e)
{
    // The player is closed before the base class handles the event, since an accepted close
    // deletes this window.
    player->close();
    host_.setLecturePlaying(false);
    SkinnedWindow::closeEvent(e);
}

// ---- the chooser --------------------------------------------------------------------------------

frmCDs::frmCDs(Media::MediaHost &host, Media::PowerSwitch &power, QWidget *parent)
    : QDialog(parent), host_(host), power_(power)
{
    setObjectName(QStringLiteral("frmCDs"));
    setWindowTitle(QStringLiteral("Lectures"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setProperty("Tag", QStringLiteral("Arabic"));
    setFixedSize(430, 190);
    Picture = new QLabel(this);
    Picture->setObjectName(QStringLiteral("Picture"));
    Picture->setGeometry(362, 14, 56, 56);
    QImage disc(56, 56, QImage::Format_ARGB32);
    disc.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is turned into a pixmap.
        QPainter p(&disc);
        p.setRenderHint(QPainter::Antialiasing);
        QConicalGradient g(28, 28, 0);
        // The first and last colours are equal, so the gradient closes its circle without a
        // visible edge.
        g.setColorAt(0, QColor(0xC0, 0xC8, 0xD8));
        g.setColorAt(0.5, QColor(0xF8, 0xF0, 0xE0));
        g.setColorAt(1, QColor(0xC0, 0xC8, 0xD8));
        p.setBrush(g);
        p.setPen(QColor(0x70, 0x70, 0x80));
        p.drawEllipse(QRectF(2, 2, 52, 52));
        // The hole is painted in the dialog's background colour, which makes it look cut out.
        p.setBrush(palette().window());
        p.drawEllipse(QRectF(22, 22, 12, 12));
    }
    Picture->setPixmap(QPixmap::fromImage(disc));
    // no disc or site serves the lectures: the chooser says what is missing and where it goes
    const QString location = host_.contentFolder(0);
    Label1 = new QLabel(Media::LecturesMissingText(location, true), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setProperty("Tag", Media::LecturesMissingText(location, false));
    Label1->setWordWrap(true);
    Label1->setGeometry(12, 10, 340, 100);
    // AlignAbsolute keeps the text at the right edge; without it Qt mirrors AlignRight in a
    // right-to-left layout.
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter | Qt::AlignAbsolute);
    Common::SetRightToLeft(Label1, true);
    opCD3 = new QRadioButton(QStringLiteral("CD3"), this);
    opCD3->setObjectName(QStringLiteral("opCD3"));
    opCD3->setProperty("Tag", QStringLiteral("CD3"));
    opCD3->setGeometry(340, 118, 70, 20);
    opCD3->setChecked(true);
    opCD2 = new QRadioButton(QStringLiteral("CD2"), this);
    opCD2->setObjectName(QStringLiteral("opCD2"));
    opCD2->setProperty("Tag", QStringLiteral("CD2"));
    opCD2->setGeometry(260, 118, 70, 20);
    Common::SetRightToLeft(opCD3, true);
    Common::SetRightToLeft(opCD2, true);
    cmdGO = new QPushButton(QStringLiteral("استمر"), this);
    cmdGO->setObjectName(QStringLiteral("cmdGO"));
    cmdGO->setProperty("Tag", QStringLiteral("Go"));
    cmdGO->setGeometry(110, 150, 90, 26);
    cmdCancle = new QPushButton(QStringLiteral("رجوع"), this);
    cmdCancle->setObjectName(QStringLiteral("cmdCancle"));
    cmdCancle->setProperty("Tag", QStringLiteral("Cancel"));
    cmdCancle->setGeometry(12, 150, 90, 26);
    cd3 = Media::BuiltInCatalogue(QStringLiteral("CD3"));
    connect(cmdGO, &QPushButton::clicked, this, [this] { cmdGO_Click(); });
    connect(cmdCancle, &QPushButton::clicked, this, [this] { cmdCancle_Click(); });
    Common::InstallLanguageSwitch(this);
}

void frmCDs::cmdGO_Click()
{
    // Opened hidden, so the chosen catalogue is in place before the window appears. A new window
    // has loaded CD2 in Form_Load, so just CD3 has to be put in.
    frmListen *w = frmListen::Open(host_, power_, false);
    if (opCD3->isChecked())
        w->catalogue = cd3;
    Common::ShowForm(w);
    // The lists still show what they were filled with before, so they are filled again from the
    // catalogue.
    w->ShowCatalogue();
    close();
}

void frmCDs::cmdCancle_Click() { close(); }
