#include "core/windows/mirror.h"

#include "core/common.h"
#include "core/windows/language.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDynamicPropertyChangeEvent>
#include <QEvent>
#include <QScrollBar>
#include <QWidget>

namespace Common {

namespace {
void realise(QWidget *c, quint32 ex)
{
    const bool rtl = (ex & 0x2000u) || (ex & 0x00400000u);
    c->setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
}

// What a control was before a window was mirrored: its style properties and its own direction
// (none when it followed its container's). Kept once per mirroring, so a second call on the
// same window remembers the first's starting point, not its own.
const char *const kMirrored = "MirroredFrom";
const char *const kSavedExStyle = "MirroredExStyle";
const char *const kSavedStyle = "MirroredStyle";
const char *const kSavedDirection = "MirroredDirection";

void remember(QWidget *c)
{
    if (c->property(kMirrored).toBool())
        return;
    c->setProperty(kMirrored, true);
    c->setProperty(kSavedExStyle, c->property("ExStyle"));
    c->setProperty(kSavedStyle, c->property("Style"));
    c->setProperty(kSavedDirection,
                   c->testAttribute(Qt::WA_SetLayoutDirection) ? QVariant(int(c->layoutDirection())) : QVariant());
}

// Gives a control back what it had before the mirroring. A direction that the language switch
// itself has turned since then is the switch's to keep.
void restore(QWidget *c)
{
    if (!c->property(kMirrored).toBool())
        return;
    if (c->layoutDirection() == Qt::RightToLeft) {
        const QVariant direction = c->property(kSavedDirection);
        if (direction.isValid())
            c->setLayoutDirection(Qt::LayoutDirection(direction.toInt()));
        else
            c->unsetLayoutDirection();
    }
    c->setProperty("ExStyle", c->property(kSavedExStyle));
    c->setProperty("Style", c->property(kSavedStyle));
    for (const char *name : {kMirrored, kSavedExStyle, kSavedStyle, kSavedDirection})
        c->setProperty(name, QVariant());
    c->update();
}

// The mirrored styles belong to the Arabic window: once its tag leaves "Arabic" (whichever
// switch turns it), every mirrored control takes back what it had, so an English window does
// not keep right-to-left boxes and text.
class MirrorUndo final : public QObject {
public:
    explicit MirrorUndo(QWidget *window) : QObject(window), window_(window)
    {
        setObjectName(QStringLiteral("MirrorUndo"));
        window->installEventFilter(this);
    }

    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (o == window_ && e->type() == QEvent::DynamicPropertyChange
            && static_cast<QDynamicPropertyChangeEvent *>(e)->propertyName() == "Tag"
            && window_->property("Tag").toString() != QLatin1String("Arabic")) {
            for (QWidget *c : FormControls(window_))
                restore(c);
            restore(window_);
        }
        return false;
    }

private:
    QWidget *window_;
};

bool hasWideChar(const QString &s)
{
    for (QChar ch : s)
        if (ch.unicode() > 255)
            return true;
    return false;
}
} // namespace

void SetWindowStyles(QWidget *c, quint32 exStyle, quint32 style)
{
    if (!c)
        return;
    c->setProperty("ExStyle", exStyle);
    if (style != 0)
        c->setProperty("Style", style);
    realise(c, exStyle);
}

void SetLayoutRTL(QWidget *c)
{
    if (!c)
        return;
    const quint32 ex = c->property("ExStyle").toUInt() | 0x00400000u;
    c->setProperty("ExStyle", ex);
    realise(c, ex);
    c->update();
}

namespace {
void mirrorStyles(QWidget *c, quint32 exStyle, quint32 style)
{
    remember(c);
    SetWindowStyles(c, exStyle, style);
}

void mirrorLayout(QWidget *c)
{
    remember(c);
    SetLayoutRTL(c);
}
} // namespace

void MirrorForm(QWidget *w)
{
    if (!w || RTLSupported)
        return;
    if (!w->findChild<MirrorUndo *>(QStringLiteral("MirrorUndo"), Qt::FindDirectChildrenOnly))
        new MirrorUndo(w);
    for (QWidget *c : FormControls(w)) {
        if (!c->isVisibleTo(w))
            continue;
        switch (KindOf(c)) {
        case ControlKind::TextBox:
            mirrorStyles(c, 0x6204, 0);
            break;
        case ControlKind::CommandButton:
            mirrorStyles(c, 0x2004, 0);
            break;
        case ControlKind::ComboBox:
            if (hasWideChar(static_cast<QComboBox *>(c)->currentText()))
                mirrorStyles(c, 0x7000, 0);
            break;
        case ControlKind::OptionButton:
            mirrorStyles(c, 0x2004, 0x54012224);
            break;
        case ControlKind::CheckBox:
            if (c->property("Graphical").toBool())
                mirrorLayout(c);
            else
                mirrorStyles(c, 0x2004, 0x54012226);
            break;
        case ControlKind::ListBox:
            if (c->property("CheckStyle").toBool())
                mirrorLayout(c);
            else
                mirrorStyles(c, 0x7204, 0);
            break;
        case ControlKind::ScrollBar:
            if (static_cast<QScrollBar *>(c)->orientation() == Qt::Horizontal)
                mirrorLayout(c);
            break;
        default:
            break;
        }
    }
    remember(w);
    w->setLayoutDirection(Qt::RightToLeft); // controls placed by Qt layouts
    // The new directions are drawn at the next paint. Hiding and showing the window to redraw
    // them would withdraw it and map it again in the same breath, before the window manager has
    // taken the withdrawal in: on X the window could then stay unmapped while Qt counts it shown
    // (an Arabic window opened and not seen).
    w->update();
}

} // namespace Common
