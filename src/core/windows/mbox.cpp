/*
 * Shows a modal message box with its own painted frame, title bar and buttons, and turns the
 * answer into a number: 6 for the first button, 2 for the third, 7 for anything else. MBox creates
 * the dialog and calls Form_Load, Setup and FormPaint in that order before exec, as each step
 * needs the fonts, texts or positions left by the one before. Mouse, keyboard and timer all end
 * the dialog through done(0), so the answer travels in the shared MBoxButtonIndex and MBoxTimedOut
 * and not in the dialog's result. Both hold the state of the latest box only.
 */
#include "core/windows/mbox.h"

#include "core/common.h"
#include "core/helpers/folderlink.h"
#include "core/log.h"
#include "core/msgbox.h"
#include "core/uistate.h"
#include "core/windows/language.h"
#include "platform/system/fonts.h"
#include "platform/system/timerhub.h"
#include "platform/windows/modal.h"
#include "platform/windows/picturebox.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace MBoxMod {

namespace {
// The row number is the scheme number; SchemeOf's upper limit of 9 must follow if rows are added.
const Scheme kSchemes[10] = {
    {0xC0C0C0, {128, 128}, {128, 128}, {128, 128}, 0xFFFFFF, 0x000000, 0xE0E0E0, 0x606060},
    {0xA0C0C0, {160, 96}, {160, 96}, {128, 64}, 0xC0F0F0, 0x3F0F0F, 0xB0D0D0, 0x608080},
    {0x80C0A0, {128, 32}, {160, 64}, {96, 0}, 0x80F0C0, 0x601040, 0x90D0B0, 0x406060},
    {0x2060E0, {208, 64}, {96, 0}, {64, 0}, 0x40A0F0, 0x103020, 0x7090D0, 0x102040},
    {0xE0A0A0, {240, 96}, {240, 96}, {240, 128}, 0x804040, 0x403000, 0xF08080, 0x802040},
    {0xA090A0, {160, 64}, {144, 0}, {160, 64}, 0xC0C0C0, 0x604010, 0x908090, 0x402040},
    {0xE0E0E0, {208, 128}, {160, 112}, {160, 112}, 0x202080, 0x000040, 0xE0E0E0, 0xE0E0E0},
    {0xE0E0E0, {0, 192}, {0, 192}, {0, 192}, 0xFFFFFF, 0xD05050, 0xD05050, 0x802020},
    {0x60E0E0, {240, 160}, {240, 160}, {128, 32}, 0x206000, 0x106040, 0x80FFFF, 0x208080},
    {0x1060A0, {240, 128}, {160, 48}, {96, 32}, 0x20F0A0, 0x10E040, 0x2080F0, 0x104080},
};
} // namespace

// On a number out of range out is left untouched, so the caller's own values stand.
bool SchemeOf(int scheme, Scheme &out)
{
    if (scheme < 0 || scheme > 9)
        return false;
    out = kSchemes[scheme];
    return true;
}

// Captions fill from the left, and the empty ones tell Setup how many buttons to show. A number
// out of range gives three empty strings, which leaves one button without text.
std::array<QString, 3> ButtonSet(int set)
{
    static const char *const sets[14][3] = {
        {"OK", "", ""},
        {"Agree !", "", ""},
        {"OK", "No way !", ""},
        {"OK", "Cancel", ""},
        {"Yes", "No", ""},
        {"Yes", "No", "Cancel"},
        {"Exit", "No way !", ""},
        {"Exit", "No way !", "Cancel"},
        {"Save", "Don't Save", ""},
        {"Load", "Don't Load", ""},
        {"Print", "Don't Print", ""},
        {"Enter", "Leave", ""},
        {"Enter", "Leave", "Cancel"},
        {"Agree !", "Don't Agree !", ""},
    };
    if (set < 0 || set > 13)
        return {};
    return {QString::fromLatin1(sets[set][0]), QString::fromLatin1(sets[set][1]), QString::fromLatin1(sets[set][2])};
}

// Reads the shared time-out flag, so it must be asked before another box is shown.
bool Confirmed(int result) { return result == 6 && !MBoxTimedOut; }

int MBox(const QVariant &prompt, int scheme, int buttons, int icon, const QString &title, const QVariant &interval)
{
    // Only a null title gets the default; an empty but non-null one stays empty.
    const QString shownTitle = title.isNull() ? QStringLiteral("Rovuzu") : title;
    // nothing waits for the user inside the scheduler's minute pass either: the athan goes on
    if (Common::QuietBoxes::active() || Common::NoteBoxes::active() || !Platform::canShowModal()) {
        // The shared state is reset here too, or the caller would see what an earlier box left
        // behind.
        MBoxButtonIndex = -1;
        MBoxTimedOut = false;
        Common::WriteLog(QStringLiteral("MBox [%1] %2 (answered 7 without a user)")
                             .arg(shownTitle, prompt.toString().replace(u'\n', u' ')));
        return 7;
    }
    // If something destroys the box while exec runs its event loop, the QPointer becomes null and
    // the delete below does nothing.
    QPointer<frmMBox> box = new frmMBox;
    box->Form_Load();
    box->Setup(prompt, scheme, buttons, icon, shownTitle, interval);
    MBoxButtonIndex = -1;
    box->FormPaint();
    box->exec();
    delete box.data();
    if (MBoxTimedOut)
        return 7; // a time-out is never a choice, whatever was pressed before
    // With Yes, No and Cancel the results are 6, 7 and 2. In a pair such as OK and Cancel the
    // second button has index 1 and so gives 7, not 2. An index of -1, no button chosen, gives 7
    // as well.
    switch (MBoxButtonIndex) {
    case 0:
        return 6;
    case 2:
        return 2;
    default:
        return 7;
    }
}

} // namespace MBoxMod

namespace {
constexpr int kWidth = 307, kHeight = 146; // 4605 x 2190 twips
constexpr int kButtonW = 76, kButtonH = 18, kButtonTop = 117;
// the prompt's place in the design: from x 9, at most 249 wide and 78 high; the icon at 248, 48
constexpr int kTextLeft = 9, kTextWidth = 249, kTextRoom = 78, kIconLeft = 248, kIconGap = 8;
// a prompt taller than the room makes the box taller, up to this much
constexpr int kMaxGrowth = 480;

// The translucent background lets the gradient of the title bar or button show behind the text.
// The text colour is set later, by Setup.
QLabel *designLabel(QWidget *parent, const char *face, bool bold)
{
    auto *l = new QLabel(parent);
    Platform::FontDesc d;
    d.name = QString::fromLatin1(face);
    d.size = 8.25;
    d.bold = bold;
    d.weight = bold ? 700 : 400;
    d.charset = Platform::ArabicCharset;
    l->setFont(Platform::toQFont(d));
    l->setAttribute(Qt::WA_TranslucentBackground);
    return l;
}

void setTextColour(QLabel *l, quint32 colour)
{
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, Platform::vbColor(colour));
    l->setPalette(pal);
}
} // namespace

// Setup lays the box out for left-to-right reading, which is why the tag starts as English;
// FormPaint mirrors it afterwards if needed. The dialog itself takes the focus, so key presses
// reach keyPressEvent.
frmMBox::frmMBox(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmMBox"));
    setWindowTitle(QStringLiteral("Message"));
    setProperty("Tag", QStringLiteral("English"));
    setModal(true);
    setFocusPolicy(Qt::StrongFocus);
    resize(kWidth, kHeight);
    surface_ = QImage(kWidth, kHeight, QImage::Format_RGB32);
    surface_.fill(Platform::vbColor(0xA0C0C0)); // design back colour

    Pic1 = new Platform::PictureBox(this);
    Pic1->setObjectName(QStringLiteral("Pic1"));
    Label3 = designLabel(Pic1, "Arial", true);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setGeometry(3, 2, 298, 13);
    Label3->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter | Qt::AlignAbsolute);
    Label2 = designLabel(this, "Tahoma", true);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setWordWrap(true);
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop | Qt::AlignAbsolute);
    connect(Label2, &QLabel::linkActivated, this, [](const QString &link) { Common::OpenFolderLink(QUrl(link)); });
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    // Keeps KindOf answering Image when there is no icon, so a language switch does not treat it
    // as a caption.
    Image1->setProperty("Image", true);
    Image1->setGeometry(248, 48, 32, 32);
    for (int i = 0; i < 3; ++i) {
        But1[i] = new Platform::PictureBox(this);
        But1[i]->setObjectName(QStringLiteral("But1_%1").arg(i));
        But1[i]->resize(kButtonW, kButtonH);
        But1[i]->installEventFilter(this);
        Label1[i] = designLabel(But1[i], "Arial", true);
        Label1[i]->setObjectName(QStringLiteral("Label1_%1").arg(i));
        Label1[i]->setGeometry(0, 2, 76, 19);
        Label1[i]->setAlignment(Qt::AlignHCenter | Qt::AlignTop | Qt::AlignAbsolute);
        // The caption lies over the button and receives the mouse first, so both are watched.
        Label1[i]->installEventFilter(this);
    }
    Timer1 = new Platform::HubTimer(QStringLiteral("frmMBox.Timer1"), this);
    Timer1->onTick = [this] { Timer1_Timer(); };
}

frmMBox::~frmMBox() = default;

// Must run before Setup, which measures the prompt's height with the font set here.
void frmMBox::Form_Load()
{
    Common::ApplyUserFonts(this, true);
    Common::DropAlwaysOnTop();
}

// Sizes the box from the prompt first, since the surface, the button row and the text position all
// follow from that height. It then paints the surface and buttons, sets the captions, places the
// buttons and starts the timer.
void frmMBox::Setup(const QVariant &prompt, int scheme, int buttons, int icon, const QString &title,
                    const QVariant &interval)
{
    // the prompt beside the icon, never under it: with an icon the text ends short of it; the
    // lines are measured first, and a prompt taller than the design's room makes the box taller
    // (buttons lower) so that every line shows
    const QImage pic = MBoxMod::IconImage(icon);
    Image1->setPixmap(pic.isNull() ? QPixmap() : QPixmap::fromImage(pic));
    // a carriage return before a line feed takes room at the end of a line, which pushes the
    // first letter of a right-aligned Arabic line out of the label
    const QString text = prompt.toString().replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // a prompt that names the program folder lets the user open it with a click
    if (Common::NamesProgramFolder(text)) {
        Label2->setTextFormat(Qt::RichText);
        Label2->setText(Common::WithFolderLink(text));
    } else {
        Label2->setText(text);
    }
    // 249 pixels without an icon; with one, 248 - 8 - 9 = 231.
    const int textW = pic.isNull() ? kTextWidth : kIconLeft - kIconGap - kTextLeft;
    const int wanted = Label2->heightForWidth(textW);
    // A prompt 100 high gives a growth of 22, so the buttons move from 117 to 139 and the box
    // becomes 168 high. One of 600 would need 522 and is held at 480.
    const int growth = std::clamp(wanted - kTextRoom, 0, kMaxGrowth);
    buttonTop_ = kButtonTop + growth;
    resize(kWidth, kHeight + growth);
    // The image has a fixed size, so a box that grew needs a new one before anything is painted.
    surface_ = QImage(kWidth, kHeight + growth, QImage::Format_RGB32);
    const int innerW = width(), innerH = height();
    Label3->move(Label3->x(), 2);
    // Three pixels in from the edge, clear of the two outlines drawn at 0 and 1.
    Pic1->setGeometry(3, 3, innerW - 6, 18);

    MBoxMod::Scheme s{0xA0C0C0, {0, 0}, {0, 0}, {0, 0}, 0, 0, 0, 0};
    const bool known = MBoxMod::SchemeOf(scheme, s);
    if (!known)
        s.back = 0xA0C0C0; // no colour set: the design back colour stays, all else black
    surface_.fill(Platform::vbColor(s.back));
    setTextColour(Label3, s.caption);
    for (QLabel *l : Label1)
        setTextColour(l, s.caption);
    setTextColour(Label2, s.prompt);

    // gradient: row 0 has the top values, row 17 the bottom ones
    const int rows = Pic1->height();
    double r = s.red[0], g = s.green[0], b = s.blue[0];
    // From 160 to 96 over 18 rows the step is 64 / 17, about 3.76: row 0 is 160, row 1 rounds to
    // 156 and row 17 is 96. A channel that rises gets a negative step. The running values stay
    // unrounded so that errors do not add up.
    const double dr = (s.red[0] - s.red[1]) / double(rows - 1);
    const double dg = (s.green[0] - s.green[1]) / double(rows - 1);
    const double db = (s.blue[0] - s.blue[1]) / double(rows - 1);
    for (int y = 0; y < rows; ++y) {
        const QColor c(int(std::nearbyint(r)), int(std::nearbyint(g)), int(std::nearbyint(b)));
        Pic1->line(0, y, Pic1->width(), y, c);
        // One loop paints title bar and buttons because both are 18 high; changing one height
        // alone would break this.
        for (auto *btn : But1)
            btn->line(0, y, btn->width(), y, c);
        r -= dr;
        g -= dg;
        b -= db;
    }
    light_ = Platform::vbColor(s.light);
    dark_ = Platform::vbColor(s.dark);
    Platform::drawBox(surface_, 0, 0, innerW - 1, innerH - 1, light_);
    Platform::drawBox(surface_, 1, 1, innerW - 2, innerH - 2, dark_);
    // Comes after the gradient, which would otherwise paint over the button edges.
    for (int i = 0; i < 3; ++i)
        drawButton(i, false);
    for (QLabel *l : Label1) {
        l->setText(QString());
        l->move(0, 2);
    }
    const std::array<QString, 3> captions = MBoxMod::ButtonSet(buttons);
    for (int i = 0; i < 3; ++i)
        Label1[i]->setText(captions[i]);

    // Start from the first button alone; the branches below show the others as the captions
    // require.
    But1[1]->hide();
    But1[2]->hide();
    const double w = But1[0]->width(), c = innerW / 2.0;
    // The vertical place comes first; SetControlLeft then changes only x and keeps it.
    for (auto *btn : But1)
        btn->move(btn->x(), buttonTop_);
    // In a box 307 wide the centre is 153.5. One button stands at 115.5, a pair at 71.5 and 159.5,
    // and three at 33.5, 115.5 and 197.5. The halves are kept so that mirroring is exact: 307 -
    // (71.5 + 76) = 159.5.
    if (Label1[1]->text().isEmpty() && Label1[2]->text().isEmpty()) {
        Common::SetControlLeft(But1[0], c - w / 2);
    } else if (Label1[2]->text().isEmpty()) {
        Common::SetControlLeft(But1[0], c - w - 6);
        Common::SetControlLeft(But1[1], c + 6);
        But1[1]->show();
    } else {
        Common::SetControlLeft(But1[1], c - w / 2);
        Common::SetControlLeft(But1[0], c - w / 2 - w - 6);
        Common::SetControlLeft(But1[2], c + w / 2 + 6);
        But1[1]->show();
        But1[2]->show();
    }

    const int h = std::clamp(wanted, 16, kTextRoom + growth);
    // Centres the text slightly above the middle. A full 78 in the box of 146 gives 73 - 39 - 5 =
    // 29, ending at 107, above the buttons; a prompt of 100 in a box of 168 starts at 29 too.
    const double top = innerH / 2.0 - h / 2.0 - 5;
    Label2->setGeometry(kTextLeft, int(std::nearbyint(top)), textW, h);

    Label3->setText(title);
    bool ok = false;
    const double ms = interval.toDouble(&ok);
    // Without a positive number no timer runs and the box waits for the user. The cap keeps the
    // conversion to int within range.
    if (ok && ms > 0) {
        Timer1->setInterval(int(std::min(ms, 2147483647.0)));
        Timer1->setEnabled(true);
    }
    MBoxMod::MBoxButtonIndex = -1;
    update();
}

// Each text is stored as its own counterpart, so a language switch mirrors the box and its reading
// direction while the wording stays as the caller gave it. Setup must have set the texts already,
// or the switch would blank them.
void frmMBox::FormPaint()
{
    if (isMinimized())
        return;
    for (QLabel *l : Label1)
        Common::SetControlTag(l, l->text());
    Common::SetControlTag(Label2, Label2->text());
    Common::SetControlTag(Label3, Label3->text());
    Common::FormPaintLanguage(this);
}

void frmMBox::Form_Activate()
{
    // Clears what an earlier box left, so that only this box's own timer can mark it as timed out.
    MBoxMod::MBoxTimedOut = false;
    for (QLabel *l : Label1)
        l->setText(l->text().trimmed());
    Label2->setText(Label2->text().trimmed());
    Label3->setText(Label3->text().trimmed());
    // Reads the two edge colours back from the first button as drawn unpressed: light at the top
    // left corner, dark at the bottom right.
    light_ = But1[0]->point(0, 0);
    dark_ = But1[0]->point(But1[0]->width() - 1, But1[0]->height() - 1);
}

void frmMBox::Timer1_Timer()
{
    // Set before done, because MBox looks at the flag as soon as exec returns.
    MBoxMod::MBoxTimedOut = true;
    Timer1->setEnabled(false);
    done(0);
}

void frmMBox::drawButton(int i, bool pressed)
{
    Platform::PictureBox *b = But1[i];
    const int w = b->width(), h = b->height();
    // Pressing exchanges the light and dark edges, which makes the button look sunken. The bottom
    // and right lines go over the outline, so they must be drawn last.
    const QColor outline = pressed ? dark_ : light_;
    const QColor edge = pressed ? light_ : dark_;
    b->box(0, 0, w - 1, h - 1, outline);
    b->line(0, h - 1, w, h - 1, edge);
    b->line(w - 1, 0, w - 1, h - 1, edge);
}

// Handles press and release for the three buttons and their captions and leaves other events to
// QDialog. The events it handles are consumed.
bool frmMBox::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() != QEvent::MouseButtonPress && e->type() != QEvent::MouseButtonRelease)
        return QDialog::eventFilter(o, e);
    int index = -1;
    bool onCaption = false;
    for (int i = 0; i < 3; ++i) {
        if (o == But1[i])
            index = i;
        if (o == Label1[i]) {
            index = i;
            onCaption = true;
        }
    }
    if (index < 0)
        return QDialog::eventFilter(o, e);
    Platform::PictureBox *b = But1[index];
    if (e->type() == QEvent::MouseButtonPress) {
        drawButton(index, true);
        // The exact left edge moves by one and back on release, so a half pixel survives the
        // click: 115.5, 116.5, 115.5.
        Common::SetControlLeft(b, Common::ControlLeft(b) + 1);
        b->move(b->x(), buttonTop_ + 1);
    } else {
        drawButton(index, false);
        Common::SetControlLeft(b, Common::ControlLeft(b) - 1);
        b->move(b->x(), buttonTop_);
        MBoxMod::MBoxButtonIndex = index;
        if (onCaption)
            done(0);
    }
    return true;
}

void frmMBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Only the background and the outer frame come from the image; the title bar, buttons and
    // labels are child widgets and paint themselves.
    p.drawImage(0, 0, surface_);
}

void frmMBox::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Centres the box on the part of the screen left free by taskbars and docks; without a screen
    // it stays where it is.
    move(screen() ? screen()->availableGeometry().center() - rect().center() : pos());
    Form_Activate();
    // a frameless box gets no focus from some window managers by itself: ask for it, so that
    // the keyboard answers the box and not the window behind it
    raise();
    activateWindow();
    setFocus(Qt::ActiveWindowFocusReason);
}

// For Yes, No and Cancel this is 2, so Escape gives the result 2; for a pair it is 1, giving 7;
// for a lone OK it is 0, so Escape counts as OK and gives 6.
int frmMBox::CancelButton() const
{
    // the last button shown: Cancel of a three-button set, the "No" of a pair, or the one button
    for (int i = 2; i > 0; --i)
        if (But1[i]->isVisibleTo(this) && !Label1[i]->text().isEmpty())
            return i;
    return 0;
}

// The keyboard's way to an answer: the index is stored before done, as MBox reads it right after
// exec.
void frmMBox::Choose(int index)
{
    if (index < 0 || index > 2)
        return;
    MBoxMod::MBoxButtonIndex = index;
    done(0);
}

void frmMBox::keyPressEvent(QKeyEvent *e)
{
    // Enter answers as the first (default) button; Escape as the cancelling one
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The Enter key of the number pad carries KeypadModifier and must still answer;
        // combinations such as Ctrl+Enter do not.
        if (e->modifiers() & ~Qt::KeypadModifier)
            break;
        Choose(0);
        return;
    case Qt::Key_Escape:
        Choose(CancelButton());
        return;
    default:
        break;
    }
    // QDialog's own key handling is not called, so its reject on Escape cannot close the box
    // without an index being stored.
    e->ignore();
}
