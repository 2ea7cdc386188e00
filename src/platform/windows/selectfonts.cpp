/*
 * Lets the user pick a font, its effects and a colour, and writes them back on OK.
 * FontDialog::Show packs the caller's font into a Request, runs either the chooser it was given or
 * qtChooser, and unpacks the Choice. Face names travel between them as 32-byte ANSI fields, which
 * StringToBytes fills and faceText reads. The flags are the only state carried from one Show to
 * the next.
 */
#include "platform/windows/selectfonts.h"

#include "platform/system/codepage.h"
#include "platform/numbers/numbers.h"
#include "platform/windows/modal.h"

#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace SelectFonts {

namespace {

// A name that fills the whole field has no NUL, and then all the bytes are taken.
QString faceText(const QByteArray &field)
{
    const int nul = field.indexOf('\0');
    return Platform::fromAnsi(nul < 0 ? field : field.left(nul));
}

// Enter that reaches the chooser inside (typed in its fields) is the dialog's OK: the chooser,
// shown without its own buttons, would keep it.
class EnterAccepts : public QObject {
public:
    // The dialog is also the QObject parent, so the filter is deleted together with it.
    explicit EnterAccepts(QDialog *dialog) : QObject(dialog), dialog_(dialog) {}

protected:
    // Qt passes a key press that a field leaves unhandled up to its parent, so it reaches the
    // chooser, where this filter sees it first. Returning true ends the key there; false lets the
    // chooser have it.
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent *>(e)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        dialog_->accept();
        return true;
    }

private:
    QDialog *dialog_;
};

// A false return leaves out untouched. The widgets are children of dlg and go with it, so the
// chosen font is read before the function returns.
bool qtChooser(const Request &req, Choice &out)
{
    if (!Platform::canShowModal())
        return false;
    QDialog dlg(req.owner);
    dlg.setWindowTitle(QStringLiteral("Font"));
    auto *layout = new QVBoxLayout(&dlg);
    auto *fonts = new QFontDialog(&dlg);
    // Makes the font dialog an ordinary child widget that the layout can hold, instead of a window
    // of its own.
    fonts->setWindowFlags(Qt::Widget);
    fonts->setOptions(QFontDialog::NoButtons);
    // the chooser is a dialog of its own inside ours: its Escape (or Enter) would hide it and
    // leave an empty frame, so its answer is the whole dialog's
    QObject::connect(fonts, &QDialog::rejected, &dlg, &QDialog::reject);
    QObject::connect(fonts, &QDialog::accepted, &dlg, &QDialog::accept);
    fonts->installEventFilter(new EnterAccepts(&dlg));
    QFont start(faceText(req.faceName));
    // Qt accepts only point sizes above 0; otherwise the font keeps its default size.
    if (req.size > 0)
        start.setPointSizeF(req.size);
    start.setBold(req.weight >= 700);
    start.setItalic(req.italic);
    start.setUnderline(req.underline);
    start.setStrikeOut(req.strikethrough);
    fonts->setCurrentFont(start);
    layout->addWidget(fonts);
    QColor colour = Platform::vbColor(req.colour);
    auto *colourButton = new QPushButton(QStringLiteral("Colour..."), &dlg);
    auto paintButton = [&] { colourButton->setStyleSheet(QStringLiteral("color: %1").arg(colour.name())); };
    paintButton();
    QObject::connect(colourButton, &QPushButton::clicked, &dlg, [&] {
        const QColor c = QColorDialog::getColor(colour, &dlg);
        if (c.isValid()) {
            colour = c;
            paintButton();
        }
    });
    layout->addWidget(colourButton);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
    // Enter answers OK, not the colour chooser
    colourButton->setAutoDefault(false);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    layout->addWidget(buttons);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    const QFont f = fonts->currentFont();
    // The field must have its 32 bytes before the call, since StringToBytes lets an empty array
    // grow to any length. "Arial" becomes 5 letters and 27 NULs.
    out.faceName = QByteArray(32, '\0');
    StringToBytes(out.faceName, f.family());
    out.pointSizeTenths = Common::ClampInt32(f.pointSizeF() * 10);
    out.bold = f.bold();
    out.italic = f.italic();
    out.underline = f.underline();
    out.strikethrough = f.strikeOut();
    out.charset = req.charset;
    out.colour = Platform::toVbColor(colour);
    out.flags = req.flags;
    return true;
}

} // namespace

// A point is 20 twips, so 10 pt at 15 twips per pixel is 200 / 15, giving -13. In the Windows font
// record a negative height means the character height, not the cell height.
int LogFontHeight(double size, int twipsPerPixelY) { return -Common::ClampInt32(size * 20 / twipsPerPixelY); }

bool IsArrayEmpty(const QByteArray &array) { return array.isEmpty(); }

void StringToBytes(QByteArray &array, const QString &text)
{
    const QByteArray ansi = Platform::toAnsi(text);
    if (IsArrayEmpty(array)) {
        array = ansi;
        return;
    }
    const int n = int(array.size());
    QByteArray fitted = ansi.left(n);
    fitted.append(QByteArray(n - fitted.size(), '\0'));
    array = fitted;
}

int FontDialog::Show(Platform::FontDesc &font, quint32 &colour, QWidget *owner)
{
    // Keeps only the bits in 0x7E06 from the last dialog and sets the three fixed ones: 0x240A
    // becomes 0x2402, then 0x2543. This happens before the dialog, so it stays even after a
    // cancel.
    flags_ = (flags_ & 0x7E06u) | 0x141u;
    Request req;
    req.faceName = QByteArray(32, '\0');
    StringToBytes(req.faceName, font.name);
    req.height = LogFontHeight(font.size);
    // The request's weight follows the bold flag alone; font.weight is not read, and after OK it
    // is set to 700 or 400.
    req.weight = font.bold ? 700 : 400;
    req.italic = font.italic;
    req.underline = font.underline;
    req.strikethrough = font.strikethrough;
    req.charset = font.charset;
    req.size = font.size;
    req.colour = colour;
    req.flags = flags_;
    req.owner = owner;
    Choice c;
    const bool ok = chooser_ ? chooser_(req, c) : qtChooser(req, c);
    if (!ok)
        return 0;
    flags_ = c.flags;
    font.name = faceText(c.faceName);
    // Sizes come back in tenths of a point: 120 is 12.0.
    font.size = c.pointSizeTenths / 10.0;
    font.bold = c.bold;
    font.italic = c.italic;
    font.underline = c.underline;
    font.strikethrough = c.strikethrough;
    font.charset = c.charset;
    font.weight = c.bold ? 700 : 400;
    colour = c.colour;
    return 1;
}

} // namespace SelectFonts
