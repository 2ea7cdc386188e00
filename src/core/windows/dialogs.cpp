/*
 * Runs Qt's file dialogs modally and returns the chosen path as text. Open and save share run,
 * which translates the bar-separated filter through QtFilter; the folder dialog needs no filter
 * and goes its own way. Before a dialog is built, canShowModal is asked, so that a run without a
 * user does not block in exec.
 */
#include "core/windows/dialogs.h"

#include "core/common.h"
#include "core/log.h"
#include "platform/windows/modal.h"

#include <QFileDialog>
#include <QStringList>

namespace {

// Turns each letter with two cases into a bracket pair: "*.wav" becomes "*.[wW][aA][vV]". Digits,
// wildcards and letters without case pass unchanged.
QString caseBlind(const QString &pattern)
{
    QString out;
    for (QChar c : pattern) {
        if (c.isLetter() && c.toLower() != c.toUpper())
            out += u'[' + QString(c.toLower()) + QString(c.toUpper()) + u']';
        else
            out += c;
    }
    return out;
}

QString run(QWidget *owner, const QString &filter, const QString &title, const QString &initDir, bool save)
{
    if (!Platform::canShowModal()) {
        Common::WriteLog(QStringLiteral("Dialog \"%1\" not shown: no user").arg(title));
        return QString();
    }
    QFileDialog dlg(owner, title, initDir, clsDialog::QtFilter(filter));
    dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving accepts a name that does not exist yet; opening insists on an existing file.
    dlg.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (dlg.exec() != QDialog::Accepted)
        return QString();
    return dlg.selectedFiles().value(0).trimmed();
}

} // namespace

// "Sound|*.wav;*.ogg" first gains its closing bar and then splits into "Sound", "*.wav;*.ogg" and
// an empty item. The loop needs two items per step, so the lone empty one is left out. An empty
// filter gives empty text.
QString clsDialog::QtFilter(const QString &filter)
{
    QString f = filter;
    if (!f.endsWith(u'|'))
        f += u'|';
    const QStringList items = f.split(u'|');
    QStringList pairs;
    for (int i = 0; i + 1 < items.size(); i += 2) {
        if (items[i].isEmpty() && items[i + 1].isEmpty())
            break; // the empty closing item
        QString patterns = items[i + 1];
        patterns.replace(u';', u' ');
        QStringList blind;
        for (const QString &p : patterns.split(u' ', Qt::SkipEmptyParts))
            blind << caseBlind(p);
        pairs << items[i].trimmed() + QStringLiteral(" (") + blind.join(u' ') + u')';
    }
    return pairs.join(QStringLiteral(";;"));
}

QString clsDialog::OpenDialog(QWidget *Form1, const QString &Filter, const QString &Title, const QString &InitDir)
{
    return run(Form1, Filter, Title, InitDir, false);
}

QString clsDialog::SaveDialog(QWidget *Form1, const QString &Filter, const QString &Title, const QString &InitDir)
{
    return run(Form1, Filter, Title, InitDir, true);
}

QString clsDialog::GetDirectory(QWidget *owner, const QString &szTitle)
{
    if (!Platform::canShowModal())
        return QString();
    QFileDialog dlg(owner, szTitle);
    dlg.setFileMode(QFileDialog::Directory);
    dlg.setOption(QFileDialog::ShowDirsOnly, true);
    if (dlg.exec() != QDialog::Accepted)
        return QString();
    return dlg.selectedFiles().value(0);
}
