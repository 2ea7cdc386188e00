#pragma once
// The state of the city window's controls, kept apart from any widget so that every reader of a
// city (the day's times, the timetable, the notifier) can hold one without a screen. Setting a
// value from code runs the same reaction as the user's action: a changed text runs Change, a
// list position runs Click, a check box whose value changes runs Click, an option set on runs
// Click and clears its partner.
#include "platform/numbers/numbers.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

namespace CitySetup {

struct TextBox {
    QString Text;
    bool Enabled = true;
    QString ToolTipText;
    std::uint32_t BackColor = 0xFFFFFF; // 0xBBGGRR
    std::function<void()> Change;

    void setText(const QString &text)
    {
        if (text == Text)
            return;
        Text = text;
        if (Change)
            Change();
    }
};

struct Label {
    QString Caption;
    QString ToolTipText;
};

struct ComboBox {
    QStringList List;
    int ListIndex = -1;
    bool RightToLeft = false;
    std::function<void()> Click;

    int ListCount() const { return static_cast<int>(List.size()); }
    void Clear()
    {
        List.clear();
        ListIndex = -1;
    }
    void AddItem(const QString &item) { List << item; }
    // The text of the chosen entry; empty without one.
    QString Text() const { return ListIndex >= 0 && ListIndex < List.size() ? List[ListIndex] : QString(); }
    // An index outside the list is refused as the list control refuses it.
    bool setListIndex(int index)
    {
        if (index < -1 || index >= ListCount())
            return false;
        ListIndex = index;
        if (Click)
            Click();
        return true;
    }
};

struct CheckBox {
    int Value = 0; // 0 unchecked, 1 checked, 2 grey
    bool Enabled = true;
    std::function<void()> Click;

    void setValue(int value)
    {
        if (value == Value)
            return;
        Value = value;
        if (Click)
            Click();
    }
};

struct OptionButton {
    bool Value = false;
    OptionButton *partner = nullptr;
    std::function<void()> Click;

    void setValue(bool on)
    {
        if (!on) {
            Value = false;
            return;
        }
        const bool was = Value;
        Value = true;
        if (partner)
            partner->Value = false;
        if (!was && Click)
            Click();
    }
};

// Numbers as the boxes hold them: the leading number of a box (BoxNumber), the whole text as a
// number (IsNumeric), the classic 16-bit conversion (CInt) and rounding halves to even.
using Common::BoxNumber;
using Common::CInt;
using Common::IsNumeric;
using Common::RoundHalfEven;
// A number written into a box: whole numbers without a point, others with up to 7 digits.
QString NumText(double value);

} // namespace CitySetup
