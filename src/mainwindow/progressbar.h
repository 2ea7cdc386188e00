#pragma once
// The playback controls without a screen: the progress bar's numbers and the volume slider's
// start value.
#include <optional>
#include <QString>

namespace MainWindow {

// The percentage played, rounded in single precision with halves to the even neighbour
// (1 of 8 is 12); nothing for a length of 0.
std::optional<int> ProgressPercent(float position, float length);
// The fill's width for a bar fullWidth wide.
int ProgressFill(float position, float length, int fullWidth);

// The slider (0-25) from the stored [Setup] "Volume": above 25 (or absent, "99") the master
// line's level in per cent / 4, rounded half to even; else the stored number.
int SliderFromStored(const QString &stored, double masterPercent);

} // namespace MainWindow
