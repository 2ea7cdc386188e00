/*
 * Builds a frameless box entirely in code, from positions given in twips, and paints its own
 * background and side picture. The constructor creates the widgets, SetCredits measures the text
 * and parks the strip just below its panel, and from then on each timer tick moves the strip. The
 * strip's position is kept in twips in credits and turned into pixels when the widget is moved.
 */
#include "mainwindow/windows/frmabout.h"

#include "core/common.h"
#include "core/runstep.h"
#include "core/windows/formhelpers.h"
#include "core/windows/language.h"
#include "core/windows/moveform.h"
#include "core/windows/titlebuttons.h"
#include "mainwindow/windows/linklabel.h"
#include "platform/windows/twips.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace {
int px(int twips) { return Platform::twipsToPixels(twips); }
// The way back uses a fixed 15 twips to the pixel: 209 pixels become 3135.
int tw(int pixels) { return pixels * 15; }
QRect twipsRect(int left, int top, int width, int height) { return {px(left), px(top), px(width), px(height)}; }

// Every measure is a fraction of the size passed in, so the drawing fits whatever size the label
// has.
QPixmap sidePicture(const QSize &size)
{
    QPixmap pm(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, QColor(0x1B, 0x6B, 0x4A));
    g.setColorAt(1, QColor(0x07, 0x30, 0x20));
    p.fillRect(pm.rect(), g);
    // a crescent and a star over a dome
    const QPointF c(size.width() / 2.0, size.height() * 0.35);
    const double r = size.width() * 0.28;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xF2, 0xD4, 0x6B));
    p.drawEllipse(c, r, r);
    // A smaller disc in a background green, shifted right and up, covers part of the gold one and
    // leaves the crescent.
    p.setBrush(QColor(0x16, 0x5E, 0x41));
    p.drawEllipse(c + QPointF(r * 0.35, -r * 0.15), r * 0.85, r * 0.85);
    p.setBrush(QColor(0xE8, 0xE0, 0xC0));
    const double base = size.height() * 0.92;
    // Qt counts these angles in sixteenths of a degree, so 180 * 16 is the upper half of the
    // ellipse.
    p.drawChord(QRectF(size.width() * 0.15, base - size.width() * 0.5, size.width() * 0.7, size.width() * 0.7), 0,
                180 * 16);
    // Starts at the chord's flat edge (base - 0.5 + 0.35 widths) and runs down to the picture's
    // bottom, so no gap shows under the dome.
    p.drawRect(QRectF(size.width() * 0.15, base - size.width() * 0.15, size.width() * 0.7,
                      size.height() - base + size.width() * 0.15));
    return pm;
}
} // namespace

frmAbout::frmAbout(Platform::TimerHub &hub, const QString &site, QWidget *parent)
    : SkinnedWindow(Frame{QStringLiteral("frmAbout"), QString(), QSize(px(7500), px(4515)),
                          Qt::Window | Qt::FramelessWindowHint | Qt::Tool, false, false}, // no taskbar entry
                    parent),
      Timer1(hub, QStringLiteral("frmAbout.Timer1"))
{
    // Closing deletes the window and its children, so it must be created with new, and a plain
    // pointer to it is dead after the close.
    setAttribute(Qt::WA_DeleteOnClose, true);
    setFont(QFont(QStringLiteral("DejaVu Sans"), 8));

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(twipsRect(240, 720, 2655, 3135));
    Image1->setPixmap(sidePicture(Image1->size()));
    Image1->setStyleSheet(QStringLiteral("border:1px solid #C9B05A"));

    Picture2 = new QWidget(this);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setGeometry(twipsRect(3480, 720, 3600, 3135));
    Picture2->setAutoFillBackground(true);
    Picture2->setStyleSheet(QStringLiteral("background:#C0C0C0;border:1px solid #C9B05A"));
    // Being a child of Picture2, the strip is clipped to the panel, which hides the parts still
    // below or already above it.
    Picture1 = new QWidget(Picture2);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setStyleSheet(QStringLiteral("background:transparent;border:none"));
    ScrollMsg = new QLabel(Picture1);
    ScrollMsg->setObjectName(QStringLiteral("ScrollMsg"));
    ScrollMsg->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    ScrollMsg->setWordWrap(true);
    ScrollMsg->setStyleSheet(QStringLiteral("color:#0000FF;background:transparent;border:none"));
    ScrollMsg->setFont(QFont(QStringLiteral("DejaVu Sans"), 8));

    addCaption(QStringLiteral("عن البرنامج"), twipsRect(120, 45, 3000, 400));
    // Here and for the credits, the widget shows the Arabic text while its Tag property carries
    // the English one.
    fCaption->setProperty("Tag", QStringLiteral("About"));
    // the title stays at the left edge, clear of the title-bar images, in both languages
    fCaption->setToolTip(QStringLiteral(" "));
    fCaption->setStyleSheet(QStringLiteral("color:#0E4D33;font-style:italic;font-size:12pt"));
    addTitleButtons(twipsRect(7080, 45, 315, 315), twipsRect(6720, 45, 315, 315));

    // the link: both languages show and open the same address
    Label1 = new LinkLabel(site, this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setProperty("Tag", site);
    Label1->address = site;
    QFont lf(QStringLiteral("Liberation Sans"), 8);
    lf.setBold(true);
    Label1->setFont(lf);
    Label1->move(px(600), px(4080));
    Label1->adjustSize();

    SetCredits();
    // Without tracking, a widget gets mouse moves only while a button is down. The loop reaches
    // nested children too, but it must come after all widgets are created.
    for (QWidget *w : findChildren<QWidget *>())
        w->setMouseTracking(true);
    Common::ApplyUserFonts(this, true);
    Common::InstallLanguageSwitch(this);

    // About 13 ticks a second, each moving the credits by 15 twips.
    Timer1.setInterval(75);
    Timer1.onTick = [this] { Timer1_Timer(); };
    Timer1.setEnabled(true);
}

void frmAbout::SetCredits()
{
    // The width has to be set first, because the wrapped text's height depends on it. The label's
    // height of 10 below is just a start value that the measured height replaces.
    Picture1->setGeometry(0, 0, Picture2->width(), Picture2->height());
    ScrollMsg->setText(MainWindow::LabelLines(MainWindow::CreditsArabic(MainWindow::CreditedSites())));
    ScrollMsg->setProperty("Tag", MainWindow::LabelLines(MainWindow::CreditsEnglish(MainWindow::CreditedSites())));
    ScrollMsg->setGeometry(0, 0, Picture1->width(), 10);
    // Takes the larger of the wrapped height and the label's own hint.
    const int h = qMax(ScrollMsg->heightForWidth(Picture1->width()), ScrollMsg->sizeHint().height());
    ScrollMsg->resize(Picture1->width(), h);
    Picture1->resize(Picture1->width(), h);
    credits.height = tw(h);
    credits.panelHeight = tw(Picture2->height());
    // A top equal to the panel's height puts the strip just out of sight under the lower edge.
    credits.top = credits.panelHeight;
    Picture1->move(0, px(credits.top));
}

void frmAbout::Timer1_Timer()
{
    credits.step(15);
    Picture1->move(Picture1->x(), px(credits.top));
}

void frmAbout::imgClose_Click()
{
    // Stopped first, since close() leads to the window's deletion and no tick should move the
    // strip after that.
    Timer1.setEnabled(false);
    close();
}

void frmAbout::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, width(), height());
    g.setColorAt(0, QColor(0xF7, 0xF1, 0xDC));
    g.setColorAt(1, QColor(0xDF, 0xD2, 0xA6));
    p.fillRect(rect(), g);
    p.setPen(QPen(QColor(0x0E, 0x4D, 0x33), 2));
    // The 2-pixel pen is centred on its line, so insetting by 1 keeps the whole border inside the
    // window.
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
}
