/*
 * Holds the state changes of the widget-free controls and passes each one on along two paths:
 * announce() tells every watcher, react() runs the control's single Click handler. A setter
 * refuses a bad value by throwing before it stores anything, then stores, then announces, then
 * reacts, so both audiences already read the new state. The setters differ in when Click runs:
 * text and check boxes stay quiet on an unchanged value, while option buttons and lists run it on
 * a repeated choice too.
 */
#include "settings/controls.h"

#include <algorithm>

namespace Settings {

// Ids come from a counter that never goes back, so an old id cannot remove a watcher added later.
int Control::watch(std::function<void()> fn)
{
    const int id = nextId_++;
    watchers_.emplace_back(id, std::move(fn));
    return id;
}

void Control::unwatch(int id)
{
    watchers_.erase(std::remove_if(watchers_.begin(), watchers_.end(), [id](const auto &w) { return w.first == id; }),
                    watchers_.end());
}

void Control::announce()
{
    // a watcher may add or remove watchers: walk a copy
    const auto copy = watchers_;
    // Because of the copy, a watcher removed during this walk is still called once more, and one
    // added during it first hears the next announcement.
    for (const auto &w : copy)
        if (w.second)
            w.second();
}

void Control::react()
{
    if (Click)
        Click();
}

void Control::setEnabled(bool on)
{
    if (enabled_ == on)
        return;
    enabled_ = on;
    announce();
}

void Control::setToolTipText(const QString &t)
{
    if (tip_ == t)
        return;
    tip_ = t;
    announce();
}

void TextBox::setText(const QString &t)
{
    if (text_ == t)
        return;
    text_ = t;
    announce();
    react();
}

void CheckBox::setValue(int v)
{
    if (v < 0 || v > 2)
        throw InvalidValue(QStringLiteral("check box state %1").arg(v));
    if (v == value_)
        return;
    value_ = v;
    announce();
    react();
}

void CheckBox::setCaption(const QString &caption, const QString &tag)
{
    caption_ = caption;
    tag_ = tag;
    announce();
}

// Clearing a button tells its watchers but never runs Click; only choosing one does.
void OptionButton::setValue(bool on)
{
    if (!on) {
        if (value_) {
            value_ = false;
            announce();
        }
        return;
    }
    // The others go off first, so Click below finds a single button on. The recursion ends at once
    // because the false branch does not touch others_. A watcher woken in between can see the
    // whole group off.
    for (OptionButton *o : others_)
        o->setValue(false);
    const bool was = value_;
    value_ = true;
    if (!was)
        announce();
    react();
}

// The buttons keep plain pointers to one another, so those of a group must live equally long.
// Grouping a button again replaces its earlier group.
void OptionButton::group(std::initializer_list<OptionButton *> buttons)
{
    for (OptionButton *b : buttons) {
        b->others_.clear();
        for (OptionButton *o : buttons)
            if (o != b)
                b->others_.push_back(o);
    }
}

void ComboBox::setItemData(int i, qint32 d)
{
    if (i < 0 || i >= ListCount())
        throw InvalidValue(QStringLiteral("list position %1").arg(i));
    data_[i] = d;
}

void ComboBox::setListIndex(int i)
{
    if (i < -1 || i >= ListCount())
        throw InvalidValue(QStringLiteral("list position %1").arg(i));
    const bool changed = index_ != i;
    index_ = i;
    // Position -1 leaves the typed text of an editable box as it is.
    if (editable_ && i >= 0)
        text_ = items_[i];
    if (changed)
        announce();
    // Dropping the choice with -1 is announced but runs no Click.
    if (i >= 0)
        react();
}

QString ComboBox::Text() const
{
    if (editable_)
        return text_;
    return List(index_);
}

void ComboBox::setText(const QString &t)
{
    // Free text neither moves ListIndex nor runs Click, even when it equals an item.
    if (editable_) {
        if (text_ == t)
            return;
        text_ = t;
        announce();
        return;
    }
    const int i = static_cast<int>(items_.indexOf(t));
    if (i < 0)
        throw InvalidValue(QStringLiteral("no list item \"%1\"").arg(t));
    setListIndex(i);
}

int ComboBox::AddItem(const QString &text, qint32 data)
{
    int pos = ListCount();
    // Equal texts count as smaller here, so a new item lands after its equals: adding "Cairo" to
    // "Apple", "cairo" gives position 2.
    if (sorted_) {
        pos = 0;
        while (pos < ListCount() && QString::compare(items_[pos], text, Qt::CaseInsensitive) <= 0)
            ++pos;
    }
    items_.insert(pos, text);
    data_.insert(pos, data);
    // Keeps the same item chosen: with index 1, an insertion at 1 moves the index to 2. No choice
    // (-1) stays -1.
    if (index_ >= pos)
        ++index_;
    announce();
    return pos;
}

void ComboBox::Clear()
{
    items_.clear();
    data_.clear();
    index_ = -1;
    if (editable_)
        text_.clear();
    announce();
}

void ListBox::setListIndex(int i)
{
    if (i < -1 || i >= ListCount())
        throw InvalidValue(QStringLiteral("list position %1").arg(i));
    const bool changed = index_ != i;
    index_ = i;
    if (changed)
        announce();
    if (i >= 0)
        react();
}

void ListBox::AddItem(const QString &text)
{
    items_.append(text);
    announce();
}

void ListBox::RemoveItem(int i)
{
    if (i < 0 || i >= ListCount())
        throw InvalidValue(QStringLiteral("list position %1").arg(i));
    items_.removeAt(i);
    // Removing the chosen item leaves no choice; removing an earlier one shifts the index, so 3
    // becomes 2 when item 1 goes. Click does not run in either case.
    if (index_ == i)
        index_ = -1;
    else if (index_ > i)
        --index_;
    announce();
}

void ListBox::Clear()
{
    items_.clear();
    index_ = -1;
    announce();
}

// A slider move is only announced; Click is not run.
void Slider::setValue(int v)
{
    if (v < min_ || v > max_)
        throw InvalidValue(QStringLiteral("slider position %1").arg(v));
    if (v == value_)
        return;
    value_ = v;
    announce();
}

void Button::setCaption(const QString &caption, const QString &tag)
{
    caption_ = caption;
    tag_ = tag;
    announce();
}

} // namespace Settings
