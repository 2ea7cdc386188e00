/*
 * Lists the widgets below a window depth first, each container directly ahead of its own children.
 * A separate window or a widget named qt_ is skipped together with everything below it.
 */
#include "platform/windows/controls.h"

#include "platform/windows/picturebox.h"

#include <QGroupBox>
#include <QWidget>

namespace Platform {

namespace {
bool isContainer(const QWidget *c)
{
    if (qobject_cast<const QGroupBox *>(c) || qobject_cast<const PictureBox *>(c))
        return true;
    // Compared by exact class name, since a cast to QFrame would also match its subclasses, such
    // as QLabel.
    const char *cls = c->metaObject()->className();
    return qstrcmp(cls, "QWidget") == 0 || qstrcmp(cls, "QFrame") == 0;
}

void collect(QWidget *container, QList<QWidget *> &out)
{
    for (QObject *o : container->children()) {
        auto *c = qobject_cast<QWidget *>(o);
        if (!c || c->isWindow() || c->objectName().startsWith(QLatin1String("qt_")))
            continue;
        out.append(c);
        if (isContainer(c))
            collect(c, out);
    }
}
} // namespace

QList<QWidget *> WindowControls(QWidget *window)
{
    QList<QWidget *> out;
    if (window)
        collect(window, out);
    return out;
}

} // namespace Platform
