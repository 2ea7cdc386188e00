/*
 * Gives windows a painted gradient body and title bar, picture buttons for closing and minimising,
 * dragging by the body, and a switch between Arabic and English. A constructor applies the Frame
 * settings, and setSkin and addTitleButtons supply the look; until a skin is set, paintEvent draws
 * nothing. Painting also drives the language: a window that follows it compares its tag with the
 * wanted language on each paint and queues Form_Paint when they differ. Mouse moves and presses go
 * to MoveForm, while events of the title pictures arrive through eventFilter.
 */
#include "core/windows/skinnedwindow.h"

#include "core/runstep.h"
#include "core/uistate.h"
#include "core/windows/controls.h"
#include "core/windows/formhelpers.h"
#include "core/windows/language.h"
#include "core/windows/moveform.h"
#include "platform/system/fonts.h"
#include "platform/windows/twips.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace Common {

namespace {
// Red is in the low byte and blue in the third: 0x14A0F0 gives red 0xF0, green 0xA0, blue 0x14.
QColor vb(quint32 c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }
} // namespace

// The values fill Skin by position, so their order must follow its members. Members not listed
// keep the defaults of Skin.
Skin GreenSkin()
{
    return {QColor(0xFB, 0xF6, 0xE4), QColor(0xEC, 0xE0, 0xBA), QColor(0x14, 0x63, 0x42), QColor(0x0A, 0x3C, 0x28), 24,
            QColor(0xB5, 0x9B, 0x4C)};
}

// A barHeight of 0 makes PaintSkin leave the bar out.
Skin CalendarSkin(int barHeight)
{
    return {QColor(0xE4, 0xEE, 0xF8),
            QColor(0xF7, 0xF1, 0xDD),
            QColor(0x1F, 0x4E, 0x79),
            QColor(0x12, 0x33, 0x55),
            barHeight,
            QColor(0xB5, 0x9B, 0x4C)};
}

Skin CitySkin(int barHeight)
{
    return {QColor(0xEE, 0xF3, 0xF8),
            QColor(0xD5, 0xE1, 0xEE),
            QColor(0x1F, 0x4E, 0x79),
            QColor(0x12, 0x33, 0x55),
            barHeight,
            QColor(0x1F, 0x4E, 0x79)};
}

Skin QuranSkin()
{
    return {QColor(0xE6, 0xF2, 0xEA),
            QColor(0xF7, 0xF1, 0xDD),
            QColor(0x1F, 0x5E, 0x3F),
            QColor(0x2E, 0x7D, 0x55),
            30,
            QColor(0x1F, 0x5E, 0x3F),
            1,
            0};
}

// The order matters: the body fills the whole widget, the bar covers its top, and the border comes
// last so that neither fill hides it. A radius rounds only the border line, as both fills remain
// rectangular.
void PaintSkin(QWidget *w, QPainter &p, const Skin &skin)
{
    const bool rounded = skin.radius > 0;
    p.setRenderHint(QPainter::Antialiasing, rounded);
    QLinearGradient body(0, 0, 0, w->height());
    body.setColorAt(0, skin.bodyTop);
    body.setColorAt(1, skin.bodyBottom);
    p.fillRect(w->rect(), body);
    if (skin.barHeight > 0) { // a window without a bar of its own shows its body up to the top
        QLinearGradient bar(0, 0, 0, skin.barHeight);
        bar.setColorAt(0, skin.barTop);
        bar.setColorAt(1, skin.barBottom);
        p.fillRect(QRect(0, 0, w->width(), skin.barHeight), bar);
    }
    if (rounded) {
        p.setPen(QPen(skin.border, skin.borderWidth));
        // The inset keeps a wide pen inside the widget: a 2-pixel line centred 1 pixel in covers
        // exactly the outermost 2 pixels.
        p.drawRoundedRect(QRectF(w->rect()).adjusted(1, 1, -1, -1), skin.radius, skin.radius);
    } else {
        p.setPen(skin.border);
        // A one-pixel outline is drawn one pixel wider and higher than its rectangle, hence the
        // -1: at width 100 the right edge falls on column 99, the last one.
        p.drawRect(w->rect().adjusted(0, 0, -1, -1));
    }
}

TitleButtonColors BlueTitleColors()
{
    return {QColor(0xB0, 0x2A, 0x2A), QColor(0x2A, 0x5A, 0x9A), QColor(0x10, 0x2A, 0x55)};
}

TitleButtonColors QuranTitleColors()
{
    return {QColor(0xB0, 0x2A, 0x2A), QColor(0x2A, 0x6A, 0x4A), QColor(0x10, 0x3A, 0x25)};
}

SkinnedWindow::SkinnedWindow(const Frame &frame, QWidget *parent) : QWidget(parent)
{
    setObjectName(frame.name);
    setWindowTitle(frame.title);
    setWindowFlags(frame.flags);
    // followLanguage and switchLanguage compare this tag with the wanted language, so a window
    // that should be English counts as due for a switch from the start.
    setProperty("Tag", QStringLiteral("Arabic")); // designed in Arabic
    if (frame.designFont) {
        Platform::FontDesc design;
        design.name = QStringLiteral("Tahoma");
        design.charset = Platform::ArabicCharset;
        setFont(Platform::toQFont(design));
    }
    // A default QSize is invalid and leaves the window resizable.
    if (frame.size.isValid())
        setFixedSize(frame.size);
    // Reports moves with no button held too, so the keep-on-screen rule runs whenever the pointer
    // crosses the window.
    setMouseTracking(true);
    followLanguage_ = frame.followLanguage;
    paintOnShow_ = frame.paintOnShow;
    if (frame.deleteOnClose)
        setAttribute(Qt::WA_DeleteOnClose);
    if (frame.rightToLeft)
        setLayoutDirection(Qt::RightToLeft);
}

SkinnedWindow::SkinnedWindow(const QString &name, const QString &title, int width, int height, QWidget *parent)
    : SkinnedWindow(Frame{name, title, QSize(width, height), Qt::Tool | Qt::FramelessWindowHint, false, true}, parent)
{
    setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
    // The caption leaves 60 pixels free on both sides, which keeps it centred and clear of the
    // buttons: at width 400 it ends at x 340 and the minimise picture starts at 353. The title
    // serves as both the Arabic and the English text.
    fCaption = label(this, QStringLiteral("fCaption"), QRect(60, 3, width - 120, 20), title, title,
                     Qt::AlignHCenter | Qt::AlignVCenter);
    fCaption->setStyleSheet(QStringLiteral("color:#F4E7B0;font-weight:bold;font-size:10pt"));
    addTitleButtons(QRect(width - 25, 4, 18, 18), QRect(width - 47, 4, 18, 18));
    setSkin(GreenSkin());
}

QLabel *SkinnedWindow::addCaption(const QString &text, const QRect &r, const std::optional<QFont> &font,
                                  Qt::Alignment align)
{
    fCaption = new QLabel(text, this);
    fCaption->setObjectName(QStringLiteral("fCaption"));
    fCaption->setGeometry(r);
    fCaption->setProperty("Tag", text);
    if (font)
        fCaption->setFont(*font);
    fCaption->setStyleSheet(QStringLiteral("color:#F4E7B0"));
    fCaption->setAlignment(align);
    // Lets moves over the caption without a button reach the window's own handler.
    fCaption->setMouseTracking(true);
    fCaption->setToolTip(QLatin1Char(' ') + text); // the leading blank keeps it in its corner
    return fCaption;
}

void SkinnedWindow::addTitleButtons(const QRect &close, const QRect &minimise, const TitleButtonColors &colors)
{
    TitleButtons pictures;
    pictures.closeDown = Common::TitleButtonImage(true, true, colors);
    pictures.closeUp = Common::TitleButtonImage(true, false, colors);
    pictures.minimiseDown = Common::TitleButtonImage(false, true, colors);
    pictures.minimiseUp = Common::TitleButtonImage(false, false, colors);
    addTitleButtons(close, minimise, pictures);
}

void SkinnedWindow::addTitleButtons(const QRect &close, const QRect &minimise, const TitleButtons &pictures)
{
    // Must come before the labels are stored: it replaces the whole struct, including the close
    // and minimise pointers set at the end.
    buttons_ = pictures;
    const auto picture = [this](const char *n, const QRect &r, const QImage &img, const QString &tip) {
        auto *l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(n));
        l->setGeometry(r);
        l->setPixmap(QPixmap::fromImage(img));
        l->setToolTip(tip); // a leading blank keeps the pictures in their corner
        // Routes the label's mouse events to eventFilter, since a plain QLabel has no click
        // signal.
        l->installEventFilter(this);
        return l;
    };
    imgClose = picture("imgClose", close, buttons_.closeUp, QStringLiteral(" Close"));
    imgMinimize = picture("imgMinimize", minimise, buttons_.minimiseUp, QStringLiteral(" Minimize"));
    buttons_.close = imgClose;
    buttons_.minimise = imgMinimize;
}

void SkinnedWindow::setSkin(const Skin &skin)
{
    skin_ = skin;
    skinned_ = true;
}

QSize SkinnedWindow::TwipsSize(int width, int height)
{
    return QSize(Platform::twipsToPixels(width), Platform::twipsToPixels(height));
}

// The callback runs on every language query, which can mean every paint, so it should be quick,
// and whatever it captures must live as long as it can be called. An empty function returns the
// window to the program's own choice.
void SkinnedWindow::followHost(std::function<bool()> arabic) { hostArabic_ = std::move(arabic); }

// The host's answer wins over the program's choice. An empty result means no language is chosen,
// and both callers then leave the window as it is.
QString SkinnedWindow::interfaceLanguage() const
{
    if (hostArabic_)
        return hostArabic_() ? QStringLiteral("Arabic") : QStringLiteral("English");
    const Common::InterfaceChoices ui = Common::CurrentInterface();
    if (ui.OpArabic)
        return QStringLiteral("Arabic");
    if (ui.OpEnglish)
        return QStringLiteral("English");
    return {};
}

// Runs inside paintEvent, so it only queues the work; changing texts and layout in the middle of a
// paint would disturb the widgets being drawn. Once the tag matches, further paints queue nothing.
void SkinnedWindow::followLanguage()
{
    const QString wanted = interfaceLanguage();
    if (!wanted.isEmpty() && !isMinimized() && Common::FormTag(this) != wanted)
        queueFormPaint();
}

// Switches at once instead of queueing, and does so for a minimised window too.
void SkinnedWindow::switchLanguage()
{
    const QString wanted = interfaceLanguage();
    if (!wanted.isEmpty() && Common::FormTag(this) != wanted)
        Common::SwitchLanguage(this, wanted);
}

// Requests made before the queued call runs collapse into one. With this window as context, Qt
// drops the call if the window is destroyed first.
void SkinnedWindow::queueFormPaint()
{
    if (formPaintQueued_)
        return;
    formPaintQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the call, so a request made during Form_Paint is queued again and not
            // lost.
            formPaintQueued_ = false;
            Form_Paint();
        },
        Qt::QueuedConnection);
}

// Adding the flag keeps the other states, so a maximised window comes back maximised.
void SkinnedWindow::imgMinimize_Click() { setWindowState(windowState() | Qt::WindowMinimized); }

void SkinnedWindow::Form_Paint()
{
    // Tested again here because the window may have been minimised after the call was queued.
    if (isMinimized())
        return;
    Common::RunStep(qPrintable(objectName()), [this] { Common::FormPaintLanguage(this); });
}

// Gives 0 for a null widget or an unset colour, the same value as a stored black.
quint32 SkinnedWindow::BackColorOf(const QWidget *w)
{
    const QVariant v = w ? w->property("BackColor") : QVariant();
    return v.isValid() ? v.toUInt() : 0;
}

// The number is kept in its low-byte-red form for BackColorOf, while the style sheet gets the
// converted name: 0x0000FF becomes #ff0000. The widget must not be null.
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

// The font text lands inside the QGroupBox rule directly before "color:", so it must be empty or
// whole declarations ending in a semicolon, such as "font-size:9pt;".
QString GreenFrameStyle(const QString &font)
{
    return QStringLiteral(
               "QGroupBox{border:1px solid #B59B4C;border-radius:6px;margin-top:7px;"
               "background:rgba(255,255,255,110);font-weight:bold;%1color:#0E4D33}"
               "QGroupBox::title{subcontrol-origin:margin;subcontrol-position:top left;padding:0 4px;left:8px}")
        .arg(font);
}

QLabel *SkinnedWindow::label(QWidget *parent, QAnyStringView name, const QRect &r, const QString &arabic,
                             const QString &english, Qt::Alignment align)
{
    return Common::MakeLabel(parent, name, r, arabic, english, Common::LabelLook(align));
}

// The window itself is the parent here; the returned frame can in turn be passed as parent to the
// other helpers.
QGroupBox *SkinnedWindow::frame(QAnyStringView name, const QRect &r, const QString &arabic, const QString &english)
{
    return Common::MakeFrame(this, name, r, arabic, english,
                             {.style = GreenFrameStyle(), .rightToLeft = true, .mouseTracking = true});
}

QLineEdit *SkinnedWindow::textBox(QWidget *parent, QAnyStringView name, const QRect &r)
{
    return Common::MakeTextBox(parent, name, r);
}

QPushButton *SkinnedWindow::button(QWidget *parent, QAnyStringView name, const QRect &r, const QString &arabic,
                                   const QString &english)
{
    return Common::MakeButton(parent, name, r, arabic, english);
}

QRadioButton *SkinnedWindow::option(QWidget *parent, QAnyStringView name, const QRect &r, const QString &arabic,
                                    const QString &english)
{
    return Common::MakeOption(parent, name, r, arabic, english, Common::RightToLeftLook());
}

// Returning true stops the event from reaching the title picture; events that are not handled go
// on to the base class.
bool SkinnedWindow::eventFilter(QObject *o, QEvent *e)
{
    if (Common::TitleButtonEvent(
            buttons_, o, e, [this] { imgClose_Click(); }, [this] { imgMinimize_Click(); }))
        return true;
    return QWidget::eventFilter(o, e);
}

void SkinnedWindow::mouseMoveEvent(QMouseEvent *e) { MoveForm::FormMouseMove(this, e->buttons()); }

// A press only arms the drag, which waits for the pointer to travel the drag distance. With the
// right button also down, only the keep-on-screen rule applies.
void SkinnedWindow::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton)
        MoveForm::FormMouseMove(this, e->buttons());
}

void SkinnedWindow::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    if (paintOnShow_)
        queueFormPaint();
}

void SkinnedWindow::paintEvent(QPaintEvent *)
{
    // Comes before the skin test so that windows without a skin follow the language as well.
    if (followLanguage_)
        followLanguage();
    if (!skinned_)
        return;
    QPainter p(this);
    PaintSkin(this, p, skin_);
}

} // namespace Common
