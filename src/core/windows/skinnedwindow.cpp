#include "core/windows/skinnedwindow.h"

#include "core/runstep.h"
#include "core/uistate.h"
#include "core/windows/formhelpers.h"
#include "core/windows/language.h"
#include "core/windows/moveform.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

namespace Common {

namespace {
QColor vb(quint32 c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }
} // namespace

SkinnedWindow::SkinnedWindow(const QString &name, const QString &title, int width, int height, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(name);
    setWindowTitle(title);
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint); // no taskbar button
    setProperty("Tag", QStringLiteral("Arabic"));       // designed in Arabic
    setFixedSize(width, height);
    setMouseTracking(true);
    setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
    fCaption = label(this, QStringLiteral("fCaption"), QRect(60, 3, width - 120, 20), title, title,
                     Qt::AlignHCenter | Qt::AlignVCenter);
    fCaption->setStyleSheet(QStringLiteral("color:#F4E7B0;font-weight:bold;font-size:10pt"));
    buttons_.closeDown = Common::TitleButtonImage(true, true);
    buttons_.closeUp = Common::TitleButtonImage(true, false);
    buttons_.minimiseDown = Common::TitleButtonImage(false, true);
    buttons_.minimiseUp = Common::TitleButtonImage(false, false);
    const auto picture = [this](const char *n, const QRect &r, const QImage &img, const QString &tip) {
        auto *l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(n));
        l->setGeometry(r);
        l->setPixmap(QPixmap::fromImage(img));
        l->setToolTip(tip); // a leading blank keeps the pictures in their corner
        l->installEventFilter(this);
        return l;
    };
    imgClose = picture("imgClose", QRect(width - 25, 4, 18, 18), buttons_.closeUp, QStringLiteral(" Close"));
    imgMinimize = picture("imgMinimize", QRect(width - 47, 4, 18, 18), buttons_.minimiseUp, QStringLiteral(" Minimize"));
    buttons_.close = imgClose;
    buttons_.minimise = imgMinimize;
}

void SkinnedWindow::imgMinimize_Click()
{
    setWindowState(windowState() | Qt::WindowMinimized);
}

void SkinnedWindow::Form_Paint()
{
    if (isMinimized())
        return;
    Common::RunStep(qPrintable(objectName()), [this] { Common::FormPaintLanguage(this); });
}

quint32 SkinnedWindow::BackColorOf(const QWidget *w)
{
    const QVariant v = w ? w->property("BackColor") : QVariant();
    return v.isValid() ? v.toUInt() : 0;
}

void SkinnedWindow::SetBackColor(QWidget *w, quint32 color)
{
    w->setProperty("BackColor", color);
    w->setStyleSheet(QStringLiteral("background:%1;border:1px solid #444").arg(vb(color).name()));
}

void SkinnedWindow::SetShown(QLabel *l, const QString &text)
{
    l->setText(text);
    l->setProperty("Tag", text);
}

QLabel *SkinnedWindow::label(QWidget *parent, const QString &name, const QRect &r, const QString &arabic,
                             const QString &english, Qt::Alignment align)
{
    auto *l = new QLabel(arabic, parent);
    l->setObjectName(name);
    l->setGeometry(r);
    l->setProperty("Tag", english);
    l->setAlignment(align | Qt::AlignAbsolute);
    l->setMouseTracking(true);
    Common::SetRightToLeft(l, true);
    return l;
}

QGroupBox *SkinnedWindow::frame(const QString &name, const QRect &r, const QString &arabic, const QString &english)
{
    auto *g = new QGroupBox(arabic, this);
    g->setObjectName(name);
    g->setGeometry(r);
    g->setProperty("Tag", english);
    g->setMouseTracking(true);
    g->setStyleSheet(QStringLiteral(
        "QGroupBox{border:1px solid #B59B4C;border-radius:6px;margin-top:7px;"
        "background:rgba(255,255,255,110);font-weight:bold;color:#0E4D33}"
        "QGroupBox::title{subcontrol-origin:margin;subcontrol-position:top left;padding:0 4px;left:8px}"));
    Common::SetRightToLeft(g, true);
    return g;
}

QLineEdit *SkinnedWindow::textBox(QWidget *parent, const QString &name, const QRect &r)
{
    auto *t = new QLineEdit(parent);
    t->setObjectName(name);
    t->setGeometry(r);
    return t;
}

QPushButton *SkinnedWindow::button(QWidget *parent, const QString &name, const QRect &r, const QString &arabic,
                                   const QString &english)
{
    auto *b = new QPushButton(arabic, parent);
    b->setObjectName(name);
    b->setGeometry(r);
    b->setProperty("Tag", english);
    return b;
}

QRadioButton *SkinnedWindow::option(QWidget *parent, const QString &name, const QRect &r, const QString &arabic,
                                    const QString &english)
{
    auto *o = new QRadioButton(arabic, parent);
    o->setObjectName(name);
    o->setGeometry(r);
    o->setProperty("Tag", english);
    Common::SetRightToLeft(o, true);
    return o;
}

bool SkinnedWindow::eventFilter(QObject *o, QEvent *e)
{
    if (Common::TitleButtonEvent(buttons_, o, e, [this] { imgClose_Click(); }, [this] { imgMinimize_Click(); }))
        return true;
    return QWidget::eventFilter(o, e);
}

void SkinnedWindow::mouseMoveEvent(QMouseEvent *e)
{
    MoveForm::FormMouseMove(this, e->buttons());
}

void SkinnedWindow::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton)
        MoveForm::FormMouseMove(this, e->buttons());
}

void SkinnedWindow::paintEvent(QPaintEvent *)
{
    const Common::InterfaceChoices ui = Common::CurrentInterface();
    const QString tag = Common::FormTag(this);
    if ((ui.OpArabic && tag != QLatin1String("Arabic")) || (ui.OpEnglish && tag != QLatin1String("English")))
        QMetaObject::invokeMethod(this, [this] { Form_Paint(); }, Qt::QueuedConnection);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient body(0, 0, 0, height());
    body.setColorAt(0, QColor(0xFB, 0xF6, 0xE4));
    body.setColorAt(1, QColor(0xEC, 0xE0, 0xBA));
    p.fillRect(rect(), body);
    QLinearGradient bar(0, 0, 0, 24);
    bar.setColorAt(0, QColor(0x14, 0x63, 0x42));
    bar.setColorAt(1, QColor(0x0A, 0x3C, 0x28));
    p.fillRect(QRect(0, 0, width(), 24), bar);
    p.setPen(QPen(QColor(0xB5, 0x9B, 0x4C), 2));
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 6, 6);
}

} // namespace Common
