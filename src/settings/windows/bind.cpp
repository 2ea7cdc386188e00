/*
 * Ties Qt widgets to the settings model's controls. Changes in the model reach a widget through
 * follow, which refreshes it once when bound and again whenever the control notifies its watchers;
 * the user's actions go back through Qt signals to the control's setters. Refreshes of input
 * widgets block the widget's signals, so a value coming from the model is not sent back to it.
 * bindState and bindCaption work in one direction only, from model to widget.
 */
#include "settings/windows/bind.h"

#include "core/windows/controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>

namespace Settings {

namespace {

// The model outlives every window; a watcher of a destroyed widget removes itself.
template <typename W, typename F>
void follow(W *w, Control &m, F refresh)
{
    QPointer<W> p(w);
    const int id = m.watch([p, refresh] {
        if (p)
            refresh(p.data());
    });
    QObject::connect(w, &QObject::destroyed, [&m, id] { m.unwatch(id); });
    refresh(w);
}

void showState(QWidget *w, const Control &m)
{
    w->setEnabled(m.Enabled());
    if (!m.ToolTipText().isEmpty() || !w->toolTip().startsWith(u' '))
        if (!m.ToolTipText().isEmpty())
            w->setToolTip(m.ToolTipText());
}

} // namespace

void bindState(QWidget *w, Control &m)
{
    follow(w, m, [&m](QWidget *x) { showState(x, m); });
}

void bindCaption(QAbstractButton *w, Button &m)
{
    follow(w, m, [&m](QAbstractButton *x) { x->setText(m.Caption()); });
}

void bindCaption(QLabel *w, Button &m)
{
    follow(w, m, [&m](QLabel *x) { x->setText(m.Caption()); });
}

void bind(QLineEdit *w, TextBox &m)
{
    follow(w, m, [&m](QLineEdit *x) {
        // Typing comes back here through the model, and setText would move the cursor to the end;
        // the comparison leaves the field alone while the user edits in the middle.
        if (x->text() != m.Text()) {
            QSignalBlocker b(x);
            x->setText(m.Text());
        }
        showState(x, m);
    });
    QObject::connect(w, &QLineEdit::textEdited, [&m](const QString &t) { m.setText(t); });
}

void bind(QCheckBox *w, CheckBox &m)
{
    w->setTristate(true);
    follow(w, m, [&m](QCheckBox *x) {
        QSignalBlocker b(x);
        x->setCheckState(m.Value() == 1 ? Qt::Checked : m.Value() == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
        if (!m.Caption().isEmpty()) {
            x->setText(m.Caption());
            x->setProperty("Tag", m.Tag());
        }
        showState(x, m);
    });
    // a click goes from unchecked or greyed to checked and from checked to unchecked
    QObject::connect(w, &QCheckBox::clicked, [&m, w] {
        const int next = m.Value() == 1 ? 0 : 1;
        {
            QSignalBlocker b(w);
            w->setCheckState(next ? Qt::Checked : Qt::Unchecked);
        }
        // Goes last so that the model has the final word: when chkQuran_Click takes a tick back,
        // the refresh it causes clears the box again.
        m.setValue(next);
    });
}

void bind(QRadioButton *w, OptionButton &m)
{
    w->setAutoExclusive(false); // the holders keep the group
    follow(w, m, [&m](QRadioButton *x) {
        QSignalBlocker b(x);
        x->setChecked(m.Value());
        showState(x, m);
    });
    QObject::connect(w, &QRadioButton::clicked, [&m, w] {
        {
            QSignalBlocker b(w);
            // With auto-exclusion off, a click on the chosen button would uncheck it, so it is
            // checked again here.
            w->setChecked(true);
        }
        m.setValue(true);
    });
}

void bind(QComboBox *w, ComboBox &m)
{
    w->setEditable(m.editable());
    follow(w, m, [&m](QComboBox *x) {
        QSignalBlocker b(x);
        Common::ShowItems(x, m.items());
        if (m.editable()) {
            // Selecting an entry also fills the edit field with its text, so typed text that
            // differs from the entry has to be put back afterwards.
            x->setCurrentIndex(m.ListIndex());
            if (x->currentText() != m.Text())
                x->setEditText(m.Text());
        } else {
            x->setCurrentIndex(m.ListIndex());
        }
        showState(x, m);
    });
    QObject::connect(w, qOverload<int>(&QComboBox::activated), [&m](int i) {
        try {
            m.setListIndex(i);
        } catch (const InvalidValue &) {}
    });
    if (m.editable())
        QObject::connect(w, &QComboBox::editTextChanged, [&m](const QString &t) { m.setText(t); });
}

void bind(QListWidget *w, ListBox &m)
{
    follow(w, m, [&m](QListWidget *x) {
        QSignalBlocker b(x);
        Common::ShowItems(x, m.items());
        x->setCurrentRow(m.ListIndex());
        showState(x, m);
    });
    // This signal also fires for changes made by code, which is why the refresh above blocks it.
    QObject::connect(w, &QListWidget::currentRowChanged, [&m](int row) {
        try {
            m.setListIndex(row);
        } catch (const InvalidValue &) {}
    });
}

void bind(QSlider *w, Slider &m)
{
    // The range comes before the first value, which Qt would otherwise clamp to the old range, and
    // before the connection, so no clamped value reaches the model.
    w->setRange(m.Min(), m.Max());
    follow(w, m, [&m](QSlider *x) {
        QSignalBlocker b(x);
        x->setValue(m.Value());
        showState(x, m);
    });
    QObject::connect(w, &QSlider::valueChanged, [&m](int v) { m.setValue(v); });
}

} // namespace Settings
