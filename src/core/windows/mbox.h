#pragma once
// The program's own skinned message box. MBoxMod::MBox shows it modally and answers 6 (first
// button), 7 (second button, closed without a choice, or timed out) or 2 (third button).
// The box takes the keyboard focus: Enter answers as the first button, Escape as the last
// button shown (Cancel of a three-button set, the "No" of a pair, the one button of a single).
//
// On the automation path (Common::QuietBoxes active) and on a headless platform no window is
// put up: the box is logged and answered 7, the answer of a box closed without a choice.
#include <QDialog>
#include <QImage>
#include <QVariant>

#include <array>

class QLabel;

namespace Platform {
class HubTimer;
class PictureBox;
} // namespace Platform

namespace MBoxMod {

// The answer details of the last box, read after MBox returns: one per process, as only one box
// is up at a time (each is modal).
// Index of the button last released on a box, -1 while none in the current box.
inline int MBoxButtonIndex = -1;
// The last box was closed by its auto-close timer; read it after MBox returns.
inline bool MBoxTimedOut = false;

// prompt: shown as text; scheme 0-9; buttons 0-13; icon 1-10 (0 none); title: a null string
// means "Rovuzu"; interval: milliseconds above 0 arm the auto-close.
int MBox(const QVariant &prompt, int scheme, int buttons, int icon, const QString &title = QString(),
         const QVariant &interval = -1);

// A "yes" that may start an installation or a program: the first button chosen by the user,
// never a time-out.
bool Confirmed(int result);

struct Scheme {
    quint32 back;
    int red[2], green[2], blue[2]; // top, bottom
    quint32 caption, prompt, light, dark;
};
// The scheme table; false for a number outside 0-9.
bool SchemeOf(int scheme, Scheme &out);
// Captions of a button set (empty strings for the buttons the set does not use).
std::array<QString, 3> ButtonSet(int set);
// The picture of an icon number 1-10 (null for any other).
QImage IconImage(int number);

} // namespace MBoxMod

class frmMBox : public QDialog {
    Q_OBJECT
public:
    explicit frmMBox(QWidget *parent = nullptr);
    ~frmMBox() override;

    Platform::PictureBox *Pic1 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Image1 = nullptr;
    std::array<Platform::PictureBox *, 3> But1{};
    std::array<QLabel *, 3> Label1{};
    Platform::HubTimer *Timer1 = nullptr;

    void Form_Load();
    // Steps of the box from the window's size to the armed timer.
    void Setup(const QVariant &prompt, int scheme, int buttons, int icon, const QString &title,
               const QVariant &interval);
    void FormPaint();
    void Form_Activate();
    void Timer1_Timer();
    // The button Escape answers with: the last one shown.
    int CancelButton() const;
    // Answers as the button of that index would and closes the box.
    void Choose(int index);

    QImage &surface() { return surface_; }

protected:
    void paintEvent(QPaintEvent *) override;
    void showEvent(QShowEvent *) override;
    void keyPressEvent(QKeyEvent *) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void drawButton(int i, bool pressed);
    QImage surface_;
    QColor light_, dark_;
    int buttonTop_ = 117; // the buttons' row: lower in a box made taller for a long prompt
};
