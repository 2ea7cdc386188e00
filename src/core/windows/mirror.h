#pragma once
// Right-to-left window styles for a window shown in Arabic. The classic extended style bits are
// kept on each control (properties "ExStyle" and "Style") and realised through Qt's layout
// direction: WS_EX_RTLREADING (0x2000) or WS_EX_LAYOUTRTL (0x00400000) mean right to left.
#include <QtGlobal>

class QWidget;

namespace Common {
// Gives a window shown in Arabic its right-to-left form; nothing while RTLSupported.
void MirrorForm(QWidget *w);
// Replaces the extended style (and the style, when not 0) with the given values.
void SetWindowStyles(QWidget *c, quint32 exStyle, quint32 style);
// Adds WS_EX_LAYOUTRTL to the extended style and repaints.
void SetLayoutRTL(QWidget *c);
} // namespace Common
