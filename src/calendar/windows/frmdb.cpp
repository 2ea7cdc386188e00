/*
 * Edits the stored prayer times of the country chosen in the settings, one day at a time or a year
 * or file at once. Picking a day in Calendar1 raises Click, which reads that day's row into the
 * six boxes; saving checks the boxes and writes the row back. Filling by calculation and importing
 * go to the same table without touching the boxes. Each of these operations resolves the country
 * first and opens its own FixedTimes::Table on the host's main database, so no table state is kept
 * between them. The signals must be connected before Form_Load, whose date change triggers the
 * first read.
 */
#include "calendar/windows/frmdb.h"

#include "calendar/fixedtimes.h"
#include "calendar/monthgrid.h"
#include "calendar/windows/ctrcalendar.h"
#include "core/busy.h"
#include "core/common.h"
#include "core/programstate.h"
#include "core/msgbox.h"
#include "core/runstep.h"
#include "core/uistate.h"
#include "core/windows/controls.h"
#include "core/windows/formhelpers.h"
#include "core/windows/language.h"
#include "core/windows/mbox.h"
#include "core/windows/moveform.h"
#include "core/windows/titlebuttons.h"
#include "core/windows/windowregistry.h"
#include "platform/system/clock.h"
#include "platform/system/fonts.h"
#include "platform/system/paths.h"
#include "platform/windows/twips.h"

#include <QFileInfo>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>

namespace {

QRect twips(double left, double top, double width, double height)
{
    return Platform::twipsRect(left, top, width, height);
}

// Day first, set off by a blank line: problemOn(5, 3) ends in "Problem on Date : 5-3".
QString problemOn(int day, int month) { return QStringLiteral("\r\n\r\nProblem on Date : %1-%2").arg(day).arg(month); }

} // namespace

frmDB *frmDB::instance() { return Common::windows().find<frmDB>(); }

// Gives null once the program is closing. The host is used only when a new window is built; a
// window already registered keeps its own.
frmDB *frmDB::Open(const Common::ProgramState &state, FixedTimes::Host &host)
{
    if (state.Closing)
        return nullptr;
    frmDB *w = Common::windows().find<frmDB>();
    if (!w) {
        w = new frmDB(host);
        Common::windows().keep(w);
    }
    Common::ShowForm(w);
    return w;
}

// Only a reference to the host is stored, so the host must live longer than the window.
frmDB::frmDB(FixedTimes::Host &host, QWidget *parent)
    : SkinnedWindow({.name = QStringLiteral("frmDB"),
                     .title = QStringLiteral("Database"),
                     .size = TwipsSize(WidthTwips, HeightTwips),
                     .followLanguage = false,
                     .deleteOnClose = true,
                     .rightToLeft = true},
                    parent),
      host_(host)
{
    // Done before Form_Load, so the window can already be found while the first day loads. A
    // window registered earlier is not replaced.
    if (!Common::windows().find<frmDB>())
        Common::windows().keep<frmDB>(this);
    build();
    Form_Load();
    // Comes after build, when the captioned controls and the Tag texts holding their English
    // captions exist.
    Common::InstallLanguageSwitch(this);
}

// Repeats what closeEvent does, for a window that is destroyed without a close.
frmDB::~frmDB() { Common::ForgetWindow(this); }

// Lays out the buttons, the month grid and the six time boxes, then connects the signals.
// Form_Load depends on those connections being in place.
void frmDB::build()
{
    const Common::ControlLook grey{
        .style = QStringLiteral("QPushButton{background:#D8D8D8;border:1px solid #8A8A8A;border-radius:3px}"
                                "QPushButton:pressed{background:#BDBDBD}")};

    Platform::FontDesc captionFont;
    captionFont.name = QStringLiteral("Arial");
    captionFont.size = 12;
    captionFont.italic = true;
    addCaption(QStringLiteral("Database"), twips(120, 45, 2400, 360), Platform::toQFont(captionFont));
    // The top is shared by both title buttons and converted from twips, while their size of 18 is
    // in pixels.
    const int top = Platform::twipsToPixels(45);
    addTitleButtons(QRect(Platform::twipsToPixels(7080), top, 18, 18),
                    QRect(Platform::twipsToPixels(6720), top, 18, 18), Common::BlueTitleColors());
    setSkin(Common::CalendarSkin(28));

    cmdEditExcel = Common::MakeButton(this, "cmdEditExcel", twips(120, 600, 1320, 495), QStringLiteral("Excel تحرير"),
                                      QStringLiteral("Edit Excel"), grey);
    cmdExcel = Common::MakeButton(this, "cmdExcel", twips(120, 1260, 1320, 495), QStringLiteral("Excel  انشاء من"),
                                  QStringLiteral("Import Excel"), grey);
    cmdEditFile = Common::MakeButton(this, "cmdEditFile", twips(120, 1920, 1320, 495), QStringLiteral("تحرير الملف"),
                                     QStringLiteral("Edit File"), grey);
    cmdImport = Common::MakeButton(this, "cmdImport", twips(120, 2540, 1320, 495), QStringLiteral("انشاء من ملف"),
                                   QStringLiteral("Import TextFile"), grey);
    cmdCreate = Common::MakeButton(this, "cmdCreate", twips(120, 3200, 1320, 495), QStringLiteral("انشاء بالحساب"),
                                   QStringLiteral("Create By Calc"), grey);

    Calendar1 = new ctrCalendar(this);
    Calendar1->setObjectName(QStringLiteral("Calendar1"));
    Calendar1->move(Platform::twipsToPixels(1560), Platform::twipsToPixels(480)); // it keeps its frame's size

    Frame2 = new QGroupBox(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->setGeometry(twips(5040, 480, 2295, 3465));
    Label1 = new QLabel(QStringLiteral("اوقات الصلاة"), Frame2);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setProperty("Tag", QStringLiteral("Rovuzu Times"));
    Label1->setGeometry(twips(120, 180, 2055, 300));
    Label1->setAlignment(Qt::AlignCenter);

    // Ties a screen row to its times index, which differ because Sunrise is shown second but
    // stored last.
    struct Box {
        int index;
        const char *label, *arabic, *english;
    };
    // top to bottom: Fajer, Sunrise, Zuhr, Asr, Maghrib, Isha
    const Box boxes[6] = {{0, "Label3", "الفجر", "Fajer"},    {5, "Label11", "الشروق", "Sunrise"},
                          {1, "Label4", "الظهر", "Zuhr"},     {2, "Label5", "العصر", "Asr"},
                          {3, "Label6", "المغرب", "Maghrib"}, {4, "Label7", "العشاء", "Isha"}};
    // Row 1, for example, is Sunrise with index 5: its box stands at top 600 + 480 = 1080, is
    // named T_5 and goes into T[5]. Its label sits 30 twips lower, to line up with the text in the
    // box.
    for (int row = 0; row < 6; ++row) {
        const Box &b = boxes[row];
        auto *t = new QLineEdit(Frame2);
        t->setObjectName(QStringLiteral("T_%1").arg(b.index));
        t->setGeometry(twips(120, 600 + 480 * row, 1110, 345));
        t->setAlignment(Qt::AlignCenter);
        // Eight characters leave room for a time with seconds, such as 12:30:00.
        t->setMaxLength(8);
        T[b.index] = t;
        auto *l = new QLabel(QString::fromUtf8(b.arabic), Frame2);
        l->setObjectName(QString::fromLatin1(b.label));
        l->setProperty("Tag", QString::fromLatin1(b.english));
        l->setGeometry(twips(1320, 600 + 480 * row + 30, 900, 285));
        TimeNames[b.index] = l;
    }

    cmdUpdate =
        Common::MakeButton(this, "cmdUpdate", twips(120, 3960, 7260, 420), QStringLiteral("اضغط هنا لتثبيت التعديلات"),
                           QStringLiteral("Press Here to Save Changes"), grey);

    // A change of date made by code raises this signal too, which is how Form_Load gets today's
    // times into the boxes.
    connect(Calendar1, &ctrCalendar::Click, this, [this] { Calendar1_Click(); });
    connect(cmdUpdate, &QPushButton::clicked, this, [this] { cmdUpdate_Click(); });
    connect(cmdCreate, &QPushButton::clicked, this, [this] { cmdCreate_Click(); });
    connect(cmdExcel, &QPushButton::clicked, this, [this] { cmdExcel_Click(); });
    connect(cmdImport, &QPushButton::clicked, this, [this] { cmdImport_Click(); });
    connect(cmdEditExcel, &QPushButton::clicked, this, [this] { cmdEditExcel_Click(); });
    connect(cmdEditFile, &QPushButton::clicked, this, [this] { cmdEditFile_Click(); });
}

void frmDB::Form_Load()
{
    Common::RunStep("frmDB", [this] {
        // today's date as the control writes it; a text it holds already raises no Click
        const QString today = CalendarGrid::FormatDate(Platform::clock().now().date(), QLocale());
        // Compared before the date is set, since afterwards the two texts would match in either
        // case. Today's row is thus loaded by the signal or by the direct call, not by both.
        const bool same = Calendar1->SDate() == today;
        Calendar1->setSDate(today);
        if (same)
            Calendar1_Click();
    });
    Common::RunStep("frmDB", [this] { Common::ApplyUserFonts(this, true); });
}

// Read afresh at each call, so a message follows the interface language in force when it is shown.
bool frmDB::arabic() const { return !Common::CurrentInterface().OpEnglish; }

// The id is meaningful only when the result is true. On false the user has already been told, so
// callers just return; the title names the operation that was stopped.
bool frmDB::country(qint64 &id, const QString &title)
{
    if (host_.currentCountry(id))
        return true;
    Common::ShowMsgBox(arabic() ? QStringLiteral("لم يتم اختيار الدولة في الاعدادات")
                                : QStringLiteral("No country is chosen in the settings"),
                       0, title);
    return false;
}

// The calendar's getters throw TypeMismatch when its text is no date. The month may already be set
// when the day fails, so neither value may be used after false.
bool frmDB::pickedDay(int &month, int &day) const
{
    try {
        month = Calendar1->getMonth().toInt();
        day = Calendar1->getDay().toInt();
        return true;
    } catch (const CalendarGrid::TypeMismatch &) {
        return false;
    }
}

// Fills the boxes for the picked day. The day is checked before the country, so a click without a
// valid date brings up no message about the settings.
void frmDB::Calendar1_Click()
{
    int month = 0, day = 0;
    if (!pickedDay(month, day))
        return; // no day picked: the boxes keep what they show
    qint64 id = 0;
    if (!country(id, QStringLiteral("Create DB")))
        return;
    FixedTimes::Times times;
    QString error;
    FixedTimes::Table table(host_.mainDatabase());
    // A failure is reported only when it comes with an error text; in both failing cases the boxes
    // stay as they were.
    if (table.Show(id, month, day, times, error)) {
        for (int i = 0; i < 6; ++i)
            T[i]->setText(times[i]);
    } else if (!error.isEmpty()) {
        Common::ShowMsgBox(error, 0, QStringLiteral("Create DB"));
    }
}

// Checks all six boxes before anything is written, so one bad time keeps the whole day out of the
// table.
void frmDB::cmdUpdate_Click()
{
    qint64 id = 0;
    if (!country(id, QStringLiteral("Update DB")))
        return;
    FixedTimes::Day day;
    // The picked month and day go straight into the record to be written. Unlike Calendar1_Click,
    // a missing day is reported here, because the user has asked for a save.
    if (!pickedDay(day.month, day.day)) {
        Common::ShowMsgBox(arabic() ? QStringLiteral("اختر يوما من التقويم")
                                    : QStringLiteral("Pick a day in the calendar"),
                           0, QStringLiteral("Update DB"));
        return;
    }
    for (int i = 0; i < 6; ++i) {
        // an emptied box is stored as midnight
        if (T[i]->text().trimmed().isEmpty())
            T[i]->setText(QStringLiteral("00:00"));
        // TimeText turns the typed text into the stored form, and an empty result means it could
        // not be read as a time. Blank boxes were set to 00:00 just before, so they do not end up
        // here.
        day.times[i] = FixedTimes::TimeText(T[i]->text());
        if (day.times[i].isEmpty()) {
            // a text no reader could take as a time is not stored
            MBoxMod::MBox(arabic()
                              ? QStringLiteral("ادخل الوقت على صيغة  HH:mm معتبرا اليوم 24 ساعة وبالتوقيت الشتوي")
                              : QStringLiteral("Enter Time as HH:mm Considering Day is 24 Hours and using Winter Time"),
                          7, 0, 9, QStringLiteral("Update DB"));
            // Leads the user back to the first bad box with its text selected, ready to be typed
            // over.
            T[i]->setFocus();
            T[i]->selectAll();
            return;
        }
    }
    QString error;
    FixedTimes::Table table(host_.mainDatabase());
    // Write takes a list of days, here with a single entry; the import uses the same call for a
    // whole file.
    if (!table.Write(id, {day}, error)) {
        Common::ShowMsgBox(error, 0, QStringLiteral("Update DB"));
        return;
    }
    // Only after a successful write do the boxes take the stored form of the times; after a failed
    // one they keep their text.
    for (int i = 0; i < 6; ++i)
        T[i]->setText(day.times[i]);
}

// Asks before filling the year, and an answer of 7 ends it with nothing changed. The times are
// computed for the current city but filed under the country's id.
void frmDB::cmdCreate_Click()
{
    if (MBoxMod::MBox(arabic() ? QStringLiteral("هل انت متاكد") : QStringLiteral("Are You Sure?"), 7, 4, 9,
                      QStringLiteral("Create DB"))
        == 7)
        return;
    qint64 id = 0;
    if (!country(id, QStringLiteral("Create Db")))
        return;
    Common::PushHourglass();
    QString error;
    FixedTimes::Table table(host_.mainDatabase());
    const bool ok = table.FillYear(id, host_.currentCity(), host_.ishaDelay(), error);
    // Taken down before the result is examined, so an error message does not appear under the
    // hourglass.
    Common::PopHourglass();
    if (!ok)
        Common::ShowMsgBox(error, 0, QStringLiteral("Create Db"));
}

// Works in two stages: the file is read completely into a list, and only a fully readable file
// goes on to the table. Both file types share this path and differ in file name, reader and
// wording.
void frmDB::import(bool excel)
{
    const QString file = excel ? QStringLiteral("Database.xls") : QStringLiteral("Database.txt");
    const QString question = arabic() ? QStringLiteral("هل انت متاكد؟\r\nتريد انشاء قاعدة بيانات من ملف\r\n") + file
                                      : QStringLiteral("Are You Sure?\r\nImport Database from file\r\n") + file;
    if (MBoxMod::MBox(question, 7, 4, 9, QStringLiteral("Import DB")) == 7)
        return;
    qint64 id = 0;
    if (!country(id, QStringLiteral("Import Db")))
        return;
    Common::PushHourglass();
    QList<FixedTimes::Day> days;
    FixedTimes::ImportError bad;
    const QString path = Platform::Paths::inProgram(file);
    bool ok = excel ? FixedTimes::ReadWorkbook(path, days, bad) : FixedTimes::ReadTextFile(path, days, bad);
    QString writeError;
    // ok carries the result of reading into this step and then that of writing, so one test below
    // covers both.
    if (ok) {
        FixedTimes::Table table(host_.mainDatabase());
        ok = table.Write(id, days, writeError);
    }
    Common::PopHourglass();
    if (ok)
        return;
    // what stopped it, by its day and its line or row; nothing of the file was written
    QString where;
    if (bad.line > 0)
        where = (arabic()    ? QStringLiteral("\r\nالسطر ")
                     : excel ? QStringLiteral("\r\nRow ")
                             : QStringLiteral("\r\nLine "))
            + QString::number(bad.line);
    const QString check = excel
        ? (arabic() ? QStringLiteral("راجع البيانات في ملف اكسل !") : QStringLiteral("Check your Data in Excel File"))
        : (arabic() ? QStringLiteral("راجع البيانات في الملف !") : QStringLiteral("Check your Data File"));
    // Two messages follow each other: the first says where to look in the file, the second gives
    // the reason. A write error takes precedence over the reader's reason.
    Common::ShowMsgBox(check + problemOn(bad.day, bad.month) + where, 0, QString());
    Common::ShowMsgBox(writeError.isEmpty() ? bad.reason : writeError, 0, QStringLiteral("Import Db"));
}

void frmDB::cmdExcel_Click() { import(true); }

void frmDB::cmdImport_Click() { import(false); }

// Opens one of the two data files after a reminder of the time format it needs. The table is not
// touched here; edits to the file reach it through the import.
void frmDB::editNote(bool excel)
{
    const QString name = excel ? QStringLiteral("Database.xls") : QStringLiteral("Database.txt");
    const QString path = Platform::Paths::inProgram(name);
    if (!QFileInfo(path).isFile()) {
        // nothing to open: the user is told which file to put back, and where
        if (arabic())
            Common::ShowMsgBox(QStringLiteral("الملف ") + name + QStringLiteral(" غير موجود في مجلد البرنامج:\r\n")
                                   + path,
                               48, QStringLiteral("تحرير"));
        else
            Common::ShowMsgBox(QStringLiteral("The file ") + name
                                   + QStringLiteral(" is missing from the program folder:\r\n") + path,
                               48, QStringLiteral("Edit"));
        return;
    }
    // The two files separate hours and minutes differently: a quarter to two in the afternoon is
    // 13.45 in the workbook and 13:45 in the text file.
    const QString sep = excel ? QStringLiteral(".") : QStringLiteral(":");
    const QString form = excel ? QStringLiteral("HH.mm") : QStringLiteral("HH:mm");
    if (arabic())
        MBoxMod::MBox(QStringLiteral("ادخل الوقت على صيغة  ") + form
                          + QStringLiteral(" معتبرا اليوم 24 ساعة وبالتوقيت الشتوي"),
                      7, 1, 0, QStringLiteral("الفاصل بين الساعات والدقائق (") + sep + QStringLiteral(")"));
    else
        MBoxMod::MBox(QStringLiteral("Enter Time as ") + form
                          + QStringLiteral(" Considering Day is 24 Hours and using Winter Time"),
                      7, 1, 0, QStringLiteral("Seperater between HH and mm is (") + sep + QStringLiteral(")"));
    // Reached whatever the reminder box returned, since its answer is not examined.
    host_.openFile(path);
}

void frmDB::cmdEditExcel_Click() { editNote(true); }

void frmDB::cmdEditFile_Click() { editNote(false); }

void frmDB::showEvent(QShowEvent *e) { QWidget::showEvent(e); }

void frmDB::closeEvent(QCloseEvent *e)
{
    // Forgotten at once because deletion after a close is deferred; an Open in the meantime then
    // builds a fresh window.
    Common::ForgetWindow(this);
    Common::RestartHideTimer();
    e->accept();
}
