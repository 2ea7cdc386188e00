/*
 * Builds the memo window and moves data between its controls and a Calendar::MemoEditor, which
 * makes the decisions. The usual round is readFields() to copy the controls into the model, a
 * model call inside Common::RunStep, then showModel() to write the result back. Selecting a row
 * and starting a new memo skip the first step. While showModel() fills the controls, showing_
 * stops the list's row signal from starting another round. Open() reuses the window held in the
 * registry, and closing or destroying the window takes it out again.
 */
#include "calendar/windows/frmmemo.h"

#include "core/common.h"
#include "core/runstep.h"
#include "core/uistate.h"
#include "core/windows/controls.h"
#include "core/windows/dialogs.h"
#include "core/windows/formhelpers.h"
#include "core/windows/language.h"
#include "core/windows/moveform.h"
#include "core/windows/windowregistry.h"
#include "platform/system/fonts.h"
#include "platform/system/paths.h"
#include "platform/windows/twips.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTextDocument>
#include <QTextOption>
#include <QTimer>

#include <algorithm>

namespace {

// Positions count from the parent's corner, so a control placed in a frame is measured from that
// frame and not from the window.
QRect twips(double left, double top, double width, double height)
{
    return Platform::twipsRect(left, top, width, height);
}

// Both fragments end in a semicolon so that they can be joined to each other or put in front of
// further declarations.
const QString kBlue = QStringLiteral("color:#0000FF;");
const QString kGrey = QStringLiteral("background:#E0E0E0;");

} // namespace

// Gives null when no memo window is registered; it does not create one.
frmMemo *frmMemo::instance() { return Common::windows().find<frmMemo>(); }

// A second call while the window is open moves that same window to the new day. Callers must
// expect null while the program is closing.
frmMemo *frmMemo::Open(Calendar::MemoHost &host, const Common::ProgramState &state, const QString &dateText)
{
    if (state.Closing)
        return nullptr;
    frmMemo *w = Common::windows().find<frmMemo>();
    if (!w) {
        w = new frmMemo(host);
        Common::windows().keep(w);
    }
    Common::ShowForm(w);
    w->setDate(dateText);
    return w;
}

// The host is held by reference, here and in the language callback below, so it must outlive the
// window.
frmMemo::frmMemo(Calendar::MemoHost &host, QWidget *parent)
    : SkinnedWindow({.name = QStringLiteral("frmMemo"),
                     .title = QStringLiteral("Memo/Scehdual"),
                     .size = TwipsSize(WidthTwips, HeightTwips),
                     .followLanguage = false,
                     .paintOnShow = true,
                     .deleteOnClose = true,
                     .rightToLeft = true},
                    parent),
      host_(host),
      model_(host)
{
    followHost([&host] { return host.OpArabic(); });
    // A window made directly, without Open(), registers itself here so that instance() finds it.
    // One that is already registered is not displaced.
    if (!Common::windows().find<frmMemo>())
        Common::windows().keep<frmMemo>(this);
    // The controls must exist before showModel(), which uses their pointers without checking them.
    build();
    showModel();
    Common::RunStep("frmMemo", [this] { Common::ApplyUserFonts(this, true); });
}

// Repeats what closeEvent() does, for a window destroyed without having been closed; otherwise the
// registry would keep a window that is gone.
frmMemo::~frmMemo() { Common::ForgetWindow(this); }

// Runs once, from the constructor. Signals are connected at the end, so nothing set while building
// reaches the model.
void frmMemo::build()
{
    // blue captions on the grey of the frames, read from the right
    const Common::ControlLook frameLook{
        .style = QStringLiteral("QGroupBox{%1%2border:1px solid #9A9A9A;margin-top:7px}"
                                "QGroupBox::title{subcontrol-origin:margin;subcontrol-position:top left;"
                                "padding:0 4px;left:6px}")
                     .arg(kBlue, kGrey),
        .rightToLeft = true};
    const Common::ControlLook choiceLook{.style = kBlue + kGrey, .rightToLeft = true};
    // AlignAbsolute keeps the text at the right edge. Without it Qt mirrors AlignRight to the left
    // in a right-to-left widget.
    const Common::ControlLook labelLook{
        .style = kBlue, .align = Qt::AlignRight | Qt::AlignVCenter | Qt::AlignAbsolute, .rightToLeft = true};
    const Common::ControlLook buttonLook{
        .style = QStringLiteral("QPushButton{background:#E0E0E0;border:1px solid #8A8A8A;border-radius:3px}"
                                "QPushButton:pressed{background:#C8C8C8}"),
        .rightToLeft = true};

    Platform::FontDesc captionFont;
    captionFont.name = QStringLiteral("Arial");
    captionFont.size = 12;
    captionFont.italic = true;
    // as wide as its text: it reads the same either way
    addCaption(QStringLiteral("Memo/Scehdual"), twips(120, 30, 1920, 330), Platform::toQFont(captionFont));
    // Only the left edges are in twips; the top and size are pixels. At 15 twips a pixel the
    // buttons start at 473 and 449, which leaves 6 pixels between two 18-pixel squares.
    addTitleButtons(QRect(Platform::twipsToPixels(7095), 4, 18, 18), QRect(Platform::twipsToPixels(6735), 4, 18, 18),
                    Common::BlueTitleColors());
    setSkin(Common::CalendarSkin());

    // the day's memos: upper left
    mList = new QListWidget(this);
    mList->setObjectName(QStringLiteral("mList"));
    mList->setGeometry(twips(120, 480, 3600, 1740));
    mList->setLayoutDirection(Qt::RightToLeft);
    Common::SetRightToLeft(mList, true);

    // below it: the actions and the repetition
    Frame2 = Common::MakeFrame(this, "Frame2", twips(120, 2280, 1740, 2070), QString(), QString(), frameLook);
    // Boxes are 255 high at a pitch of 285, so 30 twips separate them. The sixth starts at 270 + 5
    // * 285 = 1695 and ends at 1950, inside the frame's 2070.
    const double row = 285;
    chkNotify = Common::MakeCheck(Frame2, "chkNotify", twips(120, 270, 1500, 255), QStringLiteral("تذكير"),
                                  QStringLiteral("Notify"), choiceLook);
    chkSound = Common::MakeCheck(Frame2, "chkSound", twips(120, 270 + row, 1500, 255), QStringLiteral("صوت"),
                                 QStringLiteral("Sound"), choiceLook);
    chkSMS = Common::MakeCheck(Frame2, "chkSMS", twips(120, 270 + 2 * row, 1500, 255), QStringLiteral("رسالة جوال"),
                               QStringLiteral("SMS"), choiceLook);
    chkEmail = Common::MakeCheck(Frame2, "chkEmail", twips(120, 270 + 3 * row, 1500, 255),
                                 QStringLiteral("رسالة ايميل"), QStringLiteral("Email"), choiceLook);
    chkShutdown = Common::MakeCheck(Frame2, "chkShutdown", twips(120, 270 + 4 * row, 1500, 255),
                                    QStringLiteral("اطفاء الجهاز"), QStringLiteral("Shutdown"), choiceLook);
    chkQuran = Common::MakeCheck(Frame2, "chkQuran", twips(120, 270 + 5 * row, 1500, 255), QStringLiteral("قراءة قرآن"),
                                 QStringLiteral("ReadQuran"), choiceLook);

    Frame3 = Common::MakeFrame(this, "Frame3", twips(1920, 2280, 1800, 2070), QString(), QString(), frameLook);
    // The position in these two arrays is the number the model keeps in Occurring, so both must
    // stay in the same order: index 2 is weekly in each.
    const char *const optionArabic[5] = {"مرة واحدة", "يوميا", "اسبوعيا", "شهريا", "سنويا"};
    const char *const optionEnglish[5] = {"One Time", "Daily", "Weekly", "Monthly", "Yearly"};
    // The five options fill 255 to 1455. The strict box then starts at 1485 and ends at 1740, just
    // above the status row at 1770.
    const double optionRow = 240;
    for (int i = 0; i < 5; ++i) {
        Occurring[i] = Common::MakeOption(
            Frame3, QStringLiteral("Occurring_%1").arg(i), twips(120, 255 + optionRow * i, 1560, 240),
            QString::fromUtf8(optionArabic[i]), QString::fromLatin1(optionEnglish[i]), choiceLook);
    }
    chkStrict = Common::MakeCheck(Frame3, "chkStrict", twips(120, 255 + optionRow * 5 + 30, 1560, 255),
                                  QStringLiteral("بالموعد فقط"), QStringLiteral("Strict Date"), choiceLook);
    Label4 = Common::MakeLabel(Frame3, "Label4", twips(660, 1770, 1020, 240), QStringLiteral("الحالة"),
                               QStringLiteral("Status"), labelLook);
    // Carries no text: its background colour, set in showModel(), is the status.
    sMemo = new QLabel(Frame3);
    sMemo->setObjectName(QStringLiteral("sMemo"));
    sMemo->setGeometry(twips(240, 1770, 330, 240));
    sMemo->setFrameShape(QFrame::Box);
    sMemo->setProperty("Image", true);

    // on the right: the day and the time, the program, the memo's text, the buttons
    Frame5 = Common::MakeFrame(this, "Frame5", twips(3840, 420, 3540, 1020), QString(), QString(), frameLook);
    Label3 = Common::MakeLabel(Frame5, "Label3", twips(2640, 240, 780, 315), QStringLiteral("التاريخ"),
                               QStringLiteral("Date"), labelLook);
    txtDate = new QLineEdit(Frame5);
    txtDate->setObjectName(QStringLiteral("txtDate"));
    txtDate->setGeometry(twips(120, 240, 2460, 315));
    // The day arrives through setDate() and is shown from the model; readFields() does not read
    // this box back.
    txtDate->setReadOnly(true);
    txtDate->setAlignment(Qt::AlignCenter);
    txtDate->setToolTip(QStringLiteral("Cannot use Hijri Dates when using SQL Databse"));
    Label2 = Common::MakeLabel(Frame5, "Label2", twips(2640, 615, 780, 315), QStringLiteral("الوقت"),
                               QStringLiteral("Time"), labelLook);
    txtTime = new QLineEdit(Frame5);
    txtTime->setObjectName(QStringLiteral("txtTime"));
    txtTime->setGeometry(twips(120, 615, 2460, 315));
    txtTime->setAlignment(Qt::AlignCenter);
    // The line edit has no signal for plain loss of focus that this window uses; eventFilter()
    // watches for it instead.
    txtTime->installEventFilter(this);

    Frame4 = Common::MakeFrame(this, "Frame4", twips(3840, 1500, 3540, 720), QStringLiteral("تنفيذ برنامج"),
                               QStringLiteral("Execute Program"), frameLook);
    txtProgram = new QLineEdit(Frame4);
    txtProgram->setObjectName(QStringLiteral("txtProgram"));
    txtProgram->setGeometry(twips(1080, 285, 2340, 315));
    txtProgram->setLayoutDirection(Qt::LeftToRight); // a command line
    txtProgram->setToolTip(QStringLiteral(". "));    // keeps its reading direction in both languages
    Command1 = Common::MakeButton(Frame4, "Command1", twips(120, 270, 900, 345), QStringLiteral("اختار"),
                                  QStringLiteral("Select"), buttonLook);

    Frame1 = Common::MakeFrame(this, "Frame1", twips(3840, 2280, 3540, 1530), QStringLiteral("مفكرة"),
                               QStringLiteral("Memo"), frameLook);
    txtMemo = new QPlainTextEdit(Frame1);
    txtMemo->setObjectName(QStringLiteral("txtMemo"));
    txtMemo->setGeometry(twips(120, 270, 3300, 1155));

    cmdDel = Common::MakeButton(this, "cmdDel", twips(3840, 3900, 1110, 390), QStringLiteral("الغاء"),
                                QStringLiteral("Delete"), buttonLook);
    cmdApply = Common::MakeButton(this, "cmdApply", twips(5055, 3900, 1110, 390), QStringLiteral("تثبيت"),
                                  QStringLiteral("Apply"), buttonLook);
    cmdNew = Common::MakeButton(this, "cmdNew", twips(6270, 3900, 1110, 390), QStringLiteral("جديد"),
                                QStringLiteral("New"), buttonLook);

    // Without tracking, Qt sends a widget mouse moves only while a button is held down.
    for (QWidget *w : std::initializer_list<QWidget *>{Frame1, Frame2, Frame3, Frame4, Frame5, Label2, Label3, Label4})
        w->setMouseTracking(true);

    connect(cmdNew, &QPushButton::clicked, this, &frmMemo::cmdNew_Click);
    connect(cmdApply, &QPushButton::clicked, this, &frmMemo::cmdApply_Click);
    connect(cmdDel, &QPushButton::clicked, this, &frmMemo::cmdDel_Click);
    connect(Command1, &QPushButton::clicked, this, &frmMemo::Command1_Click);
    // Fires for the keyboard as well as the mouse, and passes -1 when no row is current. The guard
    // matters because showModel() itself sets the row, which would otherwise call the model and
    // showModel() again halfway through the fill.
    connect(mList, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!showing_)
            mList_Click(row);
    });
}

// Copies what the user can edit. The date and the list's selection are left out, since they reach
// the model through setDate() and mList_Click().
void frmMemo::readFields()
{
    Calendar::MemoEditor &m = model_;
    m.txtTime = txtTime->text();
    m.txtMemo = txtMemo->toPlainText();
    m.txtProgram = txtProgram->text();
    m.chkNotify = chkNotify->isChecked();
    m.chkSound = chkSound->isChecked();
    m.chkSMS = chkSMS->isChecked();
    m.chkEmail = chkEmail->isChecked();
    m.chkShutdown = chkShutdown->isChecked();
    m.chkQuran = chkQuran->isChecked();
    m.chkStrict = chkStrict->isChecked();
    // If no option is checked, the model keeps its former repetition.
    for (int i = 0; i < 5; ++i)
        if (Occurring[i]->isChecked())
            m.Occurring = i;
}

void frmMemo::showModel()
{
    // Must be set before the list is touched and cleared at the very end; an early return in
    // between would leave the list deaf to the user.
    showing_ = true;
    const Calendar::MemoEditor &m = model_;
    // Texts are written only when they differ, because setting the same text again would still
    // move the cursor and drop the undo history.
    if (txtDate->text() != m.txtDate)
        txtDate->setText(m.txtDate);
    if (txtTime->text() != m.txtTime)
        txtTime->setText(m.txtTime);
    if (txtMemo->toPlainText() != m.txtMemo)
        txtMemo->setPlainText(m.txtMemo);
    if (txtProgram->text() != m.txtProgram)
        txtProgram->setText(m.txtProgram);
    chkNotify->setChecked(m.chkNotify);
    chkSound->setChecked(m.chkSound);
    chkSMS->setChecked(m.chkSMS);
    chkEmail->setChecked(m.chkEmail);
    chkShutdown->setChecked(m.chkShutdown);
    chkQuran->setChecked(m.chkQuran);
    chkStrict->setChecked(m.chkStrict);
    // A number outside the range still selects a button: 7 shows as 4 and -1 as 0. The model keeps
    // its own number until the next readFields() copies the button shown. Checking one radio
    // button unchecks its siblings.
    Occurring[std::clamp(m.Occurring, 0, 4)]->setChecked(true);
    // The items go in before the row is chosen, as a row can be made current only once it exists.
    Common::ShowItems(mList, m.mList);
    mList->setCurrentRow(m.mListIndex);
    QString ground;
    // None uses the same grey as the frames, so the square looks empty. There is no default case:
    // a new status needs its own colour here.
    switch (m.sMemo) {
    case Calendar::MemoStatus::None:
        ground = QStringLiteral("#E0E0E0");
        break;
    case Calendar::MemoStatus::New:
        ground = QStringLiteral("#FFFF00");
        break;
    case Calendar::MemoStatus::Pending:
        ground = QStringLiteral("#00C000");
        break;
    case Calendar::MemoStatus::Done:
        ground = QStringLiteral("#FF0000");
        break;
    }
    sMemo->setStyleSheet(QStringLiteral("background:%1;border:1px solid #000000").arg(ground));
    showing_ = false;
}

// The fields are read first because showModel() writes every field back; without that, text typed
// since the last read would be replaced by the model's older copy.
void frmMemo::setDate(const QString &dateText)
{
    readFields();
    Common::RunStep("frmMemo", [&] { model_.setDate(dateText); });
    showModel();
}

// Does not read the fields, so edits not yet passed to the model give way to its values when they
// are shown.
void frmMemo::mList_Click(int row)
{
    Common::RunStep("frmMemo", [&] { model_.mList_Click(row); });
    showModel();
}

// Like mList_Click(), leaves out readFields(): what was typed is not carried into the new memo.
// The cursor then goes to the time box.
void frmMemo::cmdNew_Click()
{
    Common::RunStep("frmMemo", [this] { model_.cmdNew_Click(); });
    showModel();
    txtTime->setFocus();
}

void frmMemo::cmdApply_Click()
{
    // The model works on its own copy of the fields, so it would apply stale values if this came
    // after the call.
    readFields();
    Common::RunStep("frmMemo", [this] { model_.cmdApply_Click(); });
    showModel();
}

void frmMemo::cmdDel_Click()
{
    // Brings the model in line with the screen before deleting, so showModel() does not put older
    // text back into fields the model leaves alone.
    readFields();
    Common::RunStep("frmMemo", [this] { model_.cmdDel_Click(); });
    showModel();
}

// Writes back just the time, which the model may have changed. The full showModel() is not needed,
// so the list and the other fields stay untouched while the user moves on.
void frmMemo::txtTime_LostFocus()
{
    readFields();
    Common::RunStep("frmMemo", [this] { model_.txtTime_LostFocus(); });
    if (txtTime->text() != model_.txtTime)
        txtTime->setText(model_.txtTime);
}

// Changes the text box alone; the model learns of the program at the next readFields().
void frmMemo::Command1_Click()
{
    QString chosen;
    Common::RunStep("frmMemo", [&] {
        clsDialog dialog;
        // any file the user may run: programs here carry no extension of their own
        chosen = dialog.OpenDialog(this, QStringLiteral("Programs (*) |*|"), QStringLiteral("Run Program"),
                                   Platform::Paths::programFolder());
    });
    chosen = chosen.trimmed();
    // With nothing chosen, the program already in the box stays.
    if (chosen.isEmpty())
        return;
    // the scheduler splits the command line into the program and its arguments: a path with
    // blanks is quoted so that it stays one word
    if (chosen.contains(u' ') || chosen.contains(u'\t'))
        chosen = u'"' + chosen + u'"';
    // For example, /opt/my tools/run goes in with quotes around it, while /opt/tools/run goes in
    // as it is.
    txtProgram->setText(chosen);
}

void frmMemo::AlignMemoText()
{
    const bool arabic = host_.OpArabic();
    txtMemo->setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
    // Starts from the document's current option so that its other settings, such as wrapping,
    // survive; only direction and alignment change.
    QTextOption option = txtMemo->document()->defaultTextOption();
    option.setTextDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
    option.setAlignment((arabic ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute);
    txtMemo->document()->setDefaultTextOption(option);
    // Replaces the fixed right-to-left layout given in build(), so the list follows the language
    // too.
    mList->setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
}

// The reading direction is set after the language switch, and also when the window is minimised
// and the switch is skipped.
void frmMemo::Form_Paint()
{
    Common::RunStep("frmMemo", [this] {
        if (!isMinimized())
            switchLanguage();
    });
    Common::RunStep("frmMemo", [this] { AlignMemoText(); });
}

void frmMemo::closeEvent(QCloseEvent *e)
{
    // Done before the close is accepted, so that a later Open() makes a new window and does not
    // find this one on its way out. No model call is made here: closing applies nothing.
    Common::ForgetWindow(this);
    Common::RestartHideTimer();
    e->accept();
}

bool frmMemo::eventFilter(QObject *o, QEvent *e)
{
    // The base class sees each event first, and one it consumes goes no further.
    if (SkinnedWindow::eventFilter(o, e))
        return true;
    // The zero timer lets the focus change finish before the model is called and the box is
    // rewritten. The window may be deleted in that gap, so the call is dropped if it no longer
    // exists.
    if (o == txtTime && e->type() == QEvent::FocusOut)
        QTimer::singleShot(0, this, [w = QPointer<frmMemo>(this)] {
            if (w)
                w->txtTime_LostFocus();
        });
    // Goes straight to QWidget because SkinnedWindow has already had this event above; calling it
    // again would handle the event twice.
    return QWidget::eventFilter(o, e);
}
