/*
 * Turns a window between its Arabic and English forms in place. SwitchLanguage walks the list from
 * FormControls, mirrors each control's left edge within its parent, and exchanges the shown
 * caption, header text and alignment with the counterpart kept beside them, so a second pass
 * restores the first state. FormPaintLanguage compares the window's tag with the interface choice
 * and starts the switch; the event filter calls it at each showing. ApplyUserFonts walks the same
 * list but touches fonts, colours and heights only. Both depend on KindOf, whose answer decides
 * what a control has to exchange or keep.
 */
#include "core/windows/language.h"

#include "core/uistate.h"
#include "platform/windows/picturebox.h"
#include "platform/windows/shapecontrols.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>

#include <cmath>

namespace Common {

QString FormTag(const QWidget *w) { return w ? w->property("Tag").toString() : QString(); }

namespace {

bool isContainer(const QWidget *c, ControlKind k)
{
    if (k == ControlKind::Frame)
        return true;
    if (k == ControlKind::PictureBox)
        return true;
    Q_UNUSED(c);
    return false;
}

// Depth first, a container before its children. Nested windows are left out because they carry a
// tag of their own, and objects named qt_ are the inner parts of Qt's composite widgets.
void collect(QWidget *container, QList<QWidget *> &out)
{
    for (QObject *o : container->children()) {
        auto *c = qobject_cast<QWidget *>(o);
        if (!c || c->isWindow() || c->objectName().startsWith(QLatin1String("qt_")))
            continue;
        out.append(c);
        const ControlKind k = KindOf(c);
        if (isContainer(c, k))
            collect(c, out);
    }
}

// Gives an empty string for a table column without a header item, and for widgets that are neither
// tree nor table.
QString headerTag(QWidget *c, int col)
{
    if (auto *t = qobject_cast<QTreeWidget *>(c))
        return t->headerItem()->data(col, Qt::UserRole).toString();
    if (auto *t = qobject_cast<QTableWidget *>(c))
        if (auto *it = t->horizontalHeaderItem(col))
            return it->data(Qt::UserRole).toString();
    return QString();
}

void swapHeaders(QWidget *c)
{
    if (auto *t = qobject_cast<QTreeWidget *>(c)) {
        QTreeWidgetItem *h = t->headerItem();
        for (int i = 0; i < h->columnCount(); ++i) {
            // The shown text is saved first, since setText overwrites it before the tag can
            // receive it.
            const QString text = h->text(i);
            h->setText(i, headerTag(c, i));
            h->setData(i, Qt::UserRole, text);
        }
    } else if (auto *t = qobject_cast<QTableWidget *>(c)) {
        for (int i = 0; i < t->columnCount(); ++i) {
            QTableWidgetItem *it = t->horizontalHeaderItem(i);
            // A table column has no header item until one is set, so there is nothing to exchange
            // here.
            if (!it)
                continue;
            const QString text = it->text();
            it->setText(it->data(Qt::UserRole).toString());
            it->setData(Qt::UserRole, text);
        }
    }
}

// Its own inverse: "Open" with tag X becomes X with tag "Open", and back on the next call. A
// control whose tag was left empty goes blank, so the tag must be filled before the first switch.
void swapCaption(QWidget *c)
{
    const QString caption = Caption(c);
    SetCaption(c, ControlTag(c));
    SetControlTag(c, caption);
}

// Centred text (2) matches neither case and stays as it is.
void exchangeAlignment(QWidget *c)
{
    const int a = ControlAlignment(c);
    if (a == 0)
        SetControlAlignment(c, 1);
    else if (a == 1)
        SetControlAlignment(c, 0);
}

// Labels draw with WindowText, edit fields with Text and buttons with ButtonText; setting all
// three serves any kind of control.
void setFore(QWidget *c, quint32 colour)
{
    QPalette pal = c->palette();
    const QColor q = Platform::vbColor(colour);
    pal.setColor(QPalette::WindowText, q);
    pal.setColor(QPalette::Text, q);
    pal.setColor(QPalette::ButtonText, q);
    c->setPalette(pal);
}

// An empty slot is filled with the system font and stays filled, as the slot is shared state. The
// reference points into that slot and is valid only while it keeps its value.
const Platform::FontDesc &slotFont(std::optional<Platform::FontDesc> &slot)
{
    if (!slot)
        slot = Platform::systemFontDesc();
    return *slot;
}

} // namespace

// The order of the tests matters where Qt classes derive from each other: a tree, table, list or
// text edit is also a QAbstractScrollArea, so the specific types come before that general one.
ControlKind KindOf(const QWidget *c)
{
    if (!c)
        return ControlKind::Other;
    if (qobject_cast<const Platform::LineControl *>(c))
        return ControlKind::Line;
    if (qobject_cast<const Platform::ShapeControl *>(c))
        return ControlKind::Shape;
    if (qobject_cast<const Platform::PictureBox *>(c))
        return ControlKind::PictureBox;
    if (auto *l = qobject_cast<const QLabel *>(c)) {
        if (l->text().isEmpty() && !l->pixmap().isNull())
            return ControlKind::Image;
        // The property marks a picture label that has no pixmap yet; without it the empty label
        // would count as a caption label.
        if (c->property("Image").toBool())
            return ControlKind::Image;
        return ControlKind::Label;
    }
    if (qobject_cast<const QCheckBox *>(c))
        return ControlKind::CheckBox;
    if (qobject_cast<const QRadioButton *>(c))
        return ControlKind::OptionButton;
    if (qobject_cast<const QPushButton *>(c) || qobject_cast<const QToolButton *>(c))
        return ControlKind::CommandButton;
    if (qobject_cast<const QGroupBox *>(c))
        return ControlKind::Frame;
    if (qobject_cast<const QTreeWidget *>(c) || qobject_cast<const QTableWidget *>(c))
        return ControlKind::ListView;
    if (qobject_cast<const QListView *>(c))
        return ControlKind::ListBox;
    if (qobject_cast<const QLineEdit *>(c) || qobject_cast<const QTextEdit *>(c)
        || qobject_cast<const QPlainTextEdit *>(c))
        return ControlKind::TextBox;
    if (qobject_cast<const QComboBox *>(c))
        return ControlKind::ComboBox;
    if (qobject_cast<const QScrollBar *>(c))
        return ControlKind::ScrollBar;
    if (qobject_cast<const QAbstractScrollArea *>(c))
        return ControlKind::Other;
    // The exact class name is compared, not the inheritance, because every widget is a QWidget. A
    // subclass with its own Q_OBJECT therefore ends up as Other.
    const char *cls = c->metaObject()->className();
    if (qstrcmp(cls, "QWidget") == 0 || qstrcmp(cls, "QFrame") == 0)
        return ControlKind::PictureBox;
    return ControlKind::Other;
}

QList<QWidget *> FormControls(QWidget *form)
{
    QList<QWidget *> out;
    if (form)
        collect(form, out);
    return out;
}

// The stored fraction counts only while it still rounds to the real position. After a plain move()
// elsewhere it is stale, and the whole-pixel x is used instead.
double ControlLeft(const QWidget *c)
{
    const QVariant v = c->property("LeftF");
    if (v.isValid() && std::nearbyint(v.toDouble()) == c->x())
        return v.toDouble();
    return c->x();
}

// With left 115.5 the property keeps 115.5 and the widget stands at 116; 116.5 also shows at 116,
// as halves go to the even number.
void SetControlLeft(QWidget *c, double left)
{
    c->setProperty("LeftF", left);
    c->move(int(std::nearbyint(left)), c->y());
}

QString Caption(const QWidget *c)
{
    if (auto *l = qobject_cast<const QLabel *>(c))
        return l->text();
    if (auto *b = qobject_cast<const QAbstractButton *>(c))
        return b->text();
    if (auto *g = qobject_cast<const QGroupBox *>(c))
        return g->title();
    return QString();
}

bool SetCaption(QWidget *c, const QString &text)
{
    if (auto *l = qobject_cast<QLabel *>(c))
        l->setText(text);
    else if (auto *b = qobject_cast<QAbstractButton *>(c))
        b->setText(text);
    else if (auto *g = qobject_cast<QGroupBox *>(c))
        g->setTitle(text);
    else
        return false;
    return true;
}

QString ControlTag(const QWidget *c) { return c->property("Tag").toString(); }

void SetControlTag(QWidget *c, const QString &tag) { c->setProperty("Tag", tag); }

// The control's own property wins. Without it only a direction set explicitly on this widget
// counts, so one inherited from the window reads as false.
bool RightToLeft(const QWidget *c)
{
    const QVariant v = c->property("RightToLeft");
    if (v.isValid())
        return v.toBool();
    return c->testAttribute(Qt::WA_SetLayoutDirection) && c->layoutDirection() == Qt::RightToLeft;
}

void SetRightToLeft(QWidget *c, bool on)
{
    c->setProperty("RightToLeft", on);
    c->setLayoutDirection(on ? Qt::RightToLeft : Qt::LeftToRight);
}

int ControlAlignment(const QWidget *c)
{
    if (auto *l = qobject_cast<const QLabel *>(c)) {
        const Qt::Alignment a = l->alignment();
        if (a & Qt::AlignHCenter)
            return 2;
        if (a & Qt::AlignRight)
            return 1;
        return 0;
    }
    return c->property("Alignment").toInt();
}

void SetControlAlignment(QWidget *c, int a)
{
    if (auto *l = qobject_cast<QLabel *>(c)) {
        // Only the horizontal part is replaced; the vertical alignment is carried over.
        const Qt::Alignment v = l->alignment() & Qt::AlignVertical_Mask;
        const Qt::Alignment h = a == 2 ? Qt::AlignHCenter : (a == 1 ? Qt::AlignRight : Qt::AlignLeft);
        // absolute: the label's reading direction must not turn left into right again
        l->setAlignment(v | h | Qt::AlignAbsolute);
        return;
    }
    c->setProperty("Alignment", a);
}

void SwitchLanguage(QWidget *form, const QString &language)
{
    // The shared flag blocks a nested call, which handlers reached through the focus change or the
    // Tab key below could otherwise start halfway through the walk. It is cleared at the end, so
    // the loop must not return early.
    if (!form || FormTag(form) == language || SwitchingLanguage)
        return;
    SwitchingLanguage = true;
    for (QWidget *c : FormControls(form)) {
        const ControlKind kind = KindOf(c);
        if (kind == ControlKind::Line)
            continue; // no position of its own
        QWidget *container = c->parentWidget();
        if (!container)
            continue;
        // The parent's width, so a control inside a frame is mirrored within the frame and not
        // across the window.
        const double cw = container->width();
        const QString tip = c->toolTip();
        const bool keepPlace = tip.startsWith(u' ');
        const bool keepReading = tip.startsWith(u'.');
        // With a parent 300 wide, a control at 10.5 and 50 wide goes to 300 - (10.5 + 50) = 239.5,
        // and the next switch brings it back to 10.5. Working from rounded positions would let it
        // drift.
        if (!keepPlace)
            SetControlLeft(c, cw - (ControlLeft(c) + c->width()));
        if (keepReading)
            SetRightToLeft(c, RightToLeft(c)); // pinned: the window's direction must not reach it
        switch (kind) {
        case ControlKind::Label:
        case ControlKind::CheckBox:
        case ControlKind::OptionButton:
            if (!keepReading)
                SetRightToLeft(c, !RightToLeft(c));
            swapCaption(c);
            exchangeAlignment(c);
            break;
        case ControlKind::CommandButton:
            if (!keepPlace)
                SetRightToLeft(c, !RightToLeft(c));
            swapCaption(c);
            // Each visible, enabled button takes the focus in turn, so the last one in creation
            // order keeps it. isVisibleTo also accepts buttons of a form that is not shown yet.
            if (c->isVisibleTo(form) && c->isEnabled())
                c->setFocus();
            break;
        case ControlKind::Frame:
            // A frame that keeps its place keeps its title and reading direction too; its children
            // are still handled as separate entries of the list.
            if (!keepPlace) {
                SetRightToLeft(c, !RightToLeft(c));
                swapCaption(c);
            }
            break;
        case ControlKind::ListBox:
            if (!keepPlace && !keepReading)
                SetRightToLeft(c, !RightToLeft(c));
            break;
        case ControlKind::ListView:
            // Header texts are exchanged only when the list itself was mirrored.
            if (!keepPlace)
                swapHeaders(c);
            break;
        default:
            break;
        }
    }
    if (QWidget *active = QApplication::activeWindow()) {
        QWidget *target = active->focusWidget() ? active->focusWidget() : active;
        // sendEvent delivers at once, so the event may live on the stack. It goes to the active
        // window, which need not be this form, and runs while the flag is still set.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &tab);
    }
    const bool nowArabic = FormTag(form) != QLatin1String("Arabic");
    // The tag changes only after the walk, so code reached during it still sees the old language.
    form->setProperty("Tag", nowArabic ? QStringLiteral("Arabic") : QStringLiteral("English"));
    // controls placed by Qt layouts follow the window's direction
    form->setLayoutDirection(nowArabic ? Qt::RightToLeft : Qt::LeftToRight);
    SwitchingLanguage = false;
}

void FormPaintLanguage(QWidget *form)
{
    // A minimized window keeps its old tag, so the difference is still there to be found at a
    // later showing.
    if (!form || form->isMinimized())
        return;
    const InterfaceChoices ui = CurrentInterface();
    if (FormTag(form) != QLatin1String("Arabic") && ui.OpArabic)
        SwitchLanguage(form, QStringLiteral("Arabic"));
    if (FormTag(form) != QLatin1String("English") && ui.OpEnglish)
        SwitchLanguage(form, QStringLiteral("English"));
}

namespace {
// The parent is both the owner of the filter and the window it watches. The filter runs before the
// window's own show handling, and returning false lets the event go on to it.
class LanguageSwitchOnShow : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Show && o == parent())
            FormPaintLanguage(static_cast<QWidget *>(o));
        return false;
    }
};
} // namespace

void InstallLanguageSwitch(QWidget *form)
{
    // The property marks a window that already has its filter, so calling this twice does not
    // check the language twice per showing.
    if (!form || form->property("LanguageSwitchOnShow").toBool())
        return;
    form->setProperty("LanguageSwitchOnShow", true);
    form->installEventFilter(new LanguageSwitchOnShow(form));
}

bool SetCaptionByLanguage(QWidget *control, const QString &arabic, const QString &english)
{
    if (!control)
        return false;
    // The tag is read from the top-level window, since controls keep a caption in theirs.
    const bool isArabic = FormTag(control->window()) == QLatin1String("Arabic");
    if (!SetCaption(control, isArabic ? arabic : english))
        return false;
    // The other language goes into the tag, ready for the next swapCaption; a control without a
    // caption returned above with its tag untouched.
    SetControlTag(control, isArabic ? english : arabic);
    return true;
}

void ApplyUserFonts(QWidget *form, bool colours)
{
    if (!form)
        return;
    const InterfaceChoices ui = CurrentInterface();
    for (QWidget *c : FormControls(form)) {
        const ControlKind kind = KindOf(c);
        if (kind == ControlKind::Line || kind == ControlKind::Shape)
            continue; // no font
        // Height and point size are taken before any font is set, because they are what gets put
        // back afterwards.
        const int height = c->height();
        const double size = c->font().pointSizeF();
        int keepHeight = height;
        auto apply = [&](const Platform::FontDesc &d, quint32 colour) {
            c->setFont(Platform::toQFont(d));
            if (colours)
                setFore(c, colour);
        };
        auto restoreSize = [&] {
            QFont f = c->font();
            // pointSizeF is -1 for a font given in pixels; such a size cannot be restored this
            // way.
            if (size > 0)
                f.setPointSizeF(size);
            c->setFont(f);
        };
        if (kind == ControlKind::TextBox) {
            const bool multi = qobject_cast<QTextEdit *>(c) || qobject_cast<QPlainTextEdit *>(c);
            // Slot 1 is for single-line boxes and slot 2 for multi-line ones.
            const int slot = multi ? 2 : 1;
            if (ui.chkTexts) {
                UserFontsApplied[1] = true;
                // The flag remembers that user fonts were once applied. Turning the option off
                // then brings the default font in, while windows keep their design fonts if it was
                // never on.
                apply(slotFont(UserFonts[slot]), UserFontColors[slot]);
            } else if (UserFontsApplied[1]) {
                apply(slotFont(DefaultFont), DefaultColor);
            }
            if (ControlTag(c) == QLatin1String("$"))
                restoreSize();
        } else {
            if (kind == ControlKind::ListBox) {
                // The first call stores the list's height in its tag, say "120", and later calls
                // return to that value even if the list has changed height since.
                if (ControlTag(c).toDouble() == 0)
                    SetControlTag(c, QString::number(height));
                keepHeight = int(std::nearbyint(ControlTag(c).toDouble()));
            }
            bool applied = false;
            if (ui.chkButtons) {
                apply(slotFont(UserFonts[1]), UserFontColors[1]);
                UserFontsApplied[2] = true;
                applied = true;
            } else if (UserFontsApplied[2]) {
                apply(slotFont(DefaultFont), DefaultColor);
                applied = true;
            }
            // Only labels and picture boxes without the "$" marker take the user's size; buttons,
            // lists and the rest get the typeface but keep their own size.
            const bool takesSize = (kind == ControlKind::Label || kind == ControlKind::PictureBox)
                && c->property("Marker").toString() != QLatin1String("$");
            if (applied && !takesSize)
                restoreSize();
        }
        if (c->height() != keepHeight)
            c->resize(c->width(), keepHeight);
    }
}

} // namespace Common
