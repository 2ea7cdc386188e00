/*
 * Shows the modem's answer from the model as read-only text with two coloured lamps, filled once
 * on construction and again only when a caller runs Refresh, because the window connects to no
 * signal of the model.
 */
#include "callerid/windows/frmresponse.h"

#include "callerid/cid.h"
#include "core/windows/language.h"

#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>

namespace CallerId {

frmResponse::frmResponse(CidModel &model, QWidget *parent)
    : SkinnedWindow(QStringLiteral("frmResponse"), QStringLiteral("Response"), 320, 200, parent), model_(model)
{
    QGroupBox *f = frame(QStringLiteral("Frame1"), QRect(8, 28, 304, 164), QStringLiteral(" Modem Response "),
                         QStringLiteral(" Modem Response "));
    txtResponse = new QPlainTextEdit(f);
    txtResponse->setObjectName(QStringLiteral("txtResponse"));
    txtResponse->setGeometry(QRect(8, 18, 260, 138));
    txtResponse->setReadOnly(true);
    // Each line of the answer stays on one line, and long ones scroll sideways.
    txtResponse->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtResponse->setToolTip(QStringLiteral(".")); // the modem's text reads left to right in both languages
    Led = label(f, QStringLiteral("Led"), QRect(278, 24, 14, 14), QString(), QString());
    Led->setToolTip(QStringLiteral("OK"));
    Status = label(f, QStringLiteral("Status"), QRect(278, 46, 14, 14), QString(), QString());
    Status->setToolTip(QStringLiteral("Status"));
    Refresh();
    Common::ApplyUserFonts(this, true);
    Common::InstallLanguageSwitch(this);
}

// The whole text is replaced each time, so ResponseText must hold the complete answer and an
// earlier one does not remain.
void frmResponse::Refresh()
{
    txtResponse->setPlainText(model_.ResponseText);
    SetBackColor(Led, model_.ResponseLed);
    SetBackColor(Status, model_.ResponseStatus);
}

} // namespace CallerId
