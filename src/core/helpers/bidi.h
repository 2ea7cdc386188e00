#pragma once
// Text that mixes Arabic with Latin words, numbers or paths reads in order only when each part
// keeps its own direction: the isolate marks of Unicode's bidirectional algorithm fence a part
// off, so that its neighbours neither reorder it nor are reordered by it.
#include <QString>

namespace Common {

// A Latin part (a file name, a path, a bearing such as "45.5 NE") inside Arabic text: left to
// right whatever surrounds it (LRI ... PDI).
QString IsolateLtr(const QString &text);
// An Arabic line shown where the paragraph runs left to right: right to left as a whole
// (RLI ... PDI).
QString IsolateRtl(const QString &text);
// The text without the isolate marks (for comparing, storing and logging).
QString WithoutIsolates(const QString &text);

} // namespace Common
