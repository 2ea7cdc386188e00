#pragma once
// The makers of the windows' controls. Each makes one control on its parent at its place in the
// design: its name, its caption in the design's language (Arabic) and the other language's
// caption in its tag (see language.h), and the look the window gives it. A window makes its
// controls through these and keeps only what is its own.
#include <QAnyStringView>
#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QWidget;

namespace Common {

// What a window gives a control beyond its name, place and captions. Nothing of it is set that is
// left as it is here, so a bare look leaves Qt's own.
struct ControlLook {
    // the style sheet
    QString style = QString();
    // the text's alignment, as given (labels and text boxes)
    std::optional<Qt::Alignment> align = std::nullopt;
    // read from the right, marked so for the language switch
    bool rightToLeft = false;
    // the pointer's moves reach it with no button down
    bool mouseTracking = false;
    // labels: a long caption breaks into lines
    bool wordWrap = false;
};

// The design's caption label: read from the right, its text at `align` whichever way it reads,
// tracking the pointer (the window is dragged by its labels too).
ControlLook LabelLook(Qt::Alignment align = Qt::AlignRight | Qt::AlignVCenter);
// A caption read from the right and nothing more.
ControlLook RightToLeftLook();

// Each maker takes the control's parent, its name (none for a control no code looks up by name),
// its place in pixels and its captions. A label takes the design's label look unless given
// another, every other control a bare one.
QLabel *MakeLabel(QWidget *parent, QAnyStringView name, const QRect &r, const QString &arabic, const QString &english,
                  const ControlLook &look = LabelLook());
QPushButton *MakeButton(QWidget *parent, QAnyStringView name, const QRect &r, const QString &arabic,
                        const QString &english, const ControlLook &look = {});
// A button of one caption that no language switch changes (no tag).
QPushButton *MakeButton(QWidget *parent, QAnyStringView name, const QRect &r, const QString &caption);
QCheckBox *MakeCheck(QWidget *parent, QAnyStringView name, const QRect &r, const QString &arabic,
                     const QString &english, const ControlLook &look = {});
QRadioButton *MakeOption(QWidget *parent, QAnyStringView name, const QRect &r, const QString &arabic,
                         const QString &english, const ControlLook &look = {});
QGroupBox *MakeFrame(QWidget *parent, QAnyStringView name, const QRect &r, const QString &arabic,
                     const QString &english, const ControlLook &look = {});
QLineEdit *MakeTextBox(QWidget *parent, QAnyStringView name, const QRect &r, const ControlLook &look = {});
// A drop-down list showing `visibleItems` rows when open (0: Qt's number).
QComboBox *MakeCombo(QWidget *parent, QAnyStringView name, const QRect &r, int visibleItems = 0);

// Puts `items` into a list only when they differ from the ones it shows, so that a window
// refreshed from its model keeps the list's selection and scroll place and announces no change
// where nothing changed. True when the items were replaced; the caller sets the current row and
// blocks the list's signals where it must.
bool ShowItems(QComboBox *box, const QStringList &items);
bool ShowItems(QListWidget *list, const QStringList &items);

} // namespace Common
