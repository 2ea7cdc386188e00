/*
 * Shows the modem settings and one message held by a DirectSms, and passes edits and clicks on to
 * it. takeBoxes copies the widgets into the model, and Refresh copies the model back when it
 * signals a change. The button handlers call takeBoxes before the model's own click method, so the
 * model works with what is on the screen. refreshing_ stops the message box from writing back
 * while Refresh fills it. The window keeps only a reference to the model, which must outlive it.
 */
#include "messaging/windows/frmdirectsms.h"

#include "core/windows/formhelpers.h"
#include "core/windows/language.h"
#include "messaging/directsms.h"
#include "messaging/failuretext.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace Messaging {

frmDirectSMS::frmDirectSMS(DirectSms &model, QWidget *parent)
    : SkinnedWindow(QStringLiteral("frmDirectSMS"), QStringLiteral("Direct SMS"), 420, 330, parent), model_(model)
{
    // build creates the widgets that Refresh writes to, so it must come before both the connection
    // and the first Refresh.
    build();
    connect(&model_, &DirectSms::changed, this, &frmDirectSMS::Refresh);
    Refresh();
    Common::ApplyUserFonts(this, true);
    Common::InstallLanguageSwitch(this);
}

void frmDirectSMS::build()
{
    QGroupBox *dev =
        frame(QStringLiteral("Frame1"), QRect(8, 28, 404, 128), QStringLiteral("الجهاز"), QStringLiteral("Device"));
    // Makes one settings row, the label on the right and its box to the left, and returns the box.
    // The label's object name is the box's name with an "l" in front, such as "lcmbComPort".
    const auto row = [&](int top, const QString &name, const char *ar, const char *en) {
        label(dev, QStringLiteral("l") + name, QRect(250, top, 146, 20), QString::fromUtf8(ar),
              QString::fromLatin1(en));
        return textBox(dev, name, QRect(96, top, 150, 20));
    };
    cmbComPort = row(16, QStringLiteral("cmbComPort"), "مخرج الاتصال", "COM Port");
    cmbComPort->setPlaceholderText(QStringLiteral("/dev/ttyUSB0"));
    txtComSettings = row(38, QStringLiteral("txtComSettings"), "اعدادت مخرج الاتصال", "COM Settings");
    txtSmsTimeout = row(60, QStringLiteral("txtSmsTimeout"), "مدة الانتظار (ملي ثانية)", "SMS Timeout (ms)");
    txtSMSRetries = row(82, QStringLiteral("txtSMSRetries"), "محاولات الارسال", "SMS Retries");
    txtSMSCenter = row(104, QStringLiteral("txtSMSCenter"), "مركز SMS", "SMS Center");
    chkConnect = button(dev, QStringLiteral("chkConnect"), QRect(8, 16, 80, 24), QStringLiteral("اوصل"),
                        QStringLiteral("Connect"));
    chkConnect->setCheckable(true);
    ledConnected = label(dev, QStringLiteral("ledConnected"), QRect(40, 46, 14, 14), QString(), QString());
    ledConnected->setToolTip(QStringLiteral("Sending SMS"));
    cmdApply =
        button(dev, QStringLiteral("cmdApply"), QRect(8, 98, 80, 24), QStringLiteral("تثبيت"), QStringLiteral("Apply"));

    QGroupBox *msg =
        frame(QStringLiteral("Frame2"), QRect(8, 160, 404, 146), QStringLiteral("رسالة"), QStringLiteral("Message"));
    label(msg, QStringLiteral("Label1"), QRect(250, 16, 146, 20), QStringLiteral("الموبايل"),
          QStringLiteral("Dest. No"));
    txtGSMNo = textBox(msg, QStringLiteral("txtGSMNo"), QRect(96, 16, 150, 20));
    txtSMSBody = new QPlainTextEdit(msg);
    txtSMSBody->setObjectName(QStringLiteral("txtSMSBody"));
    txtSMSBody->setGeometry(QRect(8, 40, 388, 70));
    DReport = new QCheckBox(QStringLiteral("تقرير استلام"), msg);
    DReport->setObjectName(QStringLiteral("DReport"));
    DReport->setProperty("Tag", QStringLiteral("Delivery Report"));
    DReport->setGeometry(QRect(270, 116, 126, 20));
    chkSend = new QCheckBox(QStringLiteral("ارسل الان"), msg);
    chkSend->setObjectName(QStringLiteral("chkSend"));
    chkSend->setProperty("Tag", QStringLiteral("Send Now"));
    chkSend->setGeometry(QRect(150, 116, 116, 20));
    for (QCheckBox *c : {DReport, chkSend})
        Common::SetRightToLeft(c, true);
    cmdSendSMS = button(msg, QStringLiteral("cmdSendSMS"), QRect(30, 114, 80, 24), QStringLiteral("ارسل"),
                        QStringLiteral("Send"));
    Status = label(msg, QStringLiteral("Status"), QRect(10, 119, 14, 14), QString(), QString());
    Status->setToolTip(QStringLiteral("Sending SMS"));
    lblError = label(this, QStringLiteral("lblError"), QRect(8, 308, 404, 18), QString(), QString());
    lblError->setStyleSheet(QStringLiteral("color:#B00000"));

    // Qt has already toggled the button when clicked arrives, so on is the state the user asks
    // for. Refresh sets the button again from smsOK, so it ends up showing the real connection and
    // not the click.
    connect(chkConnect, &QPushButton::clicked, this, [this](bool on) {
        takeBoxes();
        model_.chkConnect_Click(on);
    });
    // The window closes only when the model accepts the settings; otherwise it stays open with the
    // entries in place.
    connect(cmdApply, &QPushButton::clicked, this, [this] {
        takeBoxes();
        if (model_.cmdApply_Click())
            close();
    });
    connect(cmdSendSMS, &QPushButton::clicked, this, [this] {
        takeBoxes();
        model_.cmdSendSMS_Click();
    }); // what the user types is the model's at once: a refresh while the modem works (the
    // notifier's send, a lost connection) must not put back older text
    for (QLineEdit *box : {cmbComPort, txtComSettings, txtSmsTimeout, txtSMSRetries, txtSMSCenter, txtGSMNo})
        connect(box, &QLineEdit::textEdited, this, [this] { takeBoxes(); });
    // QPlainTextEdit has no signal for typing alone: textChanged also comes from setPlainText, so
    // the flag has to tell the two apart.
    connect(txtSMSBody, &QPlainTextEdit::textChanged, this, [this] {
        if (!refreshing_)
            model_.txtSMSBody = txtSMSBody->toPlainText();
    });
}

void frmDirectSMS::takeBoxes()
{
    // Only the device path is trimmed, so " /dev/ttyUSB0" reaches the model as "/dev/ttyUSB0"; the
    // other fields go over as typed.
    model_.cmbComPort = cmbComPort->text().trimmed();
    model_.txtComSettings = txtComSettings->text();
    model_.txtSmsTimeout = txtSmsTimeout->text();
    model_.txtSMSRetries = txtSMSRetries->text();
    model_.txtSMSCenter = txtSMSCenter->text();
    model_.txtGSMNo = txtGSMNo->text();
    model_.txtSMSBody = txtSMSBody->toPlainText();
    model_.DReport = DReport->isChecked();
    model_.chkSend = chkSend->isChecked();
}

void frmDirectSMS::Refresh()
{
    refreshing_ = true;
    // Writes only a text that differs, because setText moves the cursor to the end and would
    // disturb someone typing in the middle of a box.
    const auto setBox = [](QLineEdit *box, const QString &text) {
        if (box->text() != text)
            box->setText(text);
    };
    setBox(cmbComPort, model_.cmbComPort);
    setBox(txtComSettings, model_.txtComSettings);
    setBox(txtSmsTimeout, model_.txtSmsTimeout);
    setBox(txtSMSRetries, model_.txtSMSRetries);
    setBox(txtSMSCenter, model_.txtSMSCenter);
    setBox(txtGSMNo, model_.txtGSMNo);
    // The same holds here: setPlainText resets the cursor and the undo history.
    if (txtSMSBody->toPlainText() != model_.txtSMSBody)
        txtSMSBody->setPlainText(model_.txtSMSBody);
    DReport->setChecked(model_.DReport);
    chkSend->setChecked(model_.chkSend);
    // setChecked does not emit clicked, so showing the state cannot start a connection or end one.
    chkConnect->setChecked(model_.smsOK);
    cmdSendSMS->setEnabled(model_.smsOK);
    SetBackColor(ledConnected, model_.ledConnected);
    SetBackColor(Status, model_.Status);
    // An empty error clears the label. Otherwise the window's Tag property selects the language of
    // the text.
    SetShown(lblError,
             model_.LastError.isEmpty()
                 ? QString()
                 : FailureText(model_.LastError, property("Tag").toString() == QLatin1String("Arabic")));
    refreshing_ = false;
}

void frmDirectSMS::imgClose_Click()
{
    close(); // the connection stays with the program
}

} // namespace Messaging
