/*
 * Builds controls in up to three chained steps: placed names and positions, captioned creates with
 * the Arabic text and stores the English in the "Tag" property, and styled applies the look. Each
 * step returns the same pointer, so a maker is one nested expression. The parent owns the result
 * under Qt's rules; a control added to a parent already on screen stays hidden until it is shown.
 * The ShowItems pair refreshes lists afterwards and keeps no state of its own.
 */
#include "core/windows/controls.h"

#include "core/windows/language.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <type_traits>

namespace Common {

namespace {

template <class W>
W *placed(W *w, QAnyStringView name, const QRect &r)
{
    w->setObjectName(name);
    w->setGeometry(r);
    return w;
}

// W needs a constructor taking text and parent, in that order.
template <class W>
W *captioned(QWidget *parent, QAnyStringView name, const QRect &r, const QString &arabic, const QString &english)
{
    W *w = placed(new W(arabic, parent), name, r);
    w->setProperty("Tag", english);
    return w;
}

// Wrapping and alignment are chosen at compile time because the other control types lack these
// setters or have different ones. A look that asks for them on a button or a frame is therefore
// ignored without an error.
template <class W>
W *styled(W *w, const ControlLook &look)
{
    if constexpr (std::is_same_v<W, QLabel>)
        if (look.wordWrap)
            w->setWordWrap(true);
    // Tests whether an alignment was given, not its value, so an unset one keeps Qt's default.
    if constexpr (std::is_same_v<W, QLabel> || std::is_same_v<W, QLineEdit>)
        if (look.align)
            w->setAlignment(*look.align);
    if (!look.style.isEmpty())
        w->setStyleSheet(look.style);
    if (look.mouseTracking)
        w->setMouseTracking(true);
    if (look.rightToLeft)
        SetRightToLeft(w, true);
    return w;
}

} // namespace

ControlLook LabelLook(Qt::Alignment align)
{
    // absolute: the right-to-left reading must not turn the design's right into left
    return {.align = align | Qt::AlignAbsolute, .rightToLeft = true, .mouseTracking = true};
}

ControlLook RightToLeftLook() { return {.rightToLeft = true}; }

QLabel *MakeLabel(QWidget *parent, QAnyStringView name, const QRect &r, const QString &arabic, const QString &english,
                  const ControlLook &look)
{
    return styled(captioned<QLabel>(parent, name, r, arabic, english), look);
}

QPushButton *MakeButton(QWidget *parent, QAnyStringView name, const QRect &r, const QString &arabic,
                        const QString &english, const ControlLook &look)
{
    return styled(captioned<QPushButton>(parent, name, r, arabic, english), look);
}

QPushButton *MakeButton(QWidget *parent, QAnyStringView name, const QRect &r, const QString &caption)
{
    return placed(new QPushButton(caption, parent), name, r);
}

QCheckBox *MakeCheck(QWidget *parent, QAnyStringView name, const QRect &r, const QString &arabic,
                     const QString &english, const ControlLook &look)
{
    return styled(captioned<QCheckBox>(parent, name, r, arabic, english), look);
}

QRadioButton *MakeOption(QWidget *parent, QAnyStringView name, const QRect &r, const QString &arabic,
                         const QString &english, const ControlLook &look)
{
    return styled(captioned<QRadioButton>(parent, name, r, arabic, english), look);
}

QGroupBox *MakeFrame(QWidget *parent, QAnyStringView name, const QRect &r, const QString &arabic,
                     const QString &english, const ControlLook &look)
{
    return styled(captioned<QGroupBox>(parent, name, r, arabic, english), look);
}

QLineEdit *MakeTextBox(QWidget *parent, QAnyStringView name, const QRect &r, const ControlLook &look)
{
    return styled(placed(new QLineEdit(parent), name, r), look);
}

// Zero or a negative visibleItems leaves Qt's own row limit.
QComboBox *MakeCombo(QWidget *parent, QAnyStringView name, const QRect &r, int visibleItems)
{
    auto *c = placed(new QComboBox(parent), name, r);
    if (visibleItems > 0)
        c->setMaxVisibleItems(visibleItems);
    return c;
}

// Compares texts in order, duplicates included: "A, B" against "B, A" counts as different and
// refills the box. Clearing also drops icons and data held by the old items, and Qt makes the
// first item added to an empty box current, so the selection moves and signals fire.
bool ShowItems(QComboBox *box, const QStringList &items)
{
    QStringList shown;
    for (int i = 0; i < box->count(); ++i)
        shown << box->itemText(i);
    if (shown == items)
        return false;
    box->clear();
    box->addItems(items);
    return true;
}

// Same comparison for a list widget, but after a refill no row is current until the caller sets
// one.
bool ShowItems(QListWidget *list, const QStringList &items)
{
    QStringList shown;
    for (int i = 0; i < list->count(); ++i)
        shown << list->item(i)->text();
    if (shown == items)
        return false;
    list->clear();
    list->addItems(items);
    return true;
}

} // namespace Common
