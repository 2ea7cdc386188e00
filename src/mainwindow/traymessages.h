#pragma once
// What the tray icon's mouse messages do.
#include <QtGlobal>

namespace MainWindow {

enum class TrayAction { None, RefreshTip, PopupMenu, Show, CheckHijri };
// Classic mouse message numbers: 512 move, 513/514 left down/up, 515 left double-click,
// 516/517 right down/up, 518 right double-click. The desktop's tray reports a click only once the
// button is released, so a release opens the menu where the press cannot be seen.
TrayAction ForTrayMessage(int message);
// The tooltip text is computed again at most once every five seconds.
bool TipIsStale(qint64 msSinceLastTip);

} // namespace MainWindow
