/*
 * Shows a form for rating the program, with a note, e-mail, source and an offer to distribute, and
 * sends it off on request. The constructor makes the widgets in build() and then lets Form_Load
 * fill in what depends on the interface language. Send gathers the entries through form(), joins
 * them with facts about the program and closes the window only if the server answered. Later
 * closes without saving anything, and Never first stores a setting. Closing also deletes the
 * window, so it has to be created with new and not used by its owner afterwards.
 */
#include "online/windows/frmopenion.h"

#include "core/busy.h"
#include "core/msgbox.h"
#include "core/runstep.h"
#include "core/uistate.h"
#include "core/windows/formhelpers.h"
#include "core/windows/language.h"
#include "core/windows/moveform.h"
#include "online/evaluation.h"
#include "online/onlinestamps.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {
// The children are placed by fixed pixels against this size: the right column starts at 246 and is
// 216 wide, ending at 462 and leaving the same 8 pixels of margin as on the left.
constexpr int kWidth = 470;
constexpr int kHeight = 300;

} // namespace

frmOpenion::frmOpenion(Online::ChecksHost &host, Online::OnlineHost &online, QWidget *parent)
    : SkinnedWindow(Frame{QStringLiteral("frmOpenion"), QStringLiteral("Evaluate"), QSize(kWidth, kHeight),
                          Qt::Tool | Qt::FramelessWindowHint, false},
                    parent),
      host_(host),
      online_(online)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
    // The order matters: Form_Load works on widgets that build() creates, and the fonts and the
    // language switch are applied to the finished window.
    build();
    Form_Load();
    Common::ApplyUserFonts(this, true);
    Common::InstallLanguageSwitch(this);
}

void frmOpenion::build()
{
    addCaption(QStringLiteral("Qorvi Bin Tuvek - Evaluation & Suggestions"), QRect(50, 3, kWidth - 100, 20),
               std::nullopt, Qt::AlignCenter);
    // fCaption is the label made by addCaption just above, so it can be styled and tagged only
    // after that call.
    fCaption->setProperty("Tag", QStringLiteral("Evaluation"));
    fCaption->setStyleSheet(QStringLiteral("color:#F4E7B0;font-family:Arial;font-style:italic;font-size:11pt"));
    fCaption->setToolTip(QString());
    addTitleButtons(QRect(kWidth - 25, 4, 18, 18), QRect(kWidth - 47, 4, 18, 18));
    setSkin(Common::GreenSkin());

    // the note and the e-mail on the right, the source, the rating and the distributor's request
    // on the left (the Arabic design; the language switch mirrors it)
    Label1 = label(this, "Label1", QRect(246, 30, 216, 18), QStringLiteral("ملاحظات واقتراحات"),
                   QStringLiteral("Suggestions"));
    txtNote = new QPlainTextEdit(this);
    txtNote->setObjectName(QStringLiteral("txtNote"));
    txtNote->setGeometry(246, 50, 216, 104);
    Label2 = label(this, "Label2", QRect(246, 158, 216, 18), QStringLiteral("البريد الالكتروني (اختياري)"),
                   QStringLiteral("Email (Optional)"));
    txtEmail = new QLineEdit(this);
    txtEmail->setObjectName(QStringLiteral("txtEmail"));
    txtEmail->setGeometry(246, 178, 216, 22);
    Label3 =
        label(this, "Label3", QRect(246, 202, 216, 30), QStringLiteral(" البريد الالكتروني ضروري للرد على رسائلكم "),
              QStringLiteral(" Require Your Email if need Reply"));
    Label3->setWordWrap(true);
    Label3->setStyleSheet(QStringLiteral("color:#800000"));

    cmbSource = new QComboBox(this);
    cmbSource->setObjectName(QStringLiteral("cmbSource"));
    cmbSource->setGeometry(8, 30, 230, 22);
    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(8, 54, 230, 92);
    Frame1->setStyleSheet(QStringLiteral("QGroupBox{border:1px solid #B59B4C;border-radius:6px;"
                                         "background:rgba(255,255,255,110)}"));
    // The place in these arrays is the rating that form() reports, 0 for the best to 3 for the
    // worst. Both arrays must keep the same order, or the rating sent would depend on the language
    // in which it was read.
    const char *const ratingsAr[] = {"البرنامج رائع جدا", "البرنامج جيد جدا ", "البرنامج جيد ولكن بحاجة لتحسينات",
                                     "البرنامج غير جيد"};
    const char *const ratingsEn[] = {"Excellent Program", "Very Good Program", "Good but need improvements",
                                     "Not Good"};
    for (int i = 0; i < 4; ++i) {
        opEval[i] = new QRadioButton(QString::fromUtf8(ratingsAr[i]), Frame1);
        opEval[i]->setObjectName(QStringLiteral("opEval%1").arg(i));
        opEval[i]->setProperty("Tag", QString::fromLatin1(ratingsEn[i]));
        // Rows are 21 pixels apart: the tops are 4, 25, 46 and 67, and the last ends at 87, inside
        // the frame's height of 92. A fifth rating would need a taller frame and larger loop
        // bounds here and in form().
        opEval[i]->setGeometry(6, 4 + i * 21, 218, 20);
        Common::SetRightToLeft(opEval[i], true);
    }
    // Radio buttons under one parent exclude each other, so with the first one checked from the
    // start the form never goes out without a rating.
    opEval[0]->setChecked(true);
    chkDistribute = new QCheckBox(QStringLiteral("اريد ان اصبح موزع في دولتي"), this);
    chkDistribute->setObjectName(QStringLiteral("chkDistribute"));
    chkDistribute->setProperty("Tag", QStringLiteral("I want to be Distributor"));
    chkDistribute->setGeometry(8, 150, 230, 20);
    chkDistribute->setStyleSheet(QStringLiteral("color:#006000"));
    Common::SetRightToLeft(chkDistribute, true);
    txtAddress = new QPlainTextEdit(this);
    txtAddress->setObjectName(QStringLiteral("txtAddress"));
    txtAddress->setGeometry(8, 172, 230, 44);
    // Matches the unticked box above; from then on chkDistribute_Click keeps the two in step.
    txtAddress->setEnabled(false);
    txtAddress->setToolTip(QStringLiteral("Address & Telephone  العنوان والهاتف"));
    Label4 = label(this, "Label4", QRect(8, 218, 230, 30),
                   QStringLiteral("يرجى تعبئة العنوان ورقم الهاتف في حال الرغبة في التوزيع المجاني"),
                   QStringLiteral(" Require Your Email if need Reply"));
    Label4->setWordWrap(true);

    // The three buttons are 144 wide with gaps of 11: they start at 8, 163 and 318, and the last
    // ends at 462, in line with the right column.
    cmdSendEval =
        button(this, "cmdSendEval", QRect(318, 262, 144, 28), QStringLiteral("ارسل الان"), QStringLiteral("Send Now"));
    cmdEvalLater =
        button(this, "cmdEvalLater", QRect(163, 262, 144, 28), QStringLiteral(" ربما لاحقا"), QStringLiteral("Later"));
    cmdNeverEval = button(this, "cmdNeverEval", QRect(8, 262, 144, 28), QStringLiteral("لا اريد التقييم"),
                          QStringLiteral("Never"));

    connect(cmdSendEval, &QPushButton::clicked, this, [this] { cmdSendEval_Click(); });
    connect(cmdEvalLater, &QPushButton::clicked, this, [this] { cmdEvalLater_Click(); });
    connect(cmdNeverEval, &QPushButton::clicked, this, [this] { cmdNeverEval_Click(); });
    connect(chkDistribute, &QCheckBox::toggled, this, [this] { chkDistribute_Click(); });
}

void frmOpenion::Form_Load()
{
    const bool arabic = Common::CurrentInterface().OpArabic;
    // Emptied first, so that loading again would replace the sources and not list them twice.
    cmbSource->clear();
    cmbSource->addItems(Online::EvaluationSources(arabic));
    cmbSource->setCurrentIndex(0);
    // The typing fields and the source list get their direction from the interface language at the
    // time of loading, separately from the captions, which carry both languages in their text and
    // tag.
    const Qt::LayoutDirection dir = arabic ? Qt::RightToLeft : Qt::LeftToRight;
    txtNote->setLayoutDirection(dir);
    cmbSource->setLayoutDirection(dir);
    txtAddress->setLayoutDirection(dir);
    txtEmail->setToolTip(arabic ? QStringLiteral("البريد الالكتروني مطلوب لنتمكن من الرد على استفساراتك")
                                : QStringLiteral("Email is required to enable us reply to your messages"));
}

Online::EvaluationForm frmOpenion::form() const
{
    Online::EvaluationForm f;
    for (int i = 0; i < 4; ++i)
        if (opEval[i]->isChecked()) {
            f.rating = i;
            break;
        }
    f.email = txtEmail->text();
    f.note = txtNote->toPlainText();
    // The source goes out as the text shown, hence in the language the list was filled with,
    // whereas the rating goes out as a number.
    f.source = cmbSource->currentText();
    f.distribute = chkDistribute->isChecked();
    // The address is read even when the distributor box is not ticked: unticking disables the
    // field but keeps what was typed, and distribute tells whether the request stands.
    f.address = txtAddress->toPlainText();
    return f;
}

void frmOpenion::cmdSendEval_Click()
{
    // Each push needs its pop. The catch below turns a failure thrown as std::exception into text,
    // so the pop is reached then too and the busy cursor does not stay on.
    Common::PushHourglass();
    QString why;
    try {
        // From here an empty `why` stands for success. Any outcome but NoReply therefore clears
        // it, even if SendEvaluation left a text there, and a NoReply without a reason gets one,
        // as it would otherwise pass for success and close the window.
        if (Online::SendEvaluation(host_, online_, Online::EvaluationBody(form(), Online::CurrentFacts(host_)), &why)
            != Online::EvaluationSent::NoReply)
            why.clear();
        else if (why.isEmpty())
            why = QStringLiteral("no reply");
    } catch (const std::exception &e) {
        why = QString::fromUtf8(e.what());
    }
    // Comes before the message box, so that the box does not appear under a busy cursor.
    Common::PopHourglass();
    if (!why.isEmpty()) {
        // the entries stay, so that the user can send them again
        Common::ShowMsgBox(QStringLiteral("Error Sending Evaluation, Possible no internet connection or ") + why, 0,
                           QString());
        return;
    }
    close();
}

void frmOpenion::cmdEvalLater_Click() { close(); }

void frmOpenion::cmdNeverEval_Click()
{
    // Stored before closing. This is the only button whose handler here writes a setting, so Later
    // leaves "Openion" as it was.
    Online::SaveSetting(QStringLiteral("Openion"), QStringLiteral("4"));
    close();
}

void frmOpenion::chkDistribute_Click() { txtAddress->setEnabled(chkDistribute->isChecked()); }
