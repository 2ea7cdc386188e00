/*
 * Puts up one of two small borderless windows near the bottom-right corner of the primary screen,
 * with their pictures and cells made in code. ShowAthanPopup returns the window of the chosen
 * design if it is already visible; otherwise it builds one, shapes it, shows it and activates it,
 * in that order. Each constructor enables two timers: Timer2 drives the blinking and Timer1 closes
 * the window, whose closeEvent stops both. The picture design blinks by swapping two labels, the
 * dot design by recolouring its 41 cells.
 */
#include "scheduler/windows/athanpopups.h"

#include "core/common.h"
#include "core/log.h"
#include "core/windows/formhelpers.h"
#include "core/windows/windowregistry.h"
#include "platform/windows/shapecontrols.h"
#include "platform/windows/transparent.h"
#include "platform/windows/twips.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScreen>

namespace {

int px(double twips) { return Platform::twipsToPixels(twips); }

// Unpacks a 0x00BBGGRR number, whose lowest byte is red: frmAthanOld::Dark, 0x19F0, becomes red
// 0xF0, green 0x19 and blue 0.
QColor vb(quint32 c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

constexpr int PictureWidth = 556;
constexpr int PictureHeight = 250;
constexpr int Horizon = 160; // where the sky meets the field, in picture pixels

QSize screenSize()
{
    // Without a primary screen, Placement still gets a plausible size to work from.
    const QScreen *s = QGuiApplication::primaryScreen();
    return s ? s->geometry().size() : QSize(800, 600);
}

} // namespace

namespace AthanPopups {
// The sums stay in twips as doubles and are converted to pixels once, at the end. For frmAthan the
// top lies 1.7 * 2625 = 4462.5 twips above the bottom edge, which leaves 0.7 * 2625 = 1837.5 twips
// free below the window.
QPoint Placement(const QSize &screen, int widthTwips, int heightTwips)
{
    const double left = double(screen.width()) * Platform::TwipsPerPixel - widthTwips - 150;
    const double top = double(screen.height()) * Platform::TwipsPerPixel - 1.7 * heightTwips;
    return {px(left), px(top)};
}
} // namespace AthanPopups

// ---- the picture design -----------------------------------------------------------------------

QImage frmAthan::BackgroundPicture()
{
    QImage img(PictureWidth, PictureHeight, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, Horizon);
    sky.setColorAt(0, QColor(0x3A, 0x9A, 0xE0));
    sky.setColorAt(0.55, QColor(0x9F, 0xD6, 0xF5));
    sky.setColorAt(1, Qt::white);
    p.fillRect(QRect(0, 0, PictureWidth, Horizon), sky);
    QLinearGradient field(0, Horizon, 0, PictureHeight);
    field.setColorAt(0, QColor(0x8E, 0xD0, 0x6A));
    field.setColorAt(1, QColor(0x1E, 0x6B, 0x2A));
    // a gentle rise of the field towards the middle
    QPainterPath ground;
    // The curve starts and ends at y = 166, and its control points at y = 150 pull it up to y =
    // 154 in the middle, six pixels above the horizon.
    ground.moveTo(0, Horizon + 6);
    ground.cubicTo(PictureWidth * 0.3, Horizon - 10, PictureWidth * 0.7, Horizon - 10, PictureWidth, Horizon + 6);
    ground.lineTo(PictureWidth, PictureHeight);
    ground.lineTo(0, PictureHeight);
    ground.closeSubpath();
    // The white strip has to be painted before the field, because the middle of the field rises
    // into it.
    p.fillRect(QRect(0, Horizon - 12, PictureWidth, 12), Qt::white);
    p.fillPath(ground, field);
    return img;
}

// Starts from the same background that Image2 shows alone, so swapping the two labels makes only
// the letters appear and vanish.
QImage frmAthan::WordsPicture()
{
    QImage img = BackgroundPicture();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    f.setPixelSize(150);
    QPainterPath words;
    words.addText(0, 0, f, QStringLiteral("الله اكبر"));
    // fit the words into the picture with a margin, centred
    const QRectF box = words.boundingRect();
    // The smaller ratio wins, so the words keep their proportions and neither side overflows. A
    // box of 600 by 150 gives 516 / 600 = 0.86 and 210 / 150 = 1.4, so the scale is 0.86.
    const double scale = std::min((PictureWidth - 40) / box.width(), (PictureHeight - 40) / box.height());
    QTransform t;
    // QTransform applies the last call first: the centre of the words moves to the origin, they
    // are scaled there, and then they go to the centre of the picture.
    t.translate(PictureWidth / 2.0, PictureHeight / 2.0);
    t.scale(scale, scale);
    t.translate(-box.center().x(), -box.center().y());
    const QPainterPath placed = t.map(words);
    const QRectF r = placed.boundingRect();
    // a soft shadow, then the letters in the colours of the rainbow from right to left
    p.fillPath(placed.translated(4, 4), QColor(0, 0, 0, 90));
    // The gradient runs from right to left, so its first colour falls on the side where Arabic
    // reading begins.
    QLinearGradient rainbow(r.right(), 0, r.left(), 0);
    const QColor bands[] = {QColor(0xE5, 0x1C, 0x23), QColor(0xFF, 0x8C, 0x00), QColor(0xFF, 0xD7, 0x00),
                            QColor(0x2E, 0xB8, 0x2E), QColor(0x1E, 0x7B, 0xE6), QColor(0x4B, 0x2A, 0xB0),
                            QColor(0x9B, 0x30, 0xC8)};
    // Seven colours need six equal steps, so the stops run from 0 / 6 = 0 to 6 / 6 = 1.
    for (int i = 0; i < 7; ++i)
        rainbow.setColorAt(i / 6.0, bands[i]);
    p.fillPath(placed, rainbow);
    p.strokePath(placed, QPen(QColor(0x20, 0x20, 0x20), 2));
    return img;
}

frmAthan::frmAthan(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmAthan"));
    setWindowTitle(QStringLiteral("Athan"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint); // a tool window stays out of the taskbar
    // Qt deletes the window after an accepted close, so a pointer to it must not be kept beyond
    // that.
    setAttribute(Qt::WA_DeleteOnClose);
    setProperty("Tag", QStringLiteral("Arabic"));
    setFixedSize(px(WidthTwips), px(HeightTwips));

    const auto picture = [this](const char *name, const QImage &img, const QRect &r) {
        auto *l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setScaledContents(true);
        l->setPixmap(QPixmap::fromImage(img));
        l->setGeometry(r);
        return l;
    };
    // the background alone waits below the window's lower edge until the window is activated
    Image2 = picture("Image2", BackgroundPicture(), Platform::twipsRect(2160, 3240, 1455, 735));
    Image1 = picture("Image1", WordsPicture(), Platform::twipsRect(0, 0, 5175, 2655));

    // The times count from construction, not from the moment the window is shown.
    Timer1.setInterval(5000);
    Timer1.onTick = [this] { Timer1_Timer(); };
    Timer2.setInterval(500);
    Timer2.onTick = [this] { Timer2_Timer(); };
    Timer1.setEnabled(true);
    Timer2.setEnabled(true);
}

frmAthan::~frmAthan() = default;

// Expects the window to be shaped already, since this is where Image2 leaves its waiting place and
// comes to lie exactly under Image1.
void frmAthan::Form_Activate()
{
    Common::ShowForm(this);
    Image2->setGeometry(Image1->geometry());
    move(AthanPopups::Placement(screenSize(), WidthTwips, HeightTwips));
}

void frmAthan::Timer1_Timer() { close(); }

// The first line flips Image1 and the second reads its new state, so the order matters: after each
// tick exactly one of the two is set visible. The first tick hides the words and leaves the
// background.
void frmAthan::Timer2_Timer()
{
    Image1->setVisible(Image1->isHidden());
    Image2->setVisible(Image1->isHidden());
}

// Once the timers are off, no further tick reaches a window that is waiting for deletion.
void frmAthan::closeEvent(QCloseEvent *e)
{
    Timer1.setEnabled(false);
    Timer2.setEnabled(false);
    e->accept();
}

// ---- the dot design ---------------------------------------------------------------------------

const std::array<QPoint, 41> &frmAthanOld::CellPlaces()
{
    // The position in this list is the cell's index in ld and colors_, so reordering it changes
    // which cells start dark. Cells are 195 twips square; the first five lie 240 apart, which
    // leaves gaps of 45.
    static const std::array<QPoint, 41> places = {{
        {4800, 480},  {4800, 720},  {4800, 960},  {4800, 1200}, {4800, 1440}, {4320, 480},  {4320, 720},
        {4320, 960},  {4320, 1200}, {4320, 1440}, {4080, 1440}, {3840, 1440}, {3840, 1200}, {3840, 960},
        {3600, 1440}, {3360, 1440}, {3360, 1200}, {3360, 960},  {3120, 960},  {2880, 1200}, {3120, 1320},
        {2400, 1440}, {2400, 1200}, {2400, 960},  {2400, 720},  {2400, 240},  {2160, 360},  {1920, 480},
        {1800, 720},  {1920, 960},  {1920, 1200}, {1680, 1200}, {1440, 1200}, {1440, 960},  {1200, 1200},
        {960, 960},   {960, 1200},  {840, 1440},  {600, 1440},  {360, 1440},  {1320, 1560},
    }};
    return places;
}

frmAthanOld::frmAthanOld(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmAthanOld"));
    setWindowTitle(QStringLiteral("Athan"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(px(WidthTwips), px(HeightTwips));

    Shape1 = new Platform::ShapeControl(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->Shape = Platform::ShapeControl::RoundedRectangle;
    Shape1->BackStyle = 0; // a frame: only its outline belongs to the window's shape
    Shape1->BorderColor = vb(0x0080FFFF);
    Shape1->setGeometry(Platform::twipsRect(120, 120, 5055, 1815));

    const std::array<QPoint, 41> &places = CellPlaces();
    for (int i = 0; i < 41; ++i) {
        auto *cell = new QLabel(this);
        cell->setObjectName(QStringLiteral("ld%1").arg(i));
        cell->setFrameShape(QFrame::Box);
        cell->setLineWidth(1);
        // Without this the label would not paint the palette's Window colour, which is what
        // setCellColor changes.
        cell->setAutoFillBackground(true);
        cell->setToolTip(QStringLiteral(" "));
        cell->setGeometry(Platform::twipsRect(places[i].x(), places[i].y(), 195, 195));
        // The label must be in ld before setCellColor runs, because that method reaches it through
        // the array.
        ld[i] = cell;
        setCellColor(i, i < 5 ? Dark : Yellow);
    }

    Timer1.setInterval(2000);
    Timer1.onTick = [this] { Timer1_Timer(); };
    Timer2.setInterval(250);
    Timer2.onTick = [this] { AllahAkbar(); };
    Timer1.setEnabled(true);
    Timer2.setEnabled(true);
}

frmAthanOld::~frmAthanOld() = default;

// An index outside 0 to 40 yields 0, which is also the value of black.
quint32 frmAthanOld::CellColor(int index) const { return index >= 0 && index < 41 ? colors_[index] : 0; }

// Keeps the raw number beside the palette so CellColor can return it unconverted. The index is not
// checked here; callers pass 0 to 40.
void frmAthanOld::setCellColor(int index, quint32 color)
{
    colors_[index] = color;
    QPalette pal = ld[index]->palette();
    pal.setColor(QPalette::Window, vb(color));
    pal.setColor(QPalette::WindowText, Qt::black);
    ld[index]->setPalette(pal);
}

void frmAthanOld::Form_Activate()
{
    Common::ShowForm(this);
    move(AthanPopups::Placement(screenSize(), WidthTwips, HeightTwips));
    // An odd count makes the next blink step dark.
    BlinkCount = 1;
}

void frmAthanOld::AllahAkbar()
{
    // All cells take one colour, so the first tick ends the mixed start of five dark and 36 yellow
    // cells: count 1 gives Dark, 2 gives Yellow, 3 gives Dark again.
    const quint32 color = (BlinkCount % 2 != 0) ? Dark : Yellow;
    for (int i = 0; i < 41; ++i)
        setCellColor(i, color);
    // The sum is made in int and narrowed, so 32767 is followed by -32768. The colours still
    // alternate, because the test above compares with 0 and so also accepts the remainder -1 of
    // negative odd counts.
    BlinkCount = static_cast<std::int16_t>(BlinkCount + 1);
}

void frmAthanOld::Timer1_Timer() { close(); }

void frmAthanOld::closeEvent(QCloseEvent *e)
{
    Timer1.setEnabled(false);
    Timer2.setEnabled(false);
    e->accept();
}

// ---- opening ----------------------------------------------------------------------------------

QWidget *ShowAthanPopup(bool picture, const Common::ProgramState &state)
{
    if (state.Closing)
        return nullptr;
    Common::WindowRegistry &open = Common::windows();
    if (picture) {
        frmAthan *athan = open.find<frmAthan>();
        // A window that was found but is not visible is not reused: closeEvent has stopped its
        // timers and Form_Activate does not start them again, so it would neither blink nor close.
        if (athan && athan->isVisible())
            return athan;
        athan = new frmAthan;
        open.keep(athan);
        // shaped before the activation moves Image2 over Image1 (their overlap would cancel out)
        Transparent::ShapeWindow(athan, Common::WriteLog);
        Common::ShowForm(athan);
        athan->Form_Activate();
        return athan;
    }
    // The lookup goes by type, so a visible picture window does not keep the dot window from
    // opening.
    frmAthanOld *dots = open.find<frmAthanOld>();
    if (dots && dots->isVisible())
        return dots;
    dots = new frmAthanOld;
    open.keep(dots);
    Transparent::ShapeWindow(dots, Common::WriteLog);
    Common::ShowForm(dots);
    dots->Form_Activate();
    return dots;
}
