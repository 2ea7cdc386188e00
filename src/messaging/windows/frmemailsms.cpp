/*
 * Shows the state of the Notifier and edits it: the chosen city with its six times, the SMS and
 * e-mail settings, the two queues and the last failures. The handlers write edits straight into
 * the model's public fields, and its changed signal runs Refresh, which fills the window again
 * from those fields. Other windows are opened through callbacks that may be left unset. The height
 * follows the queues and the length of the failure texts. Showing and hiding the window tells the
 * model whether it is being watched, and a close may turn into a hide while the notifier is still
 * needed.
 */
#include "messaging/windows/frmemailsms.h"

#include "core/common.h"
#include "core/windows/controls.h"
#include "core/windows/formhelpers.h"
#include "core/windows/language.h"
#include "core/uistate.h"
#include "platform/devices/password.h"
#include "messaging/notifier.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>

namespace Messaging {

namespace {
// A failure may hold an address or a server's reply longer than its label is wide: it may break
// after the punctuation inside such a word too (a zero-width space), so it is read whole.
QString Breakable(const QString &text)
{
    QString out;
    out.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        out += c;
        if (c == u'.' || c == u'@' || c == u'/' || c == u'<' || c == u'_' || c == u'=')
            out += QChar(0x200B);
    }
    return out;
}
} // namespace

frmEmailSMS::frmEmailSMS(Notifier &model, QWidget *parent)
    : SkinnedWindow(QStringLiteral("frmEmailSMS"), QStringLiteral("Email / SMS"), Width, NormalHeight, parent),
      model_(model)
{
    // Refresh writes to the widgets made by build, so the signal is connected and the first
    // Refresh run only after it.
    build();
    connect(&model_, &Notifier::changed, this, &frmEmailSMS::Refresh);
    Refresh();
    Common::ApplyUserFonts(this, true);
    Common::InstallLanguageSwitch(this);
}

void frmEmailSMS::build()
{
    const Qt::Alignment centre = Qt::AlignHCenter | Qt::AlignVCenter;
    // ---- the city ----
    QGroupBox *loc =
        frame(QStringLiteral("Frame3"), QRect(8, 28, 524, 102), QStringLiteral("المكان"), QStringLiteral(" Location "));
    cmbCountry1 = new QComboBox(loc);
    cmbCountry1->setObjectName(QStringLiteral("cmbCountry1"));
    cmbCountry1->setGeometry(QRect(330, 18, 186, 22));
    cmbCity1 = new QComboBox(loc);
    cmbCity1->setObjectName(QStringLiteral("cmbCity1"));
    cmbCity1->setGeometry(QRect(136, 18, 186, 22));
    cmdCity =
        button(loc, QStringLiteral("cmdCity"), QRect(8, 18, 120, 22), QStringLiteral("مدينة"), QStringLiteral("City"));
    // columns from the right in the Arabic design: Fajer, Sunrise, Zuhr, Asr, Maghrib, Isha
    const char *const arabic[6] = {"الفجر", "الشروق", "الظهر", "العصر", "المغرب", "العشاء"};
    const char *const english[6] = {"Fajer", "Sunrise", "Zuhr", "Asr", "Maghrib", "Isha"};
    // Turns a column, counted from the right, into the index used by RT and the model. Sunrise
    // stands second but has index 5, behind the other five times, so column 1 shows RT[5] and
    // column 2 shows RT[1].
    const int shownOf[6] = {0, 5, 1, 2, 3, 4};
    for (int c = 0; c < 6; ++c) {
        // Columns are 84 wide, of which the labels use 82, and are measured back from 512: column
        // 0 starts at 428 and column 5 at 8.
        const int left = 512 - (c + 1) * 84;
        const int k = shownOf[c];
        QLabel *head =
            label(loc, k == 5 ? QStringLiteral("Label6") : QStringLiteral("Ruruz%1").arg(k), QRect(left, 44, 82, 16),
                  QString::fromUtf8(arabic[c]), QString::fromLatin1(english[c]), centre);
        head->setStyleSheet(QStringLiteral("font-weight:bold;color:#0E4D33"));
        // The heading of index 5 is kept in Label6, so Ruruz receives only the indexes 0 to 4.
        if (k == 5)
            Label6 = head;
        else
            Ruruz[k] = head;
        RT[k] = label(loc, QStringLiteral("RT%1").arg(k), QRect(left, 60, 82, 18), QStringLiteral("00:00"),
                      QStringLiteral("00:00"), centre);
        RT[k]->setStyleSheet(QStringLiteral("background:white;border:1px solid #B59B4C;color:#102060"));
    }
    label(loc, QStringLiteral("Label7"), QRect(430, 80, 86, 18), QStringLiteral("القبلة"), QStringLiteral("Qibla"));
    Qibla = label(loc, QStringLiteral("Qibla"), QRect(316, 80, 110, 18), QString(), QString(), centre);
    CurrentTime = label(loc, QStringLiteral("CurrentTime"), QRect(150, 80, 80, 18), QString(), QString(), centre);
    CurrentDate = label(loc, QStringLiteral("CurrentDate"), QRect(60, 80, 86, 18), QString(), QString(), centre);
    for (QLabel *l : {Qibla, CurrentTime, CurrentDate})
        l->setStyleSheet(QStringLiteral("color:#7A1010;font-weight:bold"));

    // ---- SMS (right in the Arabic design) and e-mail ----
    const auto channel = [&](int left, const QString &name, const QString &arabicTitle, const QString &englishTitle) {
        return frame(name, QRect(left, 132, 260, 132), arabicTitle, englishTitle);
    };
    QGroupBox *sms = channel(272, QStringLiteral("Frame1"), QStringLiteral("  SMS "), QStringLiteral("  SMS "));
    QGroupBox *mail = channel(8, QStringLiteral("Frame2"), QStringLiteral("  Email "), QStringLiteral("  Email "));
    // Makes a label and its box inside the given group and returns the box. The space left of x =
    // 80 stays free for the buttons.
    const auto row = [&](QGroupBox *f, int top, const QString &name, const char *ar, const char *en) {
        label(f, QStringLiteral("l") + name, QRect(180, top, 74, 20), QString::fromUtf8(ar), QString::fromLatin1(en));
        return textBox(f, name, QRect(80, top, 98, 20));
    };
    txtUser = row(sms, 16, QStringLiteral("txtUser"), "المستخدم", "User");
    txtPass = row(sms, 38, QStringLiteral("txtPass"), "كلمة السر", "Password");
    txtPass->setEchoMode(QLineEdit::Password);
    txtMobile = row(sms, 60, QStringLiteral("txtMobile"), "الموبايل", "Mobile");
    txtMobile->setAlignment(Qt::AlignCenter);
    txtEmail = row(mail, 16, QStringLiteral("txtEmail"), "البريد", "Email");
    txtSMTP = row(mail, 38, QStringLiteral("txtSMTP"), "خادم SMTP", "SMTP");
    txtSender = row(mail, 60, QStringLiteral("txtSender"), "المرسل", "Sender");
    const char *const optAr[3] = {"عدم ارسال", "كل صلاة", "يوميا"};
    const char *const optEn[3] = {"Do Not Send", "Every Ruruz", "Daily"};
    // The ids given to the buttons below, 0 to 2, are the very values stored in the model's opSMS
    // and opEmail. Changing the order of the options would change the meaning of a stored choice.
    auto *smsGroup = new QButtonGroup(this);
    auto *mailGroup = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        const QRect place = i == 0 ? QRect(156, 84, 98, 18) : i == 1 ? QRect(58, 84, 98, 18) : QRect(2, 84, 56, 18);
        opSMS[i] = option(sms, QStringLiteral("opSMS%1").arg(i), place, QString::fromUtf8(optAr[i]),
                          QString::fromLatin1(optEn[i]));
        opEmail[i] = option(mail, QStringLiteral("opEmail%1").arg(i), place, QString::fromUtf8(optAr[i]),
                            QString::fromLatin1(optEn[i]));
        smsGroup->addButton(opSMS[i], i);
        mailGroup->addButton(opEmail[i], i);
    }
    txtSMSTime = row(sms, 106, QStringLiteral("txtSMSTime"), "وقت الارسال", "Daily time");
    txtEmailTime = row(mail, 106, QStringLiteral("txtEmailTime"), "وقت الارسال", "Daily time");
    // row made these boxes 98 wide. They are narrowed to 54, starting at 124, so that the service
    // address fits beside the SMS time: it runs from 6 to 120.
    for (QLineEdit *t : {txtSMSTime, txtEmailTime}) {
        t->setToolTip(QStringLiteral("24 Hour"));
        t->setAlignment(Qt::AlignCenter);
        t->setGeometry(QRect(124, 106, 54, 20));
    }
    txtService = textBox(sms, QStringLiteral("txtService"), QRect(6, 106, 114, 20));
    txtService->setPlaceholderText(QStringLiteral("https://"));
    txtService->setToolTip(QStringLiteral("SMS service address"));
    cmdTestSMS = button(sms, QStringLiteral("cmdTestSMS"), QRect(6, 16, 70, 20), QStringLiteral("تجربة"),
                        QStringLiteral("Test"));
    cmdSMSNew = button(sms, QStringLiteral("cmdSMSNew"), QRect(6, 38, 70, 20), QStringLiteral("انترنت"),
                       QStringLiteral("Internet"));
    cmdDirect = button(sms, QStringLiteral("cmdDirect"), QRect(6, 60, 70, 20), QStringLiteral("مباشر"),
                       QStringLiteral("Direct"));
    cmdTestEmail = button(mail, QStringLiteral("cmdTestEmail"), QRect(6, 16, 70, 20), QStringLiteral("تجربة"),
                          QStringLiteral("Test"));

    // ---- the last sends, the two commands ----
    Frame4 = frame(QStringLiteral("Frame4"), QRect(196, 266, 336, 30), QString(), QString());
    // Mouse moves over this frame go to the frame and not to the window, so eventFilter has to
    // pick them up to open the queues.
    Frame4->installEventFilter(this);
    sSMS = label(Frame4, QStringLiteral("sSMS"), QRect(318, 12, 10, 10), QString(), QString());
    LastSMS = label(Frame4, QStringLiteral("LastSMS"), QRect(172, 6, 142, 20), QString(), QString());
    sEmail = label(Frame4, QStringLiteral("sEmail"), QRect(154, 12, 10, 10), QString(), QString());
    LastEmail = label(Frame4, QStringLiteral("LastEmail"), QRect(8, 6, 142, 20), QString(), QString());
    for (QLabel *l : {LastSMS, LastEmail}) {
        QFont f = l->font();
        f.setPointSizeF(7);
        l->setFont(f);
    }
    cmdApply = button(this, QStringLiteral("cmdApply"), QRect(102, 270, 88, 24), QStringLiteral("تثبيت"),
                      QStringLiteral("Apply"));
    cmdDelMsgs = button(this, QStringLiteral("cmdDelMsgs"), QRect(8, 270, 88, 24), QStringLiteral("الغاء رسائل"),
                        QStringLiteral("Del Msgs"));
    // The two lists and the failure labels under them lie in the lower part that shows when the
    // window grows to QueueHeight.
    qSMS = new QListWidget(this);
    qSMS->setObjectName(QStringLiteral("qSMS"));
    qSMS->setGeometry(QRect(272, 302, 260, 42));
    qEmail = new QListWidget(this);
    qEmail->setObjectName(QStringLiteral("qEmail"));
    qEmail->setGeometry(QRect(8, 302, 260, 42));
    lblSMSFailure =
        label(this, QStringLiteral("lblSMSFailure"), QRect(272, 345, 260, FailureLine), QString(), QString());
    lblEmailFailure =
        label(this, QStringLiteral("lblEmailFailure"), QRect(8, 345, 260, FailureLine), QString(), QString());
    for (QLabel *l : {lblSMSFailure, lblEmailFailure}) {
        l->setStyleSheet(QStringLiteral("color:#B00000"));
        QFont f = l->font();
        f.setPointSizeF(7.5);
        l->setFont(f);
        // a failure is read whole: a long one takes more lines, and the window grows for them
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    }

    // ---- editing the model ----
    connect(cmbCountry1, &QComboBox::activated, this, [this](int i) {
        if (filling_)
            return;
        model_.cmbCountry1Index = i;
        model_.cmbCountry1_Click();
    });
    connect(cmbCity1, &QComboBox::activated, this, [this](int i) {
        if (filling_)
            return;
        model_.cmbCity1Index = i;
        model_.cmbCity1_Click();
    });
    // Ties a box to one text field of the model through a member pointer. Since textEdited is not
    // emitted by setText, the values Refresh writes do not come back as edits.
    const auto bind = [this](QLineEdit *box, QString Notifier::*field) {
        connect(box, &QLineEdit::textEdited, this, [this, field](const QString &t) { model_.*field = t; });
    };
    bind(txtUser, &Notifier::txtUser);
    bind(txtPass, &Notifier::txtPass);
    bind(txtMobile, &Notifier::txtMobile);
    bind(txtSMSTime, &Notifier::txtSMSTime);
    bind(txtEmail, &Notifier::txtEmail);
    bind(txtSMTP, &Notifier::txtSMTP);
    bind(txtSender, &Notifier::txtSender);
    bind(txtEmailTime, &Notifier::txtEmailTime);
    bind(txtService, &Notifier::txtService);
    // The model may rewrite the number when editing ends. The box is set here directly because
    // after Enter it still has the focus, and Refresh leaves a focused box alone.
    connect(txtMobile, &QLineEdit::editingFinished, this, [this] {
        model_.txtMobile_LostFocus();
        txtMobile->setText(model_.txtMobile);
    });
    // idClicked comes only from real clicks, so the setChecked calls in Refresh do not write to
    // the model.
    connect(smsGroup, &QButtonGroup::idClicked, this, [this](int id) { model_.opSMS = id; });
    connect(mailGroup, &QButtonGroup::idClicked, this, [this](int id) { model_.opEmail = id; });
    connect(cmdApply, &QPushButton::clicked, this, [this] { cmdApply_Click(); });
    connect(cmdDelMsgs, &QPushButton::clicked, this, [this] { model_.cmdDelMsgs_Click(); });
    connect(cmdCity, &QPushButton::clicked, this, [this] { model_.cmdCity_Click(); });
    // The callback is tested first, as it may not be set. Its argument tells the channel: 1 for
    // SMS here, 2 for e-mail below.
    connect(cmdTestSMS, &QPushButton::clicked, this, [this] {
        if (openTest)
            openTest(1);
    });
    connect(cmdTestEmail, &QPushButton::clicked, this, [this] {
        if (openTest)
            openTest(2);
    });
    connect(cmdDirect, &QPushButton::clicked, this, [this] {
        if (openDirect)
            openDirect();
    });
    connect(cmdSMSNew, &QPushButton::clicked, this, [this] {
        if (openSignUp)
            openSignUp();
    });
}

void frmEmailSMS::Refresh()
{
    // While this is set, the country and city handlers return at once, so filling the lists cannot
    // be taken for a choice. It must be cleared again at the end, or both boxes would stop
    // responding.
    filling_ = true;
    QStringList countries;
    for (const auto &c : model_.cmbCountry1)
        countries << c.name;
    // The items go in before the index, because the index counts in the new list. An index of -1
    // leaves the box without a selection.
    const auto fill = [](QComboBox *box, const QStringList &items, int index) {
        Common::ShowItems(box, items);
        box->setCurrentIndex(index);
    };
    fill(cmbCountry1, countries, model_.cmbCountry1Index);
    fill(cmbCity1, model_.cmbCity1, model_.cmbCity1Index);
    for (int i = 0; i < 6; ++i) {
        // A time the model does not have is shown as 00:00, the same text the label gets in build.
        SetShown(RT[i], model_.RT[i].isEmpty() ? QStringLiteral("00:00") : model_.RT[i]);
        RT[i]->setStyleSheet(model_.RTMarked[i]
                                 ? QStringLiteral("background:#FF0000;border:1px solid #B59B4C;color:white")
                                 : QStringLiteral("background:white;border:1px solid #B59B4C;color:#102060"));
    }
    SetShown(Qibla, model_.Qibla);
    SetShown(CurrentTime, model_.CurrentTime);
    SetShown(CurrentDate, model_.CurrentDate);
    // Skips the box being typed in, so a refresh cannot move its cursor or replace its text.
    // Nothing is lost by that, since each keystroke is already in the model through bind.
    const auto text = [](QLineEdit *box, const QString &value) {
        if (!box->hasFocus() && box->text() != value)
            box->setText(value);
    };
    text(txtUser, model_.txtUser);
    text(txtPass, model_.txtPass);
    {
        // without a secret service that answers, the password lies in a file: said where it is typed
        const bool arabic = Common::CurrentInterface().OpArabic;
        txtPass->setPlaceholderText(!Platform::Secrets::keptInFile() ? QString()
                                        : arabic                     ? QStringLiteral("غير مشفرة")
                                                                     : QStringLiteral("not encrypted"));
        txtPass->setToolTip(Messaging::PasswordPlaceText(arabic));
    }
    text(txtMobile, model_.txtMobile);
    text(txtSMSTime, model_.txtSMSTime);
    text(txtEmail, model_.txtEmail);
    text(txtSMTP, model_.txtSMTP);
    text(txtSender, model_.txtSender);
    text(txtEmailTime, model_.txtEmailTime);
    text(txtService, model_.txtService);
    // The model's value is used as an array index, so it is held to 0 to 2: a 7 would check the
    // daily button and a -1 the first one. The model itself is not corrected.
    opSMS[qBound(0, model_.opSMS, 2)]->setChecked(true);
    opEmail[qBound(0, model_.opEmail, 2)]->setChecked(true);
    SetShown(LastSMS, model_.LastSMS);
    SetShown(LastEmail, model_.LastEmail);
    // Zero means that no colour has been set, and the light is then grey.
    SetBackColor(sSMS, model_.sSMS ? model_.sSMS : 0xC0C0C0);
    SetBackColor(sEmail, model_.sEmail ? model_.sEmail : 0xC0C0C0);
    Common::ShowItems(qSMS, model_.qSMS);
    Common::ShowItems(qEmail, model_.qEmail);
    SetShown(lblSMSFailure, Breakable(model_.SMSFailure));
    SetShown(lblEmailFailure, Breakable(model_.EmailFailure));
    // The tool tips get the failure as it came, without the added break characters.
    lblSMSFailure->setToolTip(model_.SMSFailure);
    lblEmailFailure->setToolTip(model_.EmailFailure);
    // The labels stand side by side, so the window needs room only for the taller one: if one
    // needs 40 pixels beyond FailureLine and the other 15, failureExtra_ is 40. It starts from 0
    // each time, so a shorter failure gives the space back.
    failureExtra_ = 0;
    for (QLabel *l : {lblSMSFailure, lblEmailFailure}) {
        // heightForWidth gives a usable height because build turned word wrap on. An empty label
        // keeps the height of one line.
        const int h = l->text().isEmpty() ? FailureLine : qMax(FailureLine, l->heightForWidth(l->width()));
        l->resize(l->width(), h);
        failureExtra_ = qMax(failureExtra_, h - FailureLine);
    }
    // waiting messages bring the queues into view, with the whole of the failures under them
    if (!model_.qSMS.isEmpty() || !model_.qEmail.isEmpty() || height() > NormalHeight)
        setFixedHeight(QueueHeight + failureExtra_);
    filling_ = false;
}

void frmEmailSMS::cmdApply_Click()
{
    // When Apply returns false the window stays open, so the entries can be changed and applied
    // again.
    if (model_.Apply())
        Common::HideForm(this);
}

// Hides the window without calling Apply. The window object stays, and the next show finds its
// widgets as they were or as Refresh has filled them since.
void frmEmailSMS::imgClose_Click() { Common::HideForm(this); }

// Opens the queue part when the mouse moves over Frame4. The event is only watched: the base class
// decides the result, so the frame still gets its own handling.
bool frmEmailSMS::eventFilter(QObject *o, QEvent *e)
{
    if (o == Frame4 && e->type() == QEvent::MouseMove)
        setFixedHeight(QueueHeight + failureExtra_);
    return SkinnedWindow::eventFilter(o, e);
}

// Folds the window back to its normal height once both queues are empty. While a message waits in
// either of them, the height is left alone.
void frmEmailSMS::mouseMoveEvent(QMouseEvent *e)
{
    if (model_.qSMS.isEmpty() && model_.qEmail.isEmpty())
        setFixedHeight(NormalHeight);
    SkinnedWindow::mouseMoveEvent(e);
}

// the city's clock ticks each second only while someone can read it
void frmEmailSMS::showEvent(QShowEvent *e)
{
    SkinnedWindow::showEvent(e);
    model_.setWatched(true);
}

// The counterpart of showEvent. It runs for every way of hiding, from the close button, from Apply
// or from closeEvent, so none of them has to end the watching itself.
void frmEmailSMS::hideEvent(QHideEvent *e)
{
    SkinnedWindow::hideEvent(e);
    model_.setWatched(false);
}

void frmEmailSMS::closeEvent(QCloseEvent *e)
{
    // the notifier keeps running while it has something to send; only the program's end
    // unloads it then
    if (!model_.CanUnload()) {
        // An ignored close leaves the window on the screen, so it is hidden by hand. That runs
        // hideEvent, and the model learns that nobody is watching while it goes on sending.
        e->ignore();
        hide();
        return;
    }
    e->accept();
}

} // namespace Messaging
