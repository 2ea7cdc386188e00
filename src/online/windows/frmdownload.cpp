/*
 * Runs one download behind a small window and keeps its bar, counts and times up to date.
 * HttpDownload starts the transfer, then waits in an event loop, and it is this loop that lets the
 * timers, the transfer's progress signal and the Abort button do their work meanwhile. The bar and
 * times follow each arrival of known total, the times also tick each second, and speed and byte
 * count follow the slower watch timer. Abort and the close box both end in cmdDelMP3_Click, which
 * stops the transfer and sets DownloadCancelled in the shared program state; the window itself is
 * hidden only when the wait has returned.
 */
#include "online/windows/frmdownload.h"

#include "core/log.h"
#include "core/programstate.h"
#include "core/windows/controls.h"
#include "core/windows/formhelpers.h"
#include "core/windows/language.h"
#include "online/progress.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {

// Converts at 15 twips a pixel, that is 96 dots an inch: 6375 by 3600 twips gives a window of 425
// by 240 pixels. Integer division drops any remainder.
int px(int twips) { return twips / 15; }

QLabel *label(QWidget *parent, const QString &caption, const QString &tag, const QRect &r,
              Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    // a caption without another language's text keeps itself through the switch
    return Common::MakeLabel(parent, {}, r, caption, tag.isEmpty() ? caption : tag, {.align = align});
}

} // namespace

frmDownload::frmDownload(Common::ProgramState &state, QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      state_(state)
{
    setObjectName(QStringLiteral("frmDownload"));
    setWindowTitle(QStringLiteral("Downloading"));
    setFixedSize(px(WidthTwips), px(HeightTwips));
    setProperty("Tag", QStringLiteral("Arabic"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xF4, 0xF1, 0xE8));
    setPalette(pal);

    const int w = width();
    Label7 = label(this, QStringLiteral("Qorvi Bin Tuvek - ZivuDizoze"), QString(), QRect(8, 6, w - 16, 22),
                   Qt::AlignCenter);
    QFont heading(QStringLiteral("Arial"), 12);
    heading.setBold(true);
    Label7->setFont(heading);
    Label6 = label(this, QStringLiteral("Please wait ... ,"), QString(), QRect(12, 30, w - 24, 18));
    QFont bold = Label6->font();
    bold.setBold(true);
    Label6->setFont(bold);

    Frame1 = new QFrame(this);
    Frame1->setFrameShape(QFrame::StyledPanel);
    Frame1->setGeometry(8, 52, w - 16, 112);
    const int fw = Frame1->width();
    lblCount = label(Frame1, QString(), QString(), QRect(8, 4, fw - 16, 18), Qt::AlignCenter);
    pBarF = new QFrame(Frame1);
    pBarF->setGeometry(12, 26, fw - 24, 22);
    pBarF->setStyleSheet(
        QStringLiteral("QFrame { border: 1px solid #808080; border-radius: 6px; background: white; }"));
    // The filled part lies on the same rectangle as pBarF and starts with no width. Sibling
    // widgets stack in the order they are made, so trough, fill and percent text must be created
    // in this order, and the text needs its transparent background for the fill to show through.
    Shape3 = new QFrame(Frame1);
    Shape3->setGeometry(12, 26, 0, 22);
    Shape3->setStyleSheet(QStringLiteral("QFrame { border-radius: 6px; background: #6A9FD4; }"));
    pBarCap = label(Frame1, QString(), QString(), QRect(12, 26, fw - 24, 22), Qt::AlignCenter);
    QFont capFont(QStringLiteral("Arial"), 10);
    capFont.setBold(true);
    pBarCap->setFont(capFont);
    pBarCap->setStyleSheet(QStringLiteral("color: blue; background: transparent;"));
    Speed = label(Frame1, QStringLiteral("Speed"), QString(), QRect(8, 52, fw - 16, 18), Qt::AlignCenter);
    Label1 = label(Frame1, QStringLiteral("   مضى"), QStringLiteral("Elapsed"), QRect(fw - 90, 80, 80, 20),
                   Qt::AlignRight | Qt::AlignVCenter);
    ElapsedTime = label(Frame1, QStringLiteral("00:00"), QString(), QRect(fw - 160, 80, 66, 20),
                        Qt::AlignRight | Qt::AlignVCenter);
    Label2 = label(Frame1, QStringLiteral("بقي"), QStringLiteral("Left"), QRect(150, 80, 60, 20),
                   Qt::AlignRight | Qt::AlignVCenter);
    LeftTime =
        label(Frame1, QStringLiteral("00:00"), QString(), QRect(80, 80, 66, 20), Qt::AlignRight | Qt::AlignVCenter);

    // what is being fetched: set by each call
    Label3 = label(this, QString(), QString(), QRect(12, 168, w - 130, 60));
    Label3->setWordWrap(true);
    Label3->setStyleSheet(QStringLiteral("color: #8B0000;"));
    cmdDelMP3 = new QPushButton(QStringLiteral("اقطع"), this);
    cmdDelMP3->setGeometry(w - 108, 184, 96, 30);
    Common::SetControlTag(cmdDelMP3, QStringLiteral("Abort"));
    connect(cmdDelMP3, &QPushButton::clicked, this, &frmDownload::cmdDelMP3_Click);

    Timer9 = new QTimer(this);
    // Only a starting value: HttpDownload replaces it with the tickMs of its limits before the
    // timer is started.
    Timer9->setInterval(3000);
    connect(Timer9, &QTimer::timeout, this, &frmDownload::Timer9_Timer);
    // the time displays run live, whether bytes arrive or not
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &frmDownload::ShowTimes);
    // the bar and the percent follow each arrival; the speed and the count the watch tick
    connect(&Http3, &Online::Transfer::progress, this, [this](qint64 received, qint64 total) {
        // The total is not above 0 while the length is unknown; the bar then stays put and only
        // the timers refresh the figures.
        if (total > 0)
            ProgressBar(received, total);
    });

    // Both calls take the whole window, so they come after its labels and button have been made.
    Common::ApplyUserFonts(this, true);
    Common::InstallLanguageSwitch(this);
    // Form_Load
    state_.DownloadCancelled = false;
    ProgressBarReset();
}

frmDownload::~frmDownload()
{
    // Form_Unload: the transfer ends with the window
    Http3.abort();
    Timer9->stop();
}

void frmDownload::ProgressBarReset()
{
    pBarCap->setText(QString());
    // The tag is cleared along with the text, since the language switch takes captions from tags
    // and could otherwise bring an old percent back.
    Common::SetControlTag(pBarCap, QString());
    Shape3->resize(0, Shape3->height());
}

void frmDownload::ProgressBar(qint64 V1, qint64 V2)
{
    if (V2 == 0)
        return;
    // The share is kept within 0 to 1, so a server that sends more than it announced cannot push
    // the fill past the trough. With a trough of 385 pixels, 50 bytes of 200 give 0.25 and a fill
    // of 96 pixels, the fraction being dropped.
    const double part = std::clamp(static_cast<double>(V1) / static_cast<double>(V2), 0.0, 1.0);
    Shape3->setGeometry(pBarF->x(), pBarF->y(), static_cast<int>(part * pBarF->width()), pBarF->height());
    const QString percent = Online::PercentText(V1, V2);
    pBarCap->setText(percent);
    // Text and tag get the same value here and in the other live figures, so that a language
    // switch in mid-transfer leaves the current figure standing.
    Common::SetControlTag(pBarCap, percent);
    ShowTimes();
}

void frmDownload::ShowTimes()
{
    // Read once, so that elapsed and remaining time are worked out from the same moment.
    const qint64 ms = Http3.elapsedMs();
    const QString e = Online::ElapsedText(ms);
    ElapsedTime->setText(e);
    Common::SetControlTag(ElapsedTime, e);
    const QString left = Online::LeftText(Http3.bytesReceived(), Http3.bytesTotal(), ms);
    LeftTime->setText(left);
    Common::SetControlTag(LeftTime, left);
}

void frmDownload::Timer9_Timer()
{
    // The average runs over the whole transfer so far, not over the last tick, so a short stall
    // lowers it only gradually.
    const double speed = Online::AverageSpeed(Http3.bytesReceived(), Http3.elapsedMs());
    const QString count = QString::number(Http3.bytesReceived()) + QStringLiteral(" Bytes");
    lblCount->setText(count);
    Common::SetControlTag(lblCount, count);
    // Without a known total the speed is shown as a bare number and the bar is left alone.
    const QString line = Http3.bytesTotal() != 0 ? Online::SpeedLine(speed) : Online::NumberPattern(speed);
    Speed->setText(line);
    Common::SetControlTag(Speed, line);
    if (Http3.bytesTotal() != 0)
        ProgressBar(Http3.bytesReceived(), Http3.bytesTotal());
}

void frmDownload::cmdDelMP3_Click()
{
    Http3.abort();
    state_.DownloadCancelled = true;
}

void frmDownload::closeEvent(QCloseEvent *e)
{
    // the close box is an abort: the call returns at once and the old file stays
    cmdDelMP3_Click();
    // The event is refused because HttpDownload is still waiting further up the call stack and
    // uses the labels and timers once more after the wait; it hides the window itself.
    e->ignore();
}

Online::DownloadResult frmDownload::HttpDownload(const QString &URL, const QString &Fname, const Online::Proxy &proxy,
                                                 const Online::DownloadLimits &limits)
{
    Common::WriteLog(QStringLiteral("HTTPdownlod ") + URL + u' ' + Fname);
    // Label3 gets the notice in both languages, Arabic first, so a language switch during the
    // download can change it.
    Common::SetCaptionByLanguage(Label3, Online::DownloadNotice(URL, true), Online::DownloadNotice(URL, false));
    Common::ShowForm(this);
    // Cleared before the start, so that an abort of an earlier download does not count against
    // this one.
    state_.DownloadCancelled = false;
    Http3.start(URL, Fname, proxy, limits);
    Timer9->setInterval(limits.tickMs);
    Timer9->start();
    // Shows the times at once; otherwise the labels would keep their former text until the first
    // tick a second later.
    ShowTimes();
    Timer1->start();
    const Online::DownloadResult r = Online::WaitFor(Http3, state_);
    Timer1->stop();
    Timer9->stop();
    // One last tick by hand after both timers have stopped, so that count, speed and bar include
    // the bytes that came in since the last regular tick.
    Timer9_Timer();
    hide();
    Common::WriteLog(QStringLiteral("HTTPdownlod Exit ") + URL + u' ' + Fname);
    return r;
}
