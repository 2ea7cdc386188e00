/*
 * Builds a one-use window around a text box and, when the button is clicked, hands the typed text
 * to the notifier with the target given at construction, then closes. Only a reference to the
 * notifier is kept, so the notifier must outlive the window.
 */
#include "messaging/windows/frmsend.h"

#include "core/windows/formhelpers.h"
#include "core/windows/language.h"
#include "messaging/notifier.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace Messaging {

frmSend::frmSend(Notifier &model, int target, QWidget *parent)
    : SkinnedWindow(QStringLiteral("frmSend"), QStringLiteral("Send"), 320, 200, parent), Target(target), model_(model)
{
    // Closing also deletes the window, so it has to be created with new, and its pointer is dead
    // soon after close().
    setAttribute(Qt::WA_DeleteOnClose);
    Label1 = label(this, QStringLiteral("Label1"), QRect(8, 30, 304, 20), QString(), QString(),
                   Qt::AlignHCenter | Qt::AlignVCenter);
    Label1->setStyleSheet(QStringLiteral("font-weight:bold;color:#0E4D33"));
    if (Target == 1)
        Common::SetCaptionByLanguage(Label1, QStringLiteral("تجربة ارسال SMS"), QStringLiteral("SMS test"));
    else
        Common::SetCaptionByLanguage(Label1, QStringLiteral("تجربة ارسال Email"), QStringLiteral("Email Test"));
    txtMessage = new QPlainTextEdit(this);
    txtMessage->setObjectName(QStringLiteral("txtMessage"));
    txtMessage->setGeometry(QRect(8, 54, 304, 104));
    cmdSend = button(this, QStringLiteral("cmdSend"), QRect(116, 166, 88, 24), QStringLiteral("ارسل"),
                     QStringLiteral("Send"));
    connect(cmdSend, &QPushButton::clicked, this, [this] { cmdSend_Click(); });
    Common::ApplyUserFonts(this, true);
    Common::InstallLanguageSwitch(this);
}

void frmSend::cmdSend_Click()
{
    // The text is passed on as typed, an empty box as an empty string.
    model_.QueueTest(Target, txtMessage->toPlainText());
    close();
}

void frmSend::imgClose_Click() { close(); }

} // namespace Messaging
