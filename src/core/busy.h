#pragma once
// The busy pointer. Long work marks itself with PushHourglass / PopHourglass and names pointer
// shapes by their classic codes (0 default, 2 cross-hair, 11 hourglass, 13 arrow with
// hourglass); the logic only keeps the nesting. What the user sees is drawn by the pointer
// display that the windows install at start-up.
namespace Common {

class PointerDisplay {
public:
    virtual ~PointerDisplay() = default;
    virtual void showPointer(int code) = 0;
};

// The program installs its display once at start-up; nullptr takes it away again. A pointer
// change with no display installed is reported in the log output (once), so a program that
// forgot its display shows up at its first busy step.
void setPointerDisplay(PointerDisplay *display);

// The application-wide pointer by code.
int MousePointer();
void SetMousePointer(int code);

// The nesting of the busy pointer: one per process, as the application's cursor is.
inline int HourglassTop = 0;
void PushHourglass();
void PopHourglass();

} // namespace Common
