#pragma once
// Keeps a widget and the holder of its value in step: the user's edits go to the holder (and run
// its reaction), the holder's changes from code show on the widget.
#include "settings/controls.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QSlider;
class QWidget;
class QAbstractButton;
class QLabel;

namespace Settings {

void bind(QLineEdit *w, TextBox &m);
void bind(QCheckBox *w, CheckBox &m);
void bind(QRadioButton *w, OptionButton &m);
void bind(QComboBox *w, ComboBox &m);
void bind(QListWidget *w, ListBox &m);
void bind(QSlider *w, Slider &m);
// Enabled state and tool tip only.
void bindState(QWidget *w, Control &m);
// A caption that the program changes: the widget shows the holder's caption.
void bindCaption(QAbstractButton *w, Button &m);
void bindCaption(QLabel *w, Button &m);

} // namespace Settings
