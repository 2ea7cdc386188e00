#pragma once
// Picking a font and a text colour, starting from what the caller holds and writing the choice
// back. The dialog is Qt's font chooser with a colour button; on a headless run it counts as
// cancelled. The height arithmetic of the classic font record is kept as a pure function.
#include "platform/system/fonts.h"

#include <QByteArray>

#include <functional>

class QWidget;

namespace SelectFonts {

// -(size x 20 / twips per pixel), rounded half to even: 12 pt -> -16, 8.25 pt -> -11.
int LogFontHeight(double size, int twipsPerPixelY = 15);

struct Choice {
    QByteArray faceName; // 32-byte field, ANSI, NUL padded
    int pointSizeTenths = 0;
    bool bold = false; // from the chosen font type, not the weight
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
    int charset = 0;
    quint32 colour = 0;
    quint32 flags = 0;
};
struct Request {
    QByteArray faceName; // 32 bytes
    int height = 0;      // LogFontHeight
    int weight = 400;
    bool italic = false, underline = false, strikethrough = false;
    int charset = 0;
    double size = 0;
    quint32 colour = 0;
    quint32 flags = 0;
    QWidget *owner = nullptr;
};
// The dialog; false when cancelled.
using Chooser = std::function<bool(const Request &, Choice &)>;

// The font dialog of its owner (the settings window): the dialog it puts up, and the flags the
// last one left.
class FontDialog {
public:
    // chooser: the dialog (tests and other front ends give their own); empty: the Qt dialog.
    explicit FontDialog(Chooser chooser = {}) : chooser_(std::move(chooser)) {}

    // Nonzero when the user pressed OK; font and colour are written back only then.
    int Show(Platform::FontDesc &font, quint32 &colour, QWidget *owner = nullptr);
    // Flags of the last dialog: CF_SCREENFONTS 1, CF_INITTOLOGFONTSTRUCT 0x40, CF_EFFECTS 0x100
    // and what the last dialog left in the kept bits (0x7E06).
    quint32 flags() const { return flags_; }

private:
    Chooser chooser_;
    quint32 flags_ = 0;
};

// The text's ANSI bytes into the array: an empty array takes them all; otherwise the text is
// padded with NULs or cut to the array's length.
void StringToBytes(QByteArray &array, const QString &text);
bool IsArrayEmpty(const QByteArray &array);

} // namespace SelectFonts
