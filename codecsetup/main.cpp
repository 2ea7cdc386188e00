// quendril: installs the MP3 codec into a Windows-style tree and registers it there.
//
//     quendril [WINDOWS-FOLDER]
//
// Without a folder the tree is the user's own one in the data folder (made when missing). The
// exit code is 0 after the install, 1 when System.ini cannot be written, 2 when the codec could
// not be copied.
#include "installer.h"
#include "windows/notice.h"

#include "platform/system/savefile.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cstdio>

int main(int argc, char **argv)
{
    // from a terminal without a desktop the work is done all the same; the box closes itself
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quendril"));
    QCoreApplication::setApplicationVersion(QStringLiteral("8.63.2.12"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Sound Compression Installer"));
    const QString title = quendril::ApplicationTitle(QCoreApplication::applicationFilePath());

    QString tree;
    const QStringList args = QCoreApplication::arguments();
    if (args.size() > 1) {
        tree = QDir::cleanPath(QDir::current().absoluteFilePath(args.at(1)));
    } else {
        tree =
            QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/quendril/Windows");
        Platform::makeFolder(tree);
    }

    const quendril::Outcome o = quendril::Install(tree);
    switch (o.kind) {
    case quendril::Outcome::Installed:
        quendril::ShowNotice(QMessageBox::NoIcon, title, quendril::CompletionText());
        break;
    case quendril::Outcome::CopyFailed:
        quendril::ShowNotice(QMessageBox::Critical, title, quendril::CopyFailureText(o));
        break;
    case quendril::Outcome::RegisterFailed:
        std::fprintf(stderr, "quendril: %s: %s\n", qPrintable(o.ini), qPrintable(o.detail));
        quendril::ShowNotice(
            QMessageBox::Critical, QStringLiteral("Application Error"),
            quendril::RegisterFailureText(QFileInfo(QCoreApplication::applicationFilePath()).fileName()));
        break;
    }
    return o.exitCode();
}
