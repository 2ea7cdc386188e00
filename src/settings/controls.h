#pragma once
// Widget-free holders for the values of the settings window's controls. The live settings are
// read by many windows while the settings window stays hidden, so each value lives here and the
// window only shows and edits it. A holder behaves like the control it stands for: setting its
// value from code runs the same reaction (Click / Change) as the user's action, and every change
// is announced to whoever shows it.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <stdexcept>
#include <vector>

namespace Settings {

// A value that a control refuses ("Invalid property value").
class InvalidValue : public std::runtime_error {
public:
    explicit InvalidValue(const QString &detail)
        : std::runtime_error(std::string("Invalid property value")), detail_(detail)
    {}
    QString detail() const { return detail_; }

private:
    QString detail_;
};

class Control {
public:
    Control() = default;
    Control(const Control &) = delete;
    Control &operator=(const Control &) = delete;

    // The control's own reaction: Click for boxes, options and lists, Change for text boxes.
    std::function<void()> Click;
    // Views follow every change of value, caption, list or state.
    int watch(std::function<void()> fn);
    void unwatch(int id);

    bool Enabled() const { return enabled_; }
    void setEnabled(bool on);
    QString ToolTipText() const { return tip_; }
    void setToolTipText(const QString &t);

protected:
    void announce();
    void react();

private:
    std::vector<std::pair<int, std::function<void()>>> watchers_;
    int nextId_ = 1;
    bool enabled_ = true;
    QString tip_;
};

class TextBox : public Control {
public:
    QString Text() const { return text_; }
    void setText(const QString &t); // runs Change when the text changes
private:
    QString text_;
};

// State 0 unchecked, 1 checked, 2 greyed.
class CheckBox : public Control {
public:
    int Value() const { return value_; }
    bool checked() const { return value_ == 1; }
    // Throws InvalidValue outside 0..2; runs Click when the state changes.
    void setValue(int v);
    // Caption and the other language's caption, for boxes whose caption the program changes.
    QString Caption() const { return caption_; }
    QString Tag() const { return tag_; }
    void setCaption(const QString &caption, const QString &tag);

private:
    int value_ = 0;
    QString caption_;
    QString tag_;
};

// Option buttons of one group: setting one clears the others.
class OptionButton : public Control {
public:
    bool Value() const { return value_; }
    // True clears the other buttons of the group and runs Click; False only clears this one.
    void setValue(bool on);
    static void group(std::initializer_list<OptionButton *> buttons);

private:
    bool value_ = false;
    std::vector<OptionButton *> others_;
};

// Combo box: a drop-down list (Text is the chosen item) or an editable box (Text is free).
class ComboBox : public Control {
public:
    explicit ComboBox(bool sorted = false, bool editable = false) : sorted_(sorted), editable_(editable) {}
    int ListCount() const { return static_cast<int>(items_.size()); }
    QString List(int i) const { return i >= 0 && i < ListCount() ? items_[i] : QString(); }
    qint32 ItemData(int i) const { return i >= 0 && i < ListCount() ? data_[i] : 0; }
    void setItemData(int i, qint32 d);
    int ListIndex() const { return index_; }
    // -1 .. ListCount()-1, else InvalidValue. Selecting an item runs Click.
    void setListIndex(int i);
    QString Text() const;
    // Editable boxes: any text; a list box: selects the item of that text (InvalidValue if none).
    void setText(const QString &t);
    // Sorted lists insert in alphabetical order (case-blind); returns the item's position.
    int AddItem(const QString &text, qint32 data = 0);
    void Clear();
    QStringList items() const { return items_; }
    bool sorted() const { return sorted_; }
    bool editable() const { return editable_; }

private:
    bool sorted_;
    bool editable_;
    QStringList items_;
    QList<qint32> data_;
    int index_ = -1;
    QString text_; // editable boxes only
};

class ListBox : public Control {
public:
    int ListCount() const { return static_cast<int>(items_.size()); }
    QString List(int i) const { return i >= 0 && i < ListCount() ? items_[i] : QString(); }
    int ListIndex() const { return index_; }
    void setListIndex(int i);
    void AddItem(const QString &text);
    void RemoveItem(int i);
    void Clear();
    QStringList items() const { return items_; }

private:
    QStringList items_;
    int index_ = -1;
};

class Slider : public Control {
public:
    Slider(int min, int max, int value) : min_(min), max_(max), value_(value) {}
    int Min() const { return min_; }
    int Max() const { return max_; }
    int Value() const { return value_; }
    void setValue(int v); // InvalidValue outside Min..Max
private:
    int min_, max_, value_;
};

// A button or picture whose caption or enabled state the program changes.
class Button : public Control {
public:
    QString Caption() const { return caption_; }
    QString Tag() const { return tag_; }
    void setCaption(const QString &caption, const QString &tag);

private:
    QString caption_;
    QString tag_;
};

} // namespace Settings
