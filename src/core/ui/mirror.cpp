/*
 * Turns a window's layout right to left, unless it is null or RTLSupported is set.
 */
#include "core/ui/mirror.h"

#include "core/common.h"

#include <QWidget>

namespace Common {

void MirrorForm(QWidget *w)
{
    if (!w || RTLSupported)
        return;
    w->setLayoutDirection(Qt::RightToLeft);
}

} // namespace Common
