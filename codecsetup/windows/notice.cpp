#include "windows/notice.h"

#include <QGuiApplication>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace quendril {

QMessageBox *NoticeBox(QMessageBox::Icon icon, const QString &title, const QString &text)
{
    auto *box = new QMessageBox(icon, title, text, QMessageBox::Ok);
    // each line keeps the direction of its own script: the Arabic line reads from the right
    box->setTextFormat(Qt::PlainText);
    return box;
}

void ShowNotice(QMessageBox::Icon icon, const QString &title, const QString &text)
{
    std::fprintf(stdout, "%s\n%s\n", qPrintable(title), qPrintable(text));
    std::fflush(stdout);
    std::unique_ptr<QMessageBox> box(NoticeBox(icon, title, text));
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        QTimer::singleShot(0, box.get(), &QDialog::accept);
    box->exec();
}

} // namespace quendril
