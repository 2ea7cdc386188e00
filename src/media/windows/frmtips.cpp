/*
 * Shows one usage tip at a time in a fixed-size window, with a guide to Arabic setup as a second
 * window. Open() brings back the registered window, or builds one and loads it with two random
 * numbers. Form_Load() filters the tip lists, picks a starting place and takes the first step;
 * from then on the buttons step through the list of the current language. A blinking picture leads
 * to the guide: a timer toggles it, an event filter on both pictures stops the blink and opens the
 * guide, and an on-screen watch holds the timer while the window cannot be seen.
 */
#include "media/windows/frmtips.h"
#include "platform/windows/onscreen.h"

#include "core/helpers/text.h"
#include "core/windows/formhelpers.h"
#include "core/windows/language.h"
#include "core/windows/windowregistry.h"
#include "media/mediahost.h"

#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTextDocument>
#include <QTextOption>

#include "platform/system/timerhub.h"

namespace {

// The disc is inset by 2 pixels on each side, so a size of 96 gives a disc 92 wide on a
// transparent square. The flag picks the rim colour and the character; the font size is a third of
// the image either way, 32 for 96 and 12 for 36.
QImage bulb(int size, bool small)
{
    QImage img(size, size, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient g(size * 0.45, size * 0.4, size * 0.5);
    g.setColorAt(0, QColor(255, 250, 200));
    g.setColorAt(1, small ? QColor(0x14, 0x63, 0x42) : QColor(0xE8, 0xB0, 0x30));
    p.setBrush(g);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(2, 2, size - 4, size - 4));
    p.setPen(QColor(0x0A, 0x3C, 0x28));
    p.setFont(QFont(QStringLiteral("Amiri"), small ? size / 3 : size / 3, QFont::Bold));
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, small ? QStringLiteral("ع") : QStringLiteral("?"));
    return img;
}
// Right to left and right aligned, or left to right and left aligned.
void readingDirection(QPlainTextEdit *t, bool rtl)
{
    t->setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    // The document's present option is changed and written back, so its other settings survive.
    // AlignAbsolute stops Qt from mirroring the alignment: in a right-to-left layout a plain
    // AlignRight would mean the left edge.
    QTextOption o = t->document()->defaultTextOption();
    o.setTextDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    o.setAlignment(rtl ? Qt::AlignRight | Qt::AlignAbsolute : Qt::AlignLeft | Qt::AlignAbsolute);
    t->document()->setDefaultTextOption(o);
}
} // namespace

frmTips *frmTips::instance() { return Common::windows().find<frmTips>(); }

// A window that is already open is only shown again and keeps its current tip. A new one is loaded
// before it is shown, so it appears with a tip in it. The two draws are interchangeable, so the
// order in which the arguments are evaluated does not matter.
frmTips *frmTips::Open(Media::MediaHost &host)
{
    frmTips *w = Common::windows().find<frmTips>();
    if (!w) {
        w = new frmTips(host);
        Common::windows().keep(w);
        w->setAttribute(Qt::WA_DeleteOnClose);
        QRandomGenerator *r = QRandomGenerator::global();
        w->Form_Load(r->generateDouble(), r->generateDouble());
    }
    Common::ShowForm(w);
    return w;
}

frmTips::frmTips(Media::MediaHost &host, QWidget *parent) : QWidget(parent), host_(host)
{
    setObjectName(QStringLiteral("frmTips"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint
                   | Qt::WindowMinimizeButtonHint);
    setWindowTitle(QStringLiteral("Tips"));
    setFixedSize(445, 244); // 6675 x 3660 twips
    Image4 = new QLabel(this);
    Image4->setObjectName(QStringLiteral("Image4"));
    Image4->setGeometry(10, 12, 96, 150);
    Image4->setPixmap(QPixmap::fromImage(bulb(96, false)));
    Image4->setAlignment(Qt::AlignCenter);
    // Without mouse tracking a label gets move events only while a button is held, and
    // eventFilter() could not stop the blink on a mere hover.
    Image4->setMouseTracking(true);
    Image4->installEventFilter(this);
    Image5 = new QLabel(this);
    Image5->setObjectName(QStringLiteral("Image5"));
    Image5->setGeometry(40, 166, 36, 36);
    Image5->setPixmap(QPixmap::fromImage(bulb(36, true)));
    Image5->setToolTip(QStringLiteral("Setup ARABIC"));
    Image5->setCursor(Qt::PointingHandCursor);
    Image5->setMouseTracking(true);
    Image5->installEventFilter(this);
    txtTIP = new QPlainTextEdit(this);
    txtTIP->setObjectName(QStringLiteral("txtTIP"));
    txtTIP->setGeometry(116, 12, 318, 176);
    txtTIP->setReadOnly(true);
    txtTIP->setFont(QFont(QStringLiteral("DejaVu Sans"), 12));
    // Starts in the Arabic direction; Form_Load() turns it round when the interface is not Arabic,
    // together with the Arabic button captions.
    readingDirection(txtTIP, true);
    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::HLine);
    Frame1->setGeometry(8, 204, 429, 2);
    cmdEnglish = new QPushButton(QStringLiteral("English Language"), this);
    cmdEnglish->setObjectName(QStringLiteral("cmdEnglish"));
    cmdEnglish->setToolTip(QStringLiteral("Switch to English Langugae"));
    cmdEnglish->setGeometry(8, 212, 124, 26);
    cmdAbout = new QPushButton(QStringLiteral("فريق قورفي"), this);
    cmdAbout->setObjectName(QStringLiteral("cmdAbout"));
    cmdAbout->setToolTip(QStringLiteral("About"));
    cmdAbout->setGeometry(140, 212, 96, 26);
    cmdPrev = new QPushButton(QStringLiteral("السابق"), this);
    cmdPrev->setObjectName(QStringLiteral("cmdPrev"));
    cmdPrev->setGeometry(244, 212, 92, 26);
    cmdNext = new QPushButton(QStringLiteral("التالي"), this);
    cmdNext->setObjectName(QStringLiteral("cmdNext"));
    cmdNext->setGeometry(344, 212, 92, 26);
    cmdArabic = new QPushButton(QStringLiteral("Setup ARABIC"), this);
    cmdArabic->setObjectName(QStringLiteral("cmdArabic"));
    cmdArabic->setGeometry(-400, -400, 90, 24); // outside the window, as in the design
    Timer2 = new Platform::HubTimer(QStringLiteral("frmTips.Timer2"), this);
    Timer2->setInterval(500);
    Timer2->onTick = [this] { Timer2_Timer(); };
    Timer2->setEnabled(true);
    // a blink nobody sees (the window minimised, hidden or covered) waits until it is seen
    auto *seen = new Platform::OnScreenWatch(this);
    // Holding is kept apart from setEnabled(), which eventFilter() uses to end the blink.
    seen->onChange = [this](bool on) { Timer2->setHeld(!on); };
    // The state at construction is applied here, because the handler above deals with changes.
    Timer2->setHeld(!seen->seen());
    connect(cmdNext, &QPushButton::clicked, this, [this] { cmdNext_Click(); });
    connect(cmdPrev, &QPushButton::clicked, this, [this] { cmdPrev_Click(); });
    connect(cmdAbout, &QPushButton::clicked, this, [this] { cmdAbout_Click(); });
    connect(cmdEnglish, &QPushButton::clicked, this, [this] { cmdEnglish_Click(); });
    connect(cmdArabic, &QPushButton::clicked, this, [this] { cmdArabic_Click(); });
}

void frmTips::Form_Load(double r1, double r2)
{
    // without a tray, a tip about the tray's icon points at nothing
    if (!host_.trayShown()) {
        // Works on its own copy of the tips and returns what is left. The lists are rebuilt from
        // that before randomStart() below, so the starting place is chosen among the tips that
        // remain.
        const auto withoutTray = [](QStringList tips) {
            tips.removeIf([](const QString &tip) { return Common::PointsAtTray(tip); });
            return tips;
        };
        lstEng = Media::TipList(withoutTray(lstEng.tips()));
        lstAra = Media::TipList(withoutTray(lstAra.tips()));
    }
    // the window follows the interface language when it loads, and only then
    if (!host_.arabic()) {
        cmdAbout->setText(QStringLiteral("About"));
        cmdPrev->setText(QStringLiteral("Previous"));
        cmdNext->setText(QStringLiteral("Next"));
        readingDirection(txtTIP, false);
        lstEng.randomStart(r1);
    }
    lstAra.randomStart(r2);
    // The first tip comes from an ordinary step forward from the random start, so the text box is
    // filled by the same path as a press of Next.
    cmdNext_Click();
}

// The language is asked at each press, and each list keeps its own place, so stepping in one does
// not move the other.
void frmTips::cmdNext_Click() { txtTIP->setPlainText(host_.arabic() ? lstAra.next() : lstEng.next()); }

void frmTips::cmdPrev_Click() { txtTIP->setPlainText(host_.arabic() ? lstAra.prev() : lstEng.prev()); }

void frmTips::cmdAbout_Click() { host_.open(QStringLiteral("frmAbout")); }

void frmTips::cmdEnglish_Click()
{
    host_.switchToEnglish();
    // Closing comes last: with WA_DeleteOnClose Qt deletes the window later, from the event loop,
    // so this click handler still finishes on a living object.
    close();
}

void frmTips::cmdArabic_Click() { frmArabicSetup::Open(); }

// One toggle per tick of 500 ms, so a full blink takes a second.
void frmTips::Timer2_Timer() { Image5->setVisible(!Image5->isVisible()); }

bool frmTips::eventFilter(QObject *o, QEvent *e)
{
    // Moving over either picture ends the blink, and nothing here enables the timer again for this
    // window. The big picture has to count too, since the small one gets no mouse events while it
    // is blinked off.
    if ((o == Image4 || o == Image5) && e->type() == QEvent::MouseMove) {
        Timer2->setEnabled(false);
        // The last tick may have left the picture hidden; without this it would stay so once the
        // timer has stopped.
        Image5->setVisible(true);
    }
    if (o == Image5 && e->type() == QEvent::MouseButtonRelease) {
        // Any mouse button released on the small picture opens the guide. Returning true ends the
        // event here, while moves go on to the base class and the label.
        cmdArabic_Click();
        return true;
    }
    return QWidget::eventFilter(o, e);
}

// ---- the guide ----------------------------------------------------------------------------------

frmArabicSetup *frmArabicSetup::Open()
{
    frmArabicSetup *w = Common::windows().find<frmArabicSetup>();
    if (!w) {
        w = new frmArabicSetup;
        Common::windows().keep(w);
        w->setAttribute(Qt::WA_DeleteOnClose);
    }
    // Shown without exec(), so the guide does not block the tips window and both can be used side
    // by side. Raising and activating bring forward a guide that was already open behind other
    // windows.
    w->show();
    w->raise();
    w->activateWindow();
    return w;
}

frmArabicSetup::frmArabicSetup(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmArabicSetup"));
    setWindowTitle(QStringLiteral("How To Setup Arabic - Keyboard, Fonts and Language"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    setFixedSize(420, 330);
    // The type selector limits the background to the dialog, so the labels inside keep their own
    // styles. The palette below carries the same colour.
    setStyleSheet(QStringLiteral("frmArabicSetup{background:#1E3A5A}"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0x1E, 0x3A, 0x5A));
    setPalette(pal);
    lblTitle = new QLabel(QStringLiteral("Linux"), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setGeometry(10, 8, 400, 34);
    lblTitle->setAlignment(Qt::AlignCenter);
    lblTitle->setStyleSheet(QStringLiteral("color:#FFE840;font-size:18pt;font-weight:bold"));
    lblSteps = new QLabel(this);
    lblSteps->setObjectName(QStringLiteral("lblSteps"));
    lblSteps->setGeometry(14, 48, 392, 212);
    lblSteps->setWordWrap(true);
    lblSteps->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblSteps->setStyleSheet(QStringLiteral("color:#F0F0F0;font-size:10pt"));
    lblSteps->setText(QStringLiteral(
        "1. Fonts: install an Arabic font package, for example fonts-hosny-amiri (Amiri) or fonts-arabeyes, "
        "with your distribution's software centre.\n\n"
        "2. Keyboard: in the desktop's settings open Keyboard (or Region & Language - Input Sources), "
        "add \"Arabic\" and choose the key that switches layouts.\n\n"
        "3. Language and formats: add the language \"العربية\" (ar_SA.UTF-8) in Region & Language "
        "when you want the desktop itself in Arabic; the program's own language is chosen in its Setup window."));
    lblInstruction =
        new QLabel(QStringLiteral("Goto Settings-Region & Language-Input Sources- Then add Arabic-Close "), this);
    lblInstruction->setObjectName(QStringLiteral("lblInstruction"));
    lblInstruction->setGeometry(10, 272, 400, 48);
    lblInstruction->setWordWrap(true);
    lblInstruction->setAlignment(Qt::AlignCenter);
    lblInstruction->setStyleSheet(QStringLiteral("color:#FFFFFF;font-weight:bold;background:#0A2038"));
}
