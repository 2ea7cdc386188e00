/*
 * Builds the borderless start-up window, paints its picture in code, and reports progress through
 * SetStatus. Form_Load then decides whether the window is seen at all, completes the version line
 * and sets the shared RTLSupported flag. That flag is set in both modes, so Form_Load matters even
 * when the window stays hidden.
 */
#include "core/windows/frmstartup.h"

#include "core/common.h"
#include "core/windows/formhelpers.h"
#include "platform/system/timerhub.h"
#include "platform/windows/twips.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

using Platform::twipsRect;

frmStartup::frmStartup(QWidget *parent) : QWidget(parent, Qt::FramelessWindowHint | Qt::Tool)
{
    setObjectName(QStringLiteral("frmStartup"));
    setWindowTitle(QStringLiteral("Qorvi"));
    resize(twipsRect(0, 0, 7515, 4500).size());
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xF4, 0xF1, 0xE6));
    setPalette(pal);

    Image1 = new QLabel(this);
    Image1->setGeometry(twipsRect(0, 360, 7395, 4080));
    Image1->setScaledContents(true);
    {
        // a quiet splash drawn at run time: crescent and title over a green gradient
        QPixmap pm(Image1->size());
        QPainter p(&pm);
        QLinearGradient g(0, 0, 0, pm.height());
        g.setColorAt(0, QColor(0x0B, 0x5D, 0x3B));
        g.setColorAt(1, QColor(0x06, 0x2E, 0x1D));
        // A new pixmap starts with undefined content, so the gradient has to cover all of it
        // before anything else is drawn.
        p.fillRect(pm.rect(), g);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(0xF2, 0xD4, 0x7A));
        p.setPen(Qt::NoPen);
        QPainterPath moon;
        moon.addEllipse(QPointF(pm.width() / 2.0, 80), 50, 50);
        // The second circle, radius 46, is shifted 21 right and 12 up from the first, radius 50.
        // Subtracting it leaves a crescent thickest at the lower left, about 28 pixels.
        QPainterPath cut;
        cut.addEllipse(QPointF(pm.width() / 2.0 + 21, 68), 46, 46);
        p.drawPath(moon.subtracted(cut));
        p.setPen(QColor(0xF2, 0xD4, 0x7A));
        QFont f(QStringLiteral("DejaVu Serif"));
        f.setPixelSize(34);
        p.setFont(f);
        p.drawText(QRect(0, 140, pm.width(), 46), Qt::AlignCenter, QStringLiteral("Rovuzu"));
        QFont a(QStringLiteral("Amiri"));
        a.setPixelSize(30);
        p.setFont(a);
        p.drawText(QRect(0, 186, pm.width(), 50), Qt::AlignCenter, QStringLiteral("مواقيت الصلاة"));
        Image1->setPixmap(pm);
    }

    Image4 = new QLabel(this);
    Image4->setGeometry(twipsRect(40, 0, 360, 345));

    Label1 = new QLabel(QStringLiteral("Qorvi Bin Tuvek Version "), this);
    Label1->move(twipsRect(480, 45, 0, 0).topLeft());
    QFont lf(QStringLiteral("DejaVu Sans"));
    lf.setItalic(true);
    lf.setPixelSize(13);
    Label1->setFont(lf);
    Label1->setStyleSheet(QStringLiteral("color: blue; background: transparent;"));

    // Overlaps the lower edge of the picture and shows above it because Qt stacks later children
    // on top.
    Status = new QLabel(QStringLiteral("Status"), this);
    Status->setGeometry(twipsRect(20, 4260, 7360, 195));
    Status->setAlignment(Qt::AlignCenter);
    QFont sf(QStringLiteral("DejaVu Sans"));
    sf.setBold(true);
    sf.setPixelSize(11);
    Status->setFont(sf);
    Status->setStyleSheet(QStringLiteral("color: blue; background: #E0E0E0;"));

    // Stands at 5040 twips, below the window's height of 4500, so it exists for the direction test
    // without being seen.
    testRTL = new QLineEdit(this);
    testRTL->setGeometry(twipsRect(2280, 5040, 1000, 300));
}

// Puts a 20 wide child at x 10 in a 100 wide box, then turns the box right-to-left. A mirrored
// child would stand at 100 - 10 - 20 = 70; one still at 10 gives false.
bool frmStartup::probeRightToLeft(QWidget *probeParent)
{
    // The program places its controls by absolute position. Where the toolkit itself mirrored
    // such places for a right-to-left window, the program would leave mirroring to it.
    QWidget box(probeParent);
    box.resize(100, 20);
    QWidget child(&box);
    child.setGeometry(10, 0, 20, 10);
    box.setLayoutDirection(Qt::RightToLeft);
    return box.layoutDirection() == Qt::RightToLeft && child.geometry().x() == 70;
}

// With traceMode the window is centred on the primary screen, if there is one, and shown; ShowForm
// still refuses while the program is closing.
void frmStartup::Form_Load(bool traceMode)
{
    if (traceMode) {
        if (QScreen *s = QGuiApplication::primaryScreen())
            move(s->availableGeometry().center() - rect().center());
        Common::ShowForm(this);
    } else {
        hide();
    }
    Platform::TimerHub::instance().doEvents();
    Label1->setText(QStringLiteral("Qorvi Bin Tuvek Version ") + QStringLiteral(" ") + Common::AppVersion
                    + QStringLiteral(" Rev ") + QString::number(Common::AppRevision));
    // The label was given a position but no size for this longer text, which would otherwise be
    // cut off.
    Label1->adjustSize();
    raise();
    testRTL->setLayoutDirection(Qt::RightToLeft);
    // Both must hold: the text box accepts the direction, and placed children are mirrored.
    Common::RTLSupported = testRTL->layoutDirection() == Qt::RightToLeft && probeRightToLeft(this);
}

void frmStartup::SetStatus(const QString &text)
{
    Status->setText(text);
    // Paints at once instead of waiting for the event loop, so the text appears even while
    // start-up work keeps the loop from running.
    Status->repaint();
}
