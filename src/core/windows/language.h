#pragma once
// The bilingual window convention, on Qt widgets.
//
// A window (any top-level QWidget) carries its current language in its property "Tag":
// "Arabic" or "English" (no tag behaves as an English-designed window). Each control with a
// caption (QLabel, QCheckBox, QRadioButton, QPushButton/QToolButton, QGroupBox) keeps the other
// language's caption in its own property "Tag"; list-view headers (QTreeWidget, QTableWidget)
// keep it in the header item's Qt::UserRole data. The first character of a control's tooltip
// is a switch: " " keeps the control's position, "." keeps its reading direction. The keep-size
// marker "$" sits in the tag of a text box and in the property "Marker" of a label or picture box.
//
// Controls are the window's child widgets, and the children of frames (QGroupBox) and picture
// boxes (plain QWidget / QFrame / Platform::PictureBox), in creation order; the internal parts
// of composite widgets are not controls. Horizontal positions may be fractional: the exact left
// edge is kept in the property "LeftF" and shown rounded half to even. Controls placed by a Qt
// layout rather than by position follow the window's layout direction, which the switch sets
// (right to left in Arabic).
//
// Every window: at load Common::ApplyUserFonts(this, true); Common::InstallLanguageSwitch(this)
// once, so that every showing runs Common::FormPaintLanguage (the switch to the interface
// language; the main window's language command hides and shows the windows again); shows
// through Common::ShowForm; run-time captions through Common::SetCaptionByLanguage.
#include <QList>
#include <QString>

class QWidget;

namespace Common {

enum class ControlKind {
    Label,
    CheckBox,
    OptionButton,
    CommandButton,
    Frame,
    ListBox,
    ListView,
    TextBox,
    ComboBox,
    PictureBox,
    Shape,
    Line,
    Image,
    ScrollBar,
    Other
};

// The language a window is in ("Arabic" or "English"), kept in its "Tag" property.
QString FormTag(const QWidget *w);

ControlKind KindOf(const QWidget *c);
QList<QWidget *> FormControls(QWidget *form);

double ControlLeft(const QWidget *c);
void SetControlLeft(QWidget *c, double left);

QString Caption(const QWidget *c);
bool SetCaption(QWidget *c, const QString &text);
QString ControlTag(const QWidget *c);
void SetControlTag(QWidget *c, const QString &tag);

// Right-to-left reading flag of a control.
bool RightToLeft(const QWidget *c);
void SetRightToLeft(QWidget *c, bool on);

// Alignment 0 left, 1 right, 2 centre (labels: their text; check and option buttons: the
// property "Alignment").
int ControlAlignment(const QWidget *c);
void SetControlAlignment(QWidget *c, int a);

void SwitchLanguage(QWidget *form, const QString &language);
// A window's paint-time check: switch to the interface language when the tag differs.
void FormPaintLanguage(QWidget *form);
// Runs FormPaintLanguage each time the window is shown (Qt does not allow moving controls
// inside a paint event, so the showing stands in for the repaint).
void InstallLanguageSwitch(QWidget *form);
// False when the control has no caption.
bool SetCaptionByLanguage(QWidget *control, const QString &arabic, const QString &english);
void ApplyUserFonts(QWidget *form, bool colours);

} // namespace Common
