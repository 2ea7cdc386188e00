/*
 * Shows the download wizard and passes its clicks to the model, which holds the rows, the button
 * captions and the transfer. The model answers through two signals: changed repaints the list and
 * buttons in Refresh, progress moves the bar of the current row. CheckMissingFiles builds the
 * window on its own stack, queues the rows and then serves events until UpdatesWindowOpen in the
 * program state is false. Next is one button for several phases, told apart by its caption. The
 * close box, Finish, a noticed cancel and the destructor all end in unload, which does its work
 * once.
 */
#include "online/windows/frmupdates.h"

#include "core/helpers/mirrors.h"
#include "core/helpers/notinstalled.h"
#include "core/helpers/sitenotice.h"
#include "core/programstate.h"
#include "core/windows/formhelpers.h"
#include "core/windows/mbox.h"
#include "core/windows/windowregistry.h"
#include "online/manifest.h"
#include "online/progress.h"
#include "core/log.h"
#include "platform/windows/modal.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QTreeWidget>

namespace {

// Uses 15 twips to a pixel, so the window of 7395 by 5970 twips becomes 493 by 398 pixels. The
// division drops any remainder.
int px(int twips) { return twips / 15; }

// The four state icons of the list: 1 ready, 2 failed, 3 queued, 4 installed.
QIcon stateIcon(int icon)
{
    QPixmap pm(14, 14);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colours[] = {Qt::gray, QColor(0x2E, 0x7D, 0xD2), QColor(0xC6, 0x28, 0x28), QColor(0x9E, 0x9E, 0x9E),
                              QColor(0x2E, 0x9D, 0x4A)};
    // The clamp keeps the index inside the five colours: an icon number of 7 takes the last colour
    // instead of reading past the array.
    p.setBrush(colours[std::clamp(icon, 0, 4)]);
    p.setPen(Qt::NoPen);
    p.drawEllipse(1, 1, 12, 12);
    p.setPen(QPen(Qt::white, 2));
    if (icon == Online::IconInstalled)
        p.drawPolyline(QPolygon({QPoint(4, 7), QPoint(6, 10), QPoint(10, 4)}));
    else if (icon == Online::IconFailed)
        p.drawLine(4, 4, 10, 10), p.drawLine(10, 4, 4, 10);
    else if (icon == Online::IconReady)
        p.drawLine(7, 3, 7, 10), p.drawLine(4, 7, 7, 10), p.drawLine(10, 7, 7, 10);
    return QIcon(pm);
}

const char *const MsgEnglish =
    "Press \"Next\" to download the checked files from the mirror site: each one is used only when the site's "
    "signed list vouches for it. A pack put in the program folder by hand is checked the same way.";
const char *const MsgArabic =
    "اضغط مفتاح «تالي» لتنزيل الملفات المختارة من الموقع: لا يستخدم ملف الا اذا شهدت له القائمة الموقعة للموقع. "
    "والملف الذي يوضع يدويا في مجلد البرنامج يفحص بالطريقة نفسها.";

} // namespace

frmUpdates *frmUpdates::instance() { return Common::windows().find<frmUpdates>(); }

// Places the widgets at fixed positions, connects the signals and only then loads the model, so a
// change reported during Load already finds a complete window to repaint.
frmUpdates::frmUpdates(Common::ProgramState &state, Online::OnlineHost &online, bool arabic, QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      model(state, online),
      state_(state),
      arabic_(arabic)
{
    setObjectName(QStringLiteral("frmUpdates"));
    setWindowTitle(QStringLiteral("Getting Updates for Qorvi Rovuzu"));
    // The size must be set before the widgets are placed, because several positions below are
    // computed from width() and height(). It is fixed because no layout would move them after a
    // resize.
    setFixedSize(px(WidthTwips), px(HeightTwips));
    // a standard window: not mirrored for Arabic
    setLayoutDirection(Qt::LeftToRight);

    Image1 = new QLabel(this);
    Image1->setGeometry(6, 6, 96, height() - 12);
    {
        QPixmap pm(Image1->size());
        QPainter p(&pm);
        QLinearGradient g(0, 0, 0, pm.height());
        g.setColorAt(0, QColor(0x1F, 0x4E, 0x79));
        g.setColorAt(1, QColor(0x6A, 0x9F, 0xD4));
        p.fillRect(pm.rect(), g);
        p.setPen(Qt::white);
        QFont f(QStringLiteral("DejaVu Sans"), 11);
        f.setBold(true);
        p.setFont(f);
        p.drawText(pm.rect().adjusted(4, 20, -4, 0), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                   QStringLiteral("Qorvi\nRovuzu"));
        Image1->setPixmap(pm);
    }

    // With the window 493 pixels wide, the right edge is 485 and the list gets 485 - 110 = 375
    // pixels. The bars, the message and the button row share this width.
    const int left = 110, right = width() - 8, listW = right - left;
    lv = new QTreeWidget(this);
    lv->setGeometry(left, 6, listW, px(4455) - 100);
    lv->setColumnCount(9);
    lv->setHeaderLabels({QStringLiteral("Filename"), QStringLiteral("FileSize (KB)"), QString(), QString(), QString(),
                         QString(), QString(), QString(), QString()});
    lv->setRootIsDecorated(false);
    lv->setColumnWidth(0, px(3525) - 20);
    lv->setColumnWidth(1, px(1440));
    lv->headerItem()->setTextAlignment(1, Qt::AlignCenter);
    // Columns 2 to 8 are filled by Refresh with the row's source, destination and flags but stay
    // out of sight; the user sees name and size.
    for (int c = 2; c < 9; ++c)
        lv->setColumnHidden(c, true);
    // Qt emits itemChanged for the program's own edits too, so refreshing_ keeps Refresh from
    // writing its values back into the model. Column 0 carries the check box. The item's position
    // serves as the row number in the model, so the list must keep the model's order and must not
    // be sorted.
    connect(lv, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item, int column) {
        if (refreshing_ || column != 0)
            return;
        model.setChecked(lv->indexOfTopLevelItem(item), item->checkState(0) == Qt::Checked);
    });

    // the displays of the current transfer lie under the list's lower part
    const int dispTop = lv->y() + lv->height() - 80;
    // The list is 297 - 100 = 197 pixels high and starts at 6, so the displays begin at 6 + 197 -
    // 80 = 123. They end at 201, just inside the list's lower edge at 203, which is why the full
    // list covers them.
    pBar2 = new QProgressBar(this);
    pBar2->setGeometry(left, dispTop, listW, 14);
    pBar2->setTextVisible(false);
    pBarF = new QFrame(this);
    pBarF->setGeometry(left, dispTop + 20, listW, 18);
    pBarF->setStyleSheet(
        QStringLiteral("QFrame { border: 1px solid #808080; border-radius: 5px; background: white; }"));
    Shape3 = new QFrame(this);
    // The fill starts with no width at the same place as its frame pBarF; ProgressBar widens it to
    // a share of that frame. The caption is created after both, so it is drawn on top of them.
    Shape3->setGeometry(left, dispTop + 20, 0, 18);
    Shape3->setStyleSheet(QStringLiteral("QFrame { border-radius: 5px; background: #6A9FD4; }"));
    pBarCap = new QLabel(QStringLiteral("000"), this);
    pBarCap->setGeometry(left, dispTop + 20, listW, 18);
    pBarCap->setAlignment(Qt::AlignCenter);
    pBarCap->setStyleSheet(QStringLiteral("color: blue; font-weight: bold; background: transparent;"));
    timeFrame = new QGroupBox(QStringLiteral("Time"), this);
    timeFrame->setGeometry(left, dispTop + 40, listW / 2 - 4, 38);
    auto *l1 = new QLabel(QStringLiteral("Elapsed  :"), timeFrame);
    l1->setGeometry(6, 16, 62, 18);
    ElapsedTime = new QLabel(QStringLiteral("00:00"), timeFrame);
    ElapsedTime->setGeometry(72, 16, 40, 18);
    auto *l2 = new QLabel(QStringLiteral("Left :"), timeFrame);
    l2->setGeometry(116, 16, 34, 18);
    LeftTime = new QLabel(QStringLiteral("00:00"), timeFrame);
    LeftTime->setGeometry(152, 16, 36, 18);
    speedFrame = new QGroupBox(QStringLiteral("Speed"), this);
    speedFrame->setGeometry(left + listW / 2 + 4, dispTop + 40, listW / 2 - 4, 38);
    Speed = new QLabel(speedFrame);
    Speed->setGeometry(6, 16, listW / 2 - 16, 18);
    auto *downloaded = new QGroupBox(QStringLiteral("Downloaded"), this);
    downloaded->setGeometry(left, height() + 20, 150, 38); // below the visible area
    lblCount = new QLabel(downloaded);
    lblCount->setGeometry(6, 16, 130, 18);
    // Hidden until there is something to show: Refresh shows pBar2, ProgressBar the other three.
    // The time and speed groups are not hidden and rely on the list covering them.
    for (QWidget *w : std::initializer_list<QWidget *>{pBar2, pBarF, Shape3, pBarCap})
        w->hide();
    // the list lies over the displays until the download phase shortens it
    lv->raise();

    // without the makers' key the message says so at once: Next would fetch nothing
    lblMsg = new QLabel(Online::ManifestKey().isEmpty() ? Common::NoDownloadKeyShort(arabic)
                                                        : QString::fromUtf8(arabic ? MsgArabic : MsgEnglish),
                        this);
    lblMsg->setFrameShape(QFrame::Box);
    lblMsg->setWordWrap(true);
    lblMsg->setGeometry(left, lv->y() + px(4455) - 100 + 6, listW, 64);
    if (arabic) {
        lblMsg->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lblMsg->setLayoutDirection(Qt::RightToLeft);
    }
    chkRemind = new QCheckBox(QStringLiteral("Remind me to download Skipped Items"), this);
    chkRemind->setGeometry(left, lblMsg->y() + lblMsg->height() + 4, listW, 20);
    // Ticked before the connection is made, so the model hears only of later changes; its own
    // starting value has to agree with the ticked box.
    chkRemind->setChecked(true);
    connect(chkRemind, &QCheckBox::toggled, this, [this](bool on) { model.chkRemind = on; });

    // Four buttons and three gaps of 6 pixels fill the list's width: (375 - 18) / 4 gives 89, and
    // the last button ends at 484, within the right edge of 485.
    const int by = height() - 34, bw = (listW - 18) / 4;
    cmdManual = new QPushButton(QStringLiteral("Get it via web"), this);
    cmdManual->setGeometry(left, by, bw, 26);
    cmdCheckAll = new QPushButton(QStringLiteral("Select ALL"), this);
    cmdCheckAll->setGeometry(left + (bw + 6), by, bw, 26);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setGeometry(left + 2 * (bw + 6), by, bw, 26);
    cmdNext = new QPushButton(QStringLiteral("Next"), this);
    cmdNext->setGeometry(left + 3 * (bw + 6), by, bw, 26);
    connect(cmdManual, &QPushButton::clicked, this, &frmUpdates::cmdManual_Click);
    connect(cmdCheckAll, &QPushButton::clicked, this, [this] { model.cmdCheckAll_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, &frmUpdates::cmdCancel_Click);
    connect(cmdNext, &QPushButton::clicked, this, &frmUpdates::cmdNext_Click);

    Timer1 = new QTimer(this);
    Timer1->setInterval(500);
    // Looks twice a second for a cancel. The window goes only when no transfer is running any
    // more, so a cancelled transfer can wind down first.
    connect(Timer1, &QTimer::timeout, this, [this] {
        if (state_.DownloadCancelled && !model.transferRunning()) {
            Timer1->stop();
            Timer9->stop();
            unload();
        }
    });
    Timer9 = new QTimer(this);
    Timer9->setInterval(3000);
    // Shows the average over the whole transfer so far, not the speed of the last three seconds.
    // When the total size is unknown (0), the plain number pattern replaces the speed line.
    connect(Timer9, &QTimer::timeout, this, [this] {
        const double speed = Online::AverageSpeed(model.Http3.bytesReceived(), model.Http3.elapsedMs());
        lblCount->setText(QString::number(model.Http3.bytesReceived()) + QStringLiteral(" Bytes"));
        Speed->setText(model.Http3.bytesTotal() ? Online::SpeedLine(speed) : Online::NumberPattern(speed));
    });
    // the time displays run live while a row is fetched, whether bytes arrive or not
    Timer1s = new QTimer(this);
    Timer1s->setInterval(1000);
    // Between two rows nothing is running, and the labels keep the times of the last row.
    connect(Timer1s, &QTimer::timeout, this, [this] {
        if (model.transferRunning())
            ShowTimes();
    });
    connect(&model, &Online::UpdatesModel::changed, this, &frmUpdates::Refresh);
    connect(&model, &Online::UpdatesModel::progress, this, &frmUpdates::ProgressBar);

    // Form_Load
    model.Load();
    ProgressBarReset();
    // Started with the window and not with the download, so a cancel flagged before any transfer
    // closes the wizard as well.
    Timer1->start();
}

// Covers a window destroyed without having been closed; after an earlier unload this call does
// nothing.
frmUpdates::~frmUpdates() { unload(); }

// The common end of the wizard. The flag is set before anything else, so a second call, even one
// made while this one is at work, returns at once. The window is only hidden, not deleted: its
// object belongs to whoever created it.
void frmUpdates::unload()
{
    if (unloaded_)
        return;
    unloaded_ = true;
    Timer9->stop();
    Timer1->stop();
    model.Unload();
    hide();
}

// Brings the list in line with the model, reusing the items that exist. If the model shrinks from
// five rows to three, the last two items are deleted and the first three overwritten; new rows are
// appended at the end. Reuse means each property has to be set in both directions, also back to
// its plain state.
void frmUpdates::Refresh()
{
    refreshing_ = true;
    // takeTopLevelItem hands the item over to the caller, so it has to be deleted here.
    while (lv->topLevelItemCount() > model.rows.size())
        delete lv->takeTopLevelItem(lv->topLevelItemCount() - 1);
    for (int i = 0; i < model.rows.size(); ++i) {
        const Online::ComponentRow &r = model.rows[i];
        QTreeWidgetItem *item = lv->topLevelItem(i);
        if (!item)
            item = new QTreeWidgetItem(lv);
        // The order must match the column numbers: the first two entries are the visible columns,
        // the other seven the hidden ones.
        const QStringList cols = {r.name,
                                  r.size,
                                  r.source,
                                  r.destination,
                                  r.required,
                                  r.Register ? QStringLiteral("True") : QStringLiteral("False"),
                                  r.Run ? QStringLiteral("True") : QStringLiteral("False"),
                                  r.Delete ? QStringLiteral("True") : QStringLiteral("False"),
                                  r.CopyExe2Dest ? QStringLiteral("True") : QStringLiteral("False")};
        for (int c = 0; c < cols.size(); ++c)
            item->setText(c, cols[c]);
        item->setTextAlignment(1, Qt::AlignCenter);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, r.checked ? Qt::Checked : Qt::Unchecked);
        item->setIcon(0, stateIcon(r.icon));
        // The model keeps this flag as text. Only the exact spelling "True" counts; other text
        // makes the row optional.
        const bool required = r.required == QLatin1String("True");
        // The empty brush takes the red away again when a reused item now shows an optional row.
        item->setForeground(0, required ? QBrush(Qt::red) : QBrush());
        item->setToolTip(0, required ? QStringLiteral("Required") : QString());
    }
    cmdNext->setText(model.cmdNext);
    cmdNext->setEnabled(model.nextEnabled);
    cmdCheckAll->setVisible(model.checkAllVisible);
    if (model.rowsProgressVisible) {
        // The maximum is at least 1 because a QProgressBar with the range 0 to 0 shows a moving
        // busy display instead of a value.
        pBar2->setMaximum(std::max<int>(1, static_cast<int>(model.rows.size())));
        pBar2->setValue(model.rowsHandled);
        pBar2->show();
    }
    // the list shortens during the download phase to uncover the displays
    const bool downloading = model.rowsProgressVisible && !model.nextEnabled && model.cmdNext == QLatin1String("Next");
    // The short list is 217 - 100 = 117 pixels high and ends at 6 + 117 = 123, exactly where the
    // displays begin. Once the caption is no longer "Next" or the button is enabled again, the
    // full height covers them.
    lv->resize(lv->width(), downloading ? px(3255) - 100 : px(4455) - 100);
    refreshing_ = false;
}

void frmUpdates::ProgressBarReset()
{
    pBarCap->setText(QString());
    Shape3->resize(0, Shape3->height());
}

// V1 is the part done and V2 the whole. With 300 of 1200 bytes the share is 0.25, and the fill
// becomes 93 of the frame's 375 pixels, the fraction being cut off. The clamp keeps the fill
// inside its frame if more arrives than was announced.
void frmUpdates::ProgressBar(qint64 V1, qint64 V2)
{
    pBarF->show();
    Shape3->show();
    pBarCap->show();
    // An unknown size gives no share to show and would mean a division by zero. The fill and its
    // caption stay as they are, while Timer1s keeps the times moving.
    if (V2 == 0)
        return;
    const double part = std::clamp(static_cast<double>(V1) / static_cast<double>(V2), 0.0, 1.0);
    Shape3->resize(static_cast<int>(part * pBarF->width()), Shape3->height());
    pBarCap->setText(Online::PercentText(V1, V2));
    ShowTimes();
}

void frmUpdates::ShowTimes()
{
    const qint64 ms = model.Http3.elapsedMs();
    ElapsedTime->setText(Online::ElapsedText(ms));
    LeftTime->setText(Online::LeftText(model.Http3.bytesReceived(), model.Http3.bytesTotal(), ms));
}

// Chooses its action by the caption. "Next" with a checked row downloads, "Finish" closes, and
// everything else installs. That last branch also takes "Next" with nothing checked when the
// reminder is off, since no question stops it then.
void frmUpdates::cmdNext_Click()
{
    // Read once, so that every test below judges the same phase.
    const QString caption = model.cmdNext;
    if (caption == QLatin1String("Next") && model.chkRemind) {
        const QString title = QStringLiteral("Skipped Items");
        if (!model.anyChecked()) {
            const int a = MBoxMod::MBox(arabic_ ? QStringLiteral("جميع البنود لم يتم اختيارها، هل تريد الاستمرار؟")
                                                : QStringLiteral("ALL items are not checked , continue?"),
                                        7, 4, 9, title, -1);
            // With nothing checked there is nothing to download: answer 6 cancels the wizard, any
            // other leaves it as it was. In the question about some unchecked rows below, answer 6
            // goes on to the download instead.
            if (a == 6)
                cmdCancel_Click();
            return;
        }
        if (model.anyUnchecked()) {
            const int a = MBoxMod::MBox(arabic_ ? QStringLiteral("بعض البنود لم يتم اختيارها، هل تريد الاستمرار؟")
                                                : QStringLiteral("Some items are not checked , continue?"),
                                        7, 4, 9, title, -1);
            if (a != 6)
                return;
        }
    }
    if (caption == QLatin1String("Finish")) {
        // nothing is started here: the fetched components are in place already
        unload();
        return;
    }
    if (caption == QLatin1String("Next") && model.anyChecked()) {
        // DownloadPhase returns when the phase is over, and the timers can tick meanwhile only
        // because events are served during it. They are stopped right after it, so the displays do
        // not run on in the later phases.
        Timer9->start();
        Timer1s->start();
        model.DownloadPhase();
        Timer1s->stop();
        Timer9->stop();
        // A missing key is reported first and alone. A user who cancelled is not told that the
        // site was out of reach.
        if (model.noKey)
            MBoxMod::MBox(Common::NoDownloadKeyText(arabic_), 7, 1, 9, QStringLiteral("Getting Updates"), -1);
        else if (model.siteUnreachable && !state_.DownloadCancelled)
            MBoxMod::MBox(Common::SiteUnreachableText(arabic_), 7, 0, 9, QStringLiteral("Getting Updates"), -1);
    } else {
        model.InstallPhase();
        if (model.siteUnreachable) // the signed list could not be fetched
            MBoxMod::MBox(Common::SiteUnreachableText(arabic_), 7, 0, 9, QStringLiteral("Getting Updates"), -1);
        else if (!model.manifestRefused.isEmpty())
            MBoxMod::MBox(arabic_ ? QStringLiteral("تعذر التحقق من الملفات التي تم تنزيلها، فلم تستخدم")
                                  : QStringLiteral("The downloaded files could not be verified and were not used"),
                          7, 1, 9, QStringLiteral("Getting Updates"), -1);
    }
}

// Does not close the window itself: Timer1 does so once the cancel is flagged and no transfer is
// running.
void frmUpdates::cmdCancel_Click() { model.cmdCancel_Click(); }

void frmUpdates::cmdManual_Click()
{
    Common::mirrorHost().openUrl(Common::GetMirrorSite(false) + QStringLiteral("/index.asp?lang=en&page=download"));
}

void frmUpdates::closeEvent(QCloseEvent *e)
{
    // the close box ends the wizard for good, the running transfer with it
    e->accept();
    // Unlike Cancel, this does not wait for Timer1 to see the transfer end.
    unload();
}

// The window lives on this function's stack, so the function must not return before the wizard is
// finished with. The wait serves events, which means other program code can run, and even call
// this function again, before it returns.
bool frmUpdates::CheckMissingFiles(Common::ProgramState &state, Online::OnlineHost &online, const QString &site,
                                   bool arabic)
{
    if (Common::windows().find<frmUpdates>())
        return !state.RequiredMissing; // one wizard at a time
    frmUpdates w(state, online, arabic);
    // Registered before the rows are queued, so a second call arriving meanwhile finds this window
    // and returns the current state instead of opening another wizard.
    Common::windows().keep<frmUpdates>(&w);
    w.model.QueueMissingFiles(site);
    w.Refresh();
    // With no rows, or none that call for the window, it is unloaded without ever being shown; the
    // code below still runs and gives the answer.
    if (w.model.rows.isEmpty() || !w.model.MustShow()) {
        w.unload();
    } else if (!Platform::canShowModal()) {
        // nobody can answer the wizard on a headless run: it counts as closed unanswered
        Common::WriteLog(
            QStringLiteral("Missing Files: %1 components missing, no user to fetch them").arg(w.model.rows.size()));
        w.unload();
    } else {
        Common::ShowForm(&w);
        w.activateWindow();
    }
    // wait, serving events, until the wizard is gone
    QEventLoop loop;
    // The flag in the program state sends no signal, so it is looked at four times a second; the
    // wait ends up to 250 ms after it turns false.
    QTimer poll;
    poll.setInterval(250);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (!state.UpdatesWindowOpen)
            loop.quit();
    });
    // Skips the wait when the flag is false already, as it can be after an unload above.
    if (state.UpdatesWindowOpen) {
        poll.start();
        loop.exec();
    }
    // The answer rests on the required components alone, not on how the wizard was closed: a
    // cancelled wizard still gives true when RequiredMissing is false.
    return !state.RequiredMissing;
}
