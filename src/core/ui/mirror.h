#pragma once
class QWidget;

namespace Common {
// Gives a window shown in Arabic its right-to-left form.
void MirrorForm(QWidget *w);
} // namespace Common
