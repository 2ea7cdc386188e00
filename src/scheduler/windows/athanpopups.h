#pragma once
// The two athan pop-ups that stand near the bottom-right corner of the screen for a few seconds
// while the athan starts: frmAthan, the words "الله اكبر" in a picture that blinks every 500 ms
// for 5 s, and frmAthanOld, the same words as 41 square cells in a rounded frame whose colour
// changes every 250 ms, for 2 s. Both are borderless, kept out of the taskbar, shaped to their
// controls, and close themselves; nothing else closes them.
#include "core/programstate.h"
#include "platform/system/timerhub.h"

#include <QImage>
#include <QWidget>

#include <array>

class QLabel;

namespace Platform {
class ShapeControl;
}

// The picture design.
class frmAthan : public QWidget {
    Q_OBJECT
public:
    static constexpr int WidthTwips = 5175;
    static constexpr int HeightTwips = 2625;

    explicit frmAthan(QWidget *parent = nullptr);
    ~frmAthan() override;

    // The two pictures, drawn at run time (556 x 250 pixels): the background alone, and the
    // words in rainbow letters over the same background.
    static QImage BackgroundPicture();
    static QImage WordsPicture();

    QLabel *Image1 = nullptr;                                     // the words
    QLabel *Image2 = nullptr;                                     // the background alone
    Platform::HubTimer Timer1{QStringLiteral("frmAthan.Timer1")}; // 5000 ms: closes the window
    Platform::HubTimer Timer2{QStringLiteral("frmAthan.Timer2")}; // 500 ms: blinks the words

    void Form_Activate();
    void Timer1_Timer();
    void Timer2_Timer();

protected:
    void closeEvent(QCloseEvent *e) override;
};

// The dot design.
class frmAthanOld : public QWidget {
    Q_OBJECT
public:
    static constexpr int WidthTwips = 5280;
    static constexpr int HeightTwips = 2055;
    static constexpr quint32 Dark = 0x19F0; // 0x00BBGGRR
    static constexpr quint32 Yellow = 0xFFFF;

    explicit frmAthanOld(QWidget *parent = nullptr);
    ~frmAthanOld() override;

    // Cell positions in twips (Left, Top); the first five cells make the first letter, at the right.
    static const std::array<QPoint, 41> &CellPlaces();

    Platform::ShapeControl *Shape1 = nullptr;
    std::array<QLabel *, 41> ld{};
    std::int16_t BlinkCount = 1;
    Platform::HubTimer Timer1{QStringLiteral("frmAthanOld.Timer1")}; // 2000 ms: closes the window
    Platform::HubTimer Timer2{QStringLiteral("frmAthanOld.Timer2")}; // 250 ms: one blink step

    // The back colour of a cell (0x00BBGGRR).
    quint32 CellColor(int index) const;
    void Form_Activate();
    void AllahAkbar();
    void Timer1_Timer();

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    void setCellColor(int index, quint32 color);
    std::array<quint32, 41> colors_{};
};

namespace AthanPopups {
// Where a pop-up of the given size (twips) stands on a screen of the given size (pixels):
// 150 twips from the right edge, its top 1.7 window heights above the bottom. Pixels.
QPoint Placement(const QSize &screenPixels, int widthTwips, int heightTwips);
} // namespace AthanPopups

// Opens the chosen pop-up (picture: frmAthan, else frmAthanOld), shaped and shown; nothing while
// the program is closing. A pop-up of that design that is still up stays as it is. Returns the
// window (null when none was shown).
QWidget *ShowAthanPopup(bool picture, const Common::ProgramState &state);
