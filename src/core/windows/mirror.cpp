#include "core/windows/mirror.h"

#include "core/common.h"
#include "core/windows/language.h"

#include <QCheckBox>
#include <QComboBox>
#include <QScrollBar>
#include <QWidget>

namespace Common {

namespace {
void realise(QWidget *c, quint32 ex)
{
    const bool rtl = (ex & 0x2000u) || (ex & 0x00400000u);
    c->setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
}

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

void MirrorForm(QWidget *w)
{
    if (!w || RTLSupported)
        return;
    for (QWidget *c : FormControls(w)) {
        if (!c->isVisibleTo(w))
            continue;
        switch (KindOf(c)) {
        case ControlKind::TextBox:
            SetWindowStyles(c, 0x6204, 0);
            break;
        case ControlKind::CommandButton:
            SetWindowStyles(c, 0x2004, 0);
            break;
        case ControlKind::ComboBox:
            if (hasWideChar(static_cast<QComboBox *>(c)->currentText()))
                SetWindowStyles(c, 0x7000, 0);
            break;
        case ControlKind::OptionButton:
            SetWindowStyles(c, 0x2004, 0x54012224);
            break;
        case ControlKind::CheckBox:
            if (c->property("Graphical").toBool())
                SetLayoutRTL(c);
            else
                SetWindowStyles(c, 0x2004, 0x54012226);
            break;
        case ControlKind::ListBox:
            if (c->property("CheckStyle").toBool())
                SetLayoutRTL(c);
            else
                SetWindowStyles(c, 0x7204, 0);
            break;
        case ControlKind::ScrollBar:
            if (static_cast<QScrollBar *>(c)->orientation() == Qt::Horizontal)
                SetLayoutRTL(c);
            break;
        default:
            break;
        }
    }
    w->setLayoutDirection(Qt::RightToLeft); // controls placed by Qt layouts
    // The new directions are drawn at the next paint. Hiding and showing the window to redraw
    // them would withdraw it and map it again in the same breath, before the window manager has
    // taken the withdrawal in: on X the window could then stay unmapped while Qt counts it shown
    // (an Arabic window opened and not seen).
    w->update();
}

} // namespace Common
