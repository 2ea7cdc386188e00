#pragma once
// Text that mixes Arabic with Latin words, numbers or paths reads in order only when each part
// keeps its own direction: the isolate marks of Unicode's bidirectional algorithm fence a part
// off, so that its neighbours neither reorder it nor are reordered by it. Header-only, so that
// the libraries below the core may use it too.
#include <QString>

namespace Common {

inline constexpr char16_t kLri = 0x2066, kRli = 0x2067, kPdi = 0x2069;

// A Latin part (a file name, a path, a bearing such as "45.5 NE") inside Arabic text: left to
// right whatever surrounds it (LRI ... PDI).
inline QString IsolateLtr(const QString &text) { return QChar(kLri) + text + QChar(kPdi); }

// An Arabic line shown where the paragraph runs left to right: right to left as a whole
// (RLI ... PDI).
inline QString IsolateRtl(const QString &text) { return QChar(kRli) + text + QChar(kPdi); }

} // namespace Common
