/*
 * Draws a speech balloon by hand: the outline and tail go into an image once, a matching region
 * masks the window, and painting just copies the image. The constructor builds the children and
 * ends in Form_Load, which shapes the window; SetBalloon later fills in the texts and lays out
 * again. Form_Resize places the text, title and close button, and is reached from shaping, from
 * new texts and from resize events. Closing, by the cross or by loss of focus, passes through
 * closeEvent, which updates the main window link, the shared flag and the hide timer.
 */
#include "core/windows/balloon.h"

#include "core/uistate.h"
#include "core/windows/formhelpers.h"
#include "core/windows/language.h"
#include "core/windows/moveform.h"
#include "platform/system/fonts.h"
#include "platform/windows/regions.h"
#include "platform/windows/twips.h"

#include <QCursor>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTextEdit>

namespace {

// The bevel comes from swapping two pens: light top and left edges look raised, dark ones sunken.
// The bottom and right lines are drawn last, so they own the shared corners (0,15) and (15,0).
QImage closePicture(bool sunken)
{
    QImage img(16, 16, QImage::Format_RGB32);
    img.fill(QColor(200, 30, 30));
    QPainter p(&img);
    const QColor light(255, 150, 150), dark(110, 0, 0);
    p.setPen(sunken ? dark : light);
    p.drawLine(0, 0, 15, 0);
    p.drawLine(0, 0, 0, 15);
    p.setPen(sunken ? light : dark);
    p.drawLine(0, 15, 15, 15);
    p.drawLine(15, 0, 15, 15);
    return img;
}

Platform::FontDesc design(const char *face, bool bold)
{
    Platform::FontDesc d;
    d.name = QString::fromLatin1(face);
    d.size = 8.25;
    d.bold = bold;
    d.weight = bold ? 700 : 400;
    d.charset = Platform::ArabicCharset;
    return d;
}

int px(double twips) { return Platform::twipsToPixels(twips); }

} // namespace

frmBalloon::frmBalloon(QWidget *parent) : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmBalloon"));
    setMouseTracking(true);
    // Base is set along with Window because the text box fills its background from Base.
    // ShapeBalloon reads Window for its own fill, so the palette must be ready before Form_Load
    // runs.
    const QColor tipBack = palette().color(QPalette::ToolTipBase);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, tipBack);
    pal.setColor(QPalette::Base, tipBack);
    setPalette(pal);

    lblTitle = new QLabel(this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setFont(Platform::toQFont(design("Arial", true)));
    QPalette tp = lblTitle->palette();
    tp.setColor(QPalette::WindowText, Platform::vbColor(0xFF0000));
    lblTitle->setPalette(tp);
    lblTitle->setAlignment(Qt::AlignHCenter | Qt::AlignTop | Qt::AlignAbsolute);
    lblTitle->move(0, px(240));

    lblText = new QTextEdit(this);
    lblText->setObjectName(QStringLiteral("lblText"));
    lblText->setReadOnly(true);
    lblText->setFrameShape(QFrame::NoFrame);
    lblText->setFont(Platform::toQFont(design("Tahoma", false)));
    lblText->setGeometry(px(240), px(600), 200, 60);
    // Without AlignAbsolute, Qt would swap left and right for right-to-left text and this would
    // end up on the left.
    QTextOption right(Qt::AlignRight | Qt::AlignAbsolute);
    right.setTextDirection(Qt::RightToLeft);
    lblText->document()->setDefaultTextOption(right);

    cmdNext = new QPushButton(QString(QChar(0x25BA)), this); // the "next" arrow
    cmdNext->setObjectName(QStringLiteral("cmdNext"));
    cmdNext->setGeometry(px(210), px(220), px(375), px(255));
    cmdNext->setFlat(true);
    connect(cmdNext, &QPushButton::clicked, this, [this] {
        Common::MainWindowLink *main = Common::mainWindowLink();
        // Checked again at the click, since the link may have been removed after SetBalloon
        // decided about the button.
        if (Caller == QLatin1String("Tips") && main && main->hasTips())
            main->checkTip();
    });

    imgX_Up = closePicture(false);
    imgX_Dn = closePicture(true);
    imgX = new QLabel(this);
    imgX->setObjectName(QStringLiteral("imgX"));
    imgX->setProperty("Image", true);
    imgX->setPixmap(QPixmap::fromImage(imgX_Up));
    imgX->setGeometry(0, px(240), 16, 16);
    lblX = new QLabel(QString(QChar(0x2715)), this); // the close cross
    lblX->setObjectName(QStringLiteral("lblX"));
    lblX->setToolTip(QStringLiteral("Close"));
    QPalette xp = lblX->palette();
    xp.setColor(QPalette::WindowText, Qt::white);
    lblX->setPalette(xp);
    QFont xf(QStringLiteral("DejaVu Sans"));
    xf.setPixelSize(10);
    xf.setBold(true);
    lblX->setFont(xf);
    lblX->setAlignment(Qt::AlignCenter);
    lblX->setGeometry(0, px(260), px(210), px(195));
    // The cross lies over the picture, so a click can land on either label; both report to
    // eventFilter.
    imgX->installEventFilter(this);
    lblX->installEventFilter(this);

    // Must stay last: shaping calls Form_Resize, which dereferences the text box and the labels
    // made above.
    Form_Load();
}

void frmBalloon::Form_Load()
{
    ExitLostFocus = false;
    Caller.clear();
    ShapeBalloon(250, 350, 450, 125, 1);
    Common::ApplyUserFonts(this, true);
    raise();
}

// Any tailSide but 0 puts the tail on the right. With w 450, h 125 and side 1, x is 440 and the
// tail is the triangle (440,134), (440,159), (415,134). The window is made larger than w by h to
// leave room for the margin and this tail. The image and the region are computed separately from
// the same numbers, so a change to one needs the same change in the other.
void frmBalloon::ShapeBalloon(int left, int top, int w, int h, int tailSide)
{
    const int tpp = Platform::TwipsPerPixel;
    move(left, top);
    resize(px(w * tpp + 200.0), px(h * tpp + 800.0));
    surface_ = QImage(width(), height(), QImage::Format_RGB32);
    const QColor back = palette().color(QPalette::Window);
    const QColor fore = palette().color(QPalette::ToolTipText);
    surface_.fill(back);
    QPainter p(&surface_);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(fore, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRect(10, 10, w, h), 12, 12);
    const QRegion a = Platform::Regions::roundRect(10, 10, w + 10, h + 10, 26, 25);
    const int x = tailSide == 0 ? 60 : w - 10;
    p.setPen(QPen(back, 2));
    p.drawLine(x - 25, h + 8, x - 1, h + 8);
    p.setPen(QPen(fore, 1));
    p.drawLine(x - 1, h + 8, x - 1, h + 33);
    p.drawLine(x - 1, h + 33, x - 28, h + 6);
    p.end();
    const QRegion b = Platform::Regions::polygon({QPoint(x, h + 9), QPoint(x, h + 34), QPoint(x - 25, h + 9)});
    region_ = a.united(b);
    setMask(region_);
    // Called directly because Qt holds back the resize event of a hidden window until it is shown,
    // and sends none when the size stays the same.
    Form_Resize();
    update();
}

// Reads Caller and ExitLostFocus, so both must be set before the call. The constructor's
// right-to-left text option stays in force unless the English branch replaces it.
void frmBalloon::SetBalloon(const QString &Title, const QString &Body)
{
    const QPoint cursor = QCursor::pos();
    // Next only where it leads somewhere: a tips balloon with the main window's tips wired
    Common::MainWindowLink *main = Common::mainWindowLink();
    if (Caller != QLatin1String("Tips") || !main || !main->hasTips())
        cmdNext->hide();
    lblTitle->setText(Title);
    lblText->setPlainText(Body);
    if (ExitLostFocus) {
        move(cursor);
    } else if (Common::CurrentInterface().OpEnglish) {
        QTextOption left(Qt::AlignLeft | Qt::AlignAbsolute);
        left.setTextDirection(Qt::LeftToRight);
        lblText->document()->setDefaultTextOption(left);
        lblText->setLayoutDirection(Qt::LeftToRight);
    }
    // The title's height follows from its text, so the layout has to come after the new texts.
    Form_Resize();
}

void frmBalloon::Form_Resize()
{
    const double tpp = Platform::TwipsPerPixel;
    const double W = width() * tpp, H = height() * tpp;
    const double textLeft = lblText->x() * tpp, textTop = lblText->y() * tpp;
    // The left margin is repeated on the right, and 850 twips stay free below the text; a window
    // too low for that gives height 0 instead of a negative one.
    lblText->resize(px(W - 2 * textLeft), qMax(0, px(H - textTop - 850)));
    const double glyphW = lblX->width() * tpp;
    // The cross stands one glyph width, and a twip, in from the right edge, with its picture 10
    // twips further left; only the horizontal places change here.
    const double glyphLeft = W - 2 * glyphW - 1;
    lblX->move(px(glyphLeft), lblX->y());
    imgX->move(px(glyphLeft - 10), imgX->y());
    lblX->raise();
    lblTitle->setGeometry(0, lblTitle->y(), width(), lblTitle->sizeHint().height());
}

void frmBalloon::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawImage(0, 0, surface_);
}

void frmBalloon::resizeEvent(QResizeEvent *) { Form_Resize(); }

void frmBalloon::mouseMoveEvent(QMouseEvent *e) { MoveForm::FormMouseMove(this, e->buttons()); }

// ActivationChange arrives on gaining the focus as well as on losing it; the isActiveWindow test
// lets only the loss close the balloon.
void frmBalloon::changeEvent(QEvent *e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && ExitLostFocus && isVisible() && !isActiveWindow())
        close();
}

void frmBalloon::closeEvent(QCloseEvent *e)
{
    // without a main window there is no wake-up call to end
    if (Common::MainWindowLink *main = Common::mainWindowLink())
        main->setSohourTime(false);
    // Only the balloon that owns the flag clears it, so closing another one leaves it alone.
    if (Caller == QLatin1String("Doaa"))
        Common::DoaaBalloonOpen = false;
    Common::RestartHideTimer();
    QWidget::closeEvent(e);
}

// Handles the left button on the two close labels and passes everything else on. A press on either
// label swaps the picture on imgX.
bool frmBalloon::eventFilter(QObject *o, QEvent *e)
{
    if ((o != imgX && o != lblX) || (e->type() != QEvent::MouseButtonPress && e->type() != QEvent::MouseButtonRelease))
        return QWidget::eventFilter(o, e);
    auto *me = static_cast<QMouseEvent *>(e);
    if (e->type() == QEvent::MouseButtonPress && me->button() == Qt::LeftButton) {
        imgX->setPixmap(QPixmap::fromImage(imgX_Dn));
        return true;
    }
    if (e->type() == QEvent::MouseButtonRelease && me->button() == Qt::LeftButton) {
        imgX->setPixmap(QPixmap::fromImage(imgX_Up));
        // Qt sends the release to the label that took the press, even when the pointer has left
        // it, so dragging off before letting go cancels the close.
        if (static_cast<QWidget *>(o)->rect().contains(me->position().toPoint()))
            close(); // a click: press and release on the close button
        return true;
    }
    return QWidget::eventFilter(o, e);
}
