#pragma once
// The installer's only windows: its plain message boxes.
#include <QMessageBox>
#include <QString>

namespace quendril {

// A box with one OK button, centred on the screen, with no icon for the notices and the error
// icon for the failures.
QMessageBox *NoticeBox(QMessageBox::Icon icon, const QString &title, const QString &text);

// Shows the box modally and writes its text to standard output as well. On a platform without a
// screen (offscreen, minimal) nobody can press OK, so the box closes itself once it is up.
void ShowNotice(QMessageBox::Icon icon, const QString &title, const QString &text);

} // namespace quendril
