// The fixed prayer-times table in the started program: the main window's Data command opens the
// editor, whose month grid picks the day, which fills the year as the main window computes its times, saves a day, and
// imports the two data files of the program folder (a failing line named, nothing written); the timetable's Excel
// button writes Times.xls, which imports back as the same table, and its Print button prints the listed month (to PDF
// here, read back with pdftotext). Pictures of the editor land in the build folder: fixedtimes-english.png,
// fixedtimes-arabic.png.
#include "mainwindow/openers.h"
#include "app/automationwiring.h"
#include "app/programhosts.h"
#include "app/programwiring.h"
#include "app/schedulerwiring.h"
#include "calendar/fixedtimes.h"
#include "calendar/monthgrid.h"
#include "calendar/windows/ctrcalendar.h"
#include "calendar/windows/frmdb.h"
#include "calendar/windows/frmlist.h"
#include "core/common.h"
#include "core/database/database.h"
#include "core/windows/formhelpers.h"
#include "core/msgbox.h"
#include "core/windows/mbox.h"
#include "engine/citysetup/citystore.h"
#include "core/programstate.h"
#include "mainwindow/mainload.h"
#include "mainwindow/openers.h"
#include "mainwindow/windows/frmmain.h"
#include "platform/system/clock.h"
#include "platform/system/paths.h"
#include "platform/system/timerhub.h"
#include "platform/windows/modal.h"
#include "platform/windows/systray.h"
#include "scheduler/mci.h"
#include "scheduler/mcivirtual.h"
#include "scheduler/player.h"
#include "settings/services.h"
#include "settings/setupmodel.h"
#include "support/programfolder.h"
#include "support/testmain.h"

#include "../filesizelimit.h"
#include "answerboxes.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDesktopServices>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

namespace {

// Drives one started program, shared by all the tests, through its own buttons and compares the
// Calendar table, the windows and the written files with each other. SetUpTestSuite wires it once
// to a virtual clock, so settings, table rows and data files carry over from test to test, and
// tests that switch language, city or source of times switch back at their end. Messages arrive by
// two roads: real boxes are answered and returned by answeringFirst, the others collect in
// reports. Files handed to the desktop collect in desktop.opened. Both lists grow until a test
// clears them.
void settle()
{
    // Handling one event can post another, hence several rounds. Deferred deletes are sent by hand
    // because processEvents leaves them pending when no event loop is running.
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Files the program hands to the desktop, caught before any program starts.
class Desktop : public QObject {
    Q_OBJECT
public:
    QStringList opened;
public slots:
    // Found by its name through setUrlHandler, so it must stay a slot of a Q_OBJECT class with
    // this spelling.
    void open(const QUrl &url) { opened << url.toLocalFile(); }
};

// The words of a printed PDF with their boxes, as pdftotext -bbox reads them back; pageWidth is
// the first page's width in points.
struct PrintedWord {
    // Positions are in points from the page's top left corner, so a smaller yMin stands higher on
    // the page.
    QString text;
    double xMin, yMin, xMax, yMax;
    double centre() const { return (xMin + xMax) / 2; }
};
// Reads every page into one list, sorted from top to bottom and then left to right. Without a page
// element the empty capture converts to a width of 0, which the caller's check on the width
// catches.
QList<PrintedWord> printedWords(const QString &pdf, double &pageWidth)
{
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(text.waitForFinished(30000));
    const QString html = QString::fromUtf8(text.readAllStandardOutput());
    const QRegularExpression page(QStringLiteral("<page width=\"([0-9.]+)\""));
    pageWidth = page.match(html).captured(1).toDouble();
    const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    QList<PrintedWord> glyphs;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        // KC normalization turns the presentation forms of Arabic letters, which a PDF may hold,
        // into the base letters the list's texts are written with.
        glyphs << PrintedWord{m.captured(5).normalized(QString::NormalizationForm_KC), m.captured(1).toDouble(),
                              m.captured(2).toDouble(), m.captured(3).toDouble(), m.captured(4).toDouble()};
    }
    // the reader gives Arabic letters of a fixed-width font one by one: letters that touch on one
    // line are one word (in the order they stand on the page)
    std::stable_sort(glyphs.begin(), glyphs.end(), [](const PrintedWord &a, const PrintedWord &b) {
        // Heights within half a point count as the same line, so small differences in height
        // between glyphs don't tear a line apart.
        return std::abs(a.yMin - b.yMin) > 0.5 ? a.yMin < b.yMin : a.xMin < b.xMin;
    });
    QList<PrintedWord> out;
    for (const PrintedWord &g : std::as_const(glyphs)) {
        // With the last word ending at 100.0, a glyph starting at 100.3 on the same line joins it,
        // and one starting at 103 begins a new word. Overlapping glyphs give a negative gap and
        // join too.
        if (!out.isEmpty() && std::abs(out.last().yMin - g.yMin) <= 0.5 && g.xMin - out.last().xMax < 0.5) {
            out.last().text += g.text;
            // Only the right edge moves; xMin stays that of the first glyph, so centre() is the
            // middle of the whole joined word.
            out.last().xMax = g.xMax;
        } else {
            out << g;
        }
    }
    return out;
}

// An Arabic word as the PDF gives it back: its letters' base forms, in either order.
bool sameWord(const QString &printed, const QString &word)
{
    // Glyphs joined from left to right spell a right-to-left word backwards: "abc" would come back
    // as "cba". Accepting both orders makes the check independent of how the reader delivers the
    // word.
    QString reversed = printed;
    std::reverse(reversed.begin(), reversed.end());
    return printed == word || reversed == word;
}

// The printed Arabic timetable: every header over its own column (nearest to its own column's
// cells of the first day, of all columns), and every word inside the page's margins.
void expectArabicHeadersOverTheirColumns(const QString &pdf, const QTreeWidget *list)
{
    // Column numbers below are those of the list: 0 is the date, 1 to 6 are the times from Isha to
    // Fajer. A failing ASSERT leaves only this function, and the calling test goes on.
    double pageWidth = 0;
    const QList<PrintedWord> words = printedWords(pdf, pageWidth);
    ASSERT_FALSE(words.isEmpty());
    ASSERT_GT(pageWidth, 500);
    for (const PrintedWord &w : words) {
        // the printer's margins: about 10 points on either side
        EXPECT_GE(w.xMin, 9.5) << w.text.toStdString();
        EXPECT_LE(w.xMax, pageWidth - 9.5) << w.text.toStdString();
    }
    // the first day's line: the words at the height of the first time of the first row
    const QString fajer = list->topLevelItem(0)->text(6).section(u' ', 0, 0);
    // The words are sorted from the top, so the first match is the uppermost one. The pointer
    // refers into words, which must stay unchanged while it is used.
    const PrintedWord *first = nullptr;
    for (const PrintedWord &w : words)
        if (w.text == fajer && !first)
            first = &w;
    ASSERT_NE(first, nullptr) << fajer.toStdString();
    QList<std::pair<int, double>> cellCentres; // list column, centre of its time on the first day
    for (int c = 1; c < 7; ++c) {
        const QString t = list->topLevelItem(0)->text(c).section(u' ', 0, 0);
        bool found = false;
        for (const PrintedWord &w : words)
            if (w.text == t && std::abs(w.yMin - first->yMin) < 1.0) {
                // The height check keeps out the same time printed on another day's line. If two
                // columns show the same time on this line, both places are recorded for each of
                // them.
                cellCentres << std::pair{c, w.centre()};
                found = true;
            }
        EXPECT_TRUE(found) << t.toStdString();
    }
    for (int c = 1; c < 7; ++c) {
        const QString header = list->headerItem()->text(c);
        const PrintedWord *h = nullptr;
        // A header has to end above the first day's line, so an equal word in the rows or the
        // footer is not taken for it.
        for (const PrintedWord &w : words)
            if (sameWord(w.text, header) && w.yMax < first->yMin && !h)
                h = &w;
        ASSERT_NE(h, nullptr) << header.toStdString();
        int nearest = -1;
        double best = 1e9;
        // A header centred at 300 with cells centred at 295 and 380 is 5 and 80 away, so the
        // column at 295 wins. The starting 1e9 is larger than any distance on a page.
        for (const auto &[column, centre] : cellCentres)
            if (std::abs(centre - h->centre()) < best) {
                best = std::abs(centre - h->centre());
                nearest = column;
            }
        EXPECT_EQ(nearest, c) << header.toStdString();
    }
}

// The members are static because the program is started once for the whole suite; nothing is torn
// down between tests, and the objects live until the process ends.
class FixedTimesProgram : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Each message is kept as "title: prompt" and answered with 1 without waiting for a user.
        // An empty title leaves the leading ": " that some checks expect.
        msgBoxes = new Common::MsgBoxes([](const QString &prompt, int, const QString &title) {
            reports << title + QStringLiteral(": ") + prompt;
            return 1;
        });
        // The hub is put on virtual time before the tray and the rest of the program are built on
        // it, so no part starts out on the real clock.
        Platform::TimerHub::instance().useVirtualTime(&clock);
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &desktop, "open");
        databases = new DataBase::Databases;
        tray = new mSystray::Tray(Platform::TimerHub::instance());
        automation = new App::AutomationWiring(program);
        settings = new Settings::SetupModel(Settings::SetupModel::Role::Live);
        scheduler = new App::SchedulerWiring(player, *databases, *settings);
        // The virtual backend is set before load.run(), and its callback answers 2000 whatever
        // string it is given, so the tests need no sound files or sound device.
        scheduler->player().Sound.setBackend(
            std::make_unique<Mci::VirtualSoundBackend>([](const QString &) { return qint64(2000); }));
        openers = new MainWindow::Openers;
        hosts = new App::ProgramHosts(*settings, *openers);
        // The wiring must be complete before the load sequence runs. The result is kept in loaded
        // rather than asserted here, so each test can stop at its start and print the collected
        // reports.
        form = App::WireProgram(load, {}, nullptr, *automation, *scheduler, *databases, *tray, *hosts);
        loaded = load.run();
    }

    // Gives the key under which the chosen country's rows stand in Calendar. With no country
    // chosen the expectation fails and the queries go on with -1.
    static qint64 country()
    {
        qint64 id = -1;
        Settings::SetupModel &s = *settings;
        EXPECT_GE(s.cmbCountry.ListIndex(), 0);
        if (s.cmbCountry.ListIndex() >= 0)
            id = s.cmbCountry.ItemData(s.cmbCountry.ListIndex());
        return id;
    }
    // The condition is pasted into the SQL as it stands, so "1" counts all rows of the country. A
    // query that yields no result gives -1, which can't be mistaken for an empty table's 0.
    static int rows(const QString &where)
    {
        QSqlQuery q(databases->cnDozade.db());
        q.exec(QStringLiteral("SELECT COUNT(*) FROM Calendar WHERE Country = %1 AND ").arg(country()) + where);
        return q.next() ? q.value(0).toInt() : -1;
    }
    // One string per day, with the fields in the order day, Fajer, Zuhr, Asr, Maghrib, Isha,
    // Sunrise, as in "2 05:02 12:31 15:41 18:11 19:41 06:21". Sunrise comes last here although the
    // data files put it second. In a full month, entry 14 is day 15, as the list counts from 0.
    static QStringList month(int m)
    {
        QStringList out;
        QSqlQuery q(databases->cnDozade.db());
        q.exec(QStringLiteral("SELECT Day, T1, t2, t3, T4, T5, Sunrise FROM Calendar WHERE Country = %1 AND Month = %2 "
                              "ORDER BY Day")
                   .arg(country())
                   .arg(m));
        while (q.next()) {
            QStringList row;
            for (int i = 0; i < 7; ++i)
                row << q.value(i).toString();
            out << row.join(u' ');
        }
        return out;
    }
    // Takes the user's road: the Data button, its question, then the editor. RefreshOpeners comes
    // first because the enabled state of the button and of the menu entry is checked next. Callers
    // must test the returned pointer for null.
    static frmDB *openEditor()
    {
        form->RefreshOpeners();
        QPushButton *data = form->buttons.value(QStringLiteral("cmdDB"));
        EXPECT_TRUE(data && data->isEnabled());
        EXPECT_TRUE(form->menu.value(QStringLiteral("mnDatabase"))->isEnabled());
        const QStringList boxes = answeringFirst([&] { data->click(); });
        settle();
        // value(0) yields an empty string when no box appeared, so a missing question fails the
        // comparison instead of reading past the end of the list.
        EXPECT_EQ(boxes.value(0),
                  QStringLiteral("Edit Times Database: Are You Sure You Want To Update Times Manually?"));
        return frmDB::instance();
    }
    static void writeFile(const QString &name, const QByteArray &content)
    {
        // Opened without text mode, so the line ends reach the file exactly as given. Leaving the
        // function closes the file and flushes it before the program reads it.
        QFile f(Platform::Paths::inProgram(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    }

    // Stands at 10 March 2026, 10:00, the day the editor is expected to open on. A test that moves
    // it has to set it back.
    static inline Platform::VirtualClock clock{QDateTime(QDate(2026, 3, 10), QTime(10, 0))};
    static inline Common::MsgBoxes *msgBoxes = nullptr;
    static inline Common::ProgramState program;
    static inline App::AutomationWiring *automation = nullptr;
    static inline Common::PlayerState player;
    // the live settings, as main() owns them
    static inline Settings::SetupModel *settings = nullptr;
    static inline MainWindow::Openers *openers = nullptr;
    static inline App::SchedulerWiring *scheduler = nullptr;
    static inline App::ProgramHosts *hosts = nullptr;
    static inline DataBase::Databases *databases = nullptr;
    static inline mSystray::Tray *tray = nullptr;
    // Built from program, so it must stay declared below it: these members are initialized in the
    // order of their declaration.
    static inline MainLoad::Sequence load{program};
    static inline frmMain *form = nullptr;
    static inline bool loaded = false;
    static inline Desktop desktop;
    static inline QStringList reports;
};

// Has to stand before the tests that overwrite the two templates, since it expects them without
// days. GoogleTest runs the tests of a suite in the order they are defined unless it is told to
// shuffle.
TEST_F(FixedTimesProgram, TheShippedTemplatesOpenForEditingAndAMissingOneIsNamed)
{
    ASSERT_TRUE(loaded) << reports.join(u'|').toStdString();
    // both templates come with the program: their headings, no days yet
    const QString xls = Platform::Paths::inProgram(QStringLiteral("Database.xls"));
    const QString txt = Platform::Paths::inProgram(QStringLiteral("Database.txt"));
    QList<FixedTimes::Day> days;
    FixedTimes::ImportError error;
    ASSERT_TRUE(FixedTimes::ReadWorkbook(xls, days, error)) << error.reason.toStdString();
    EXPECT_TRUE(days.isEmpty());
    ASSERT_TRUE(FixedTimes::ReadTextFile(txt, days, error)) << error.reason.toStdString();
    EXPECT_TRUE(days.isEmpty());

    frmDB *w = openEditor();
    ASSERT_NE(w, nullptr);
    desktop.opened.clear();
    reports.clear();
    // The note before editing is a real box and returns through answeringFirst; it names the dot
    // as separator for the workbook, while the text file's note names the colon.
    const QStringList note = answeringFirst([&] { w->cmdEditExcel->click(); });
    EXPECT_TRUE(note.value(0).startsWith(QStringLiteral("Seperater between HH and mm is (.)")))
        << note.join(u'|').toStdString();
    answeringFirst([&] { w->cmdEditFile->click(); });
    // Order counts in this comparison: the workbook was clicked first, the text file second.
    EXPECT_EQ(desktop.opened, (QStringList{xls, txt}));
    EXPECT_TRUE(reports.isEmpty()) << reports.join(u'|').toStdString();

    // a template the user deleted is named, with the folder it belongs in, and nothing opens
    for (const QString &name : {QStringLiteral("Database.xls"), QStringLiteral("Database.txt")}) {
        const QString path = Platform::Paths::inProgram(name);
        // The file is moved aside, not deleted, because later steps need it again. The checks up
        // to the renaming back are EXPECTs, so a failing one doesn't leave the folder without its
        // template.
        ASSERT_TRUE(QFile::rename(path, path + QStringLiteral(".kept")));
        desktop.opened.clear();
        reports.clear();
        const QStringList boxes =
            answeringFirst([&] { (name.endsWith(QLatin1String("xls")) ? w->cmdEditExcel : w->cmdEditFile)->click(); });
        // This message takes the other road: no box may appear here, and the text is looked for in
        // reports.
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
        EXPECT_TRUE(desktop.opened.isEmpty());
        EXPECT_EQ(reports,
                  QStringList{QStringLiteral("Edit: The file ") + name
                              + QStringLiteral(" is missing from the program folder:\r\n") + path});
        ASSERT_TRUE(QFile::rename(path + QStringLiteral(".kept"), path));
    }
}

TEST_F(FixedTimesProgram, TheDataCommandOpensTheEditorThatFillsTheYearAndSavesADay)
{
    ASSERT_TRUE(loaded) << reports.join(u'|').toStdString();
    frmDB *w = openEditor();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->Calendar1->grid().selectedDate(), QDate(2026, 3, 10));
    EXPECT_EQ(w->Calendar1->getMonth(), QStringLiteral("3"));
    EXPECT_EQ(w->Calendar1->getDay(), QStringLiteral("10"));

    EXPECT_EQ(answeringFirst([&] { w->cmdCreate->click(); }).value(0), QStringLiteral("Create DB: Are You Sure?"));
    // The table is filled for a leap year, so 29 February has a row of its own: 366, not 365.
    EXPECT_EQ(rows(QStringLiteral("1")), 366);
    // the year 2000 as the main window's road computes the current city
    const Common::CityParams makkah = CitySetup::CurrentCity()->params();
    // One date is the leap day and the other lies in July, which also leaves 15 July selected for
    // the editing below.
    for (const QDate d : {QDate(2000, 2, 29), QDate(2000, 7, 15)}) {
        Common::DayTimes t{};
        std::int16_t status = 0;
        Common::CalcTimes(makkah, d, false, settings->txtIshaDelay.Text(), t, status);
        // the day picked in the month grid: its Click shows the day's row
        w->Calendar1->setSDate(CalendarGrid::FormatDate(QDate(2024, d.month(), d.day()), QLocale()));
        EXPECT_EQ(w->T[0]->text(), t[Common::Prayer::Fajer].toString(QStringLiteral("HH:mm")));
        // Which of the two Asr times belongs in the box depends on the city's own setting, so the
        // expectation makes the same choice.
        EXPECT_EQ(w->T[2]->text(),
                  t[makkah.hanafi ? Common::Prayer::Asr2 : Common::Prayer::Asr1].toString(QStringLiteral("HH:mm")));
        EXPECT_EQ(w->T[5]->text(), t[Common::Prayer::Sunrise].toString(QStringLiteral("HH:mm")));
    }

    // a typed time is saved as the day's row, an emptied box as midnight
    w->T[0]->setText(QStringLiteral("4:07"));
    w->T[5]->clear();
    w->cmdUpdate->click();
    // Field 0 is the day, so field 1 is Fajer, the box T[0], and field 6 is Sunrise, the box T[5].
    EXPECT_EQ(month(7).value(14).section(u' ', 1, 1), QStringLiteral("04:07"));
    EXPECT_EQ(month(7).value(14).section(u' ', 6, 6), QStringLiteral("00:00"));
    // Saving has to replace the day's row; a second row for 15 July would make this 2.
    EXPECT_EQ(rows(QStringLiteral("Month = 7 AND Day = 15")), 1);
    // a text that is no time is refused with a note, and the row stays
    w->T[1]->setText(QStringLiteral("noon"));
    const QStringList note = answeringFirst([&] { w->cmdUpdate->click(); });
    EXPECT_TRUE(note.value(0).startsWith(QStringLiteral("Update DB: Enter Time as HH:mm")))
        << note.join(u'|').toStdString();
    EXPECT_EQ(month(7).value(14).section(u' ', 1, 1), QStringLiteral("04:07"));
    EXPECT_NE(month(7).value(14).section(u' ', 2, 2), QStringLiteral("noon"));
}

TEST_F(FixedTimesProgram, ATextFileImportsWholeOrNotAtAll)
{
    ASSERT_TRUE(loaded) << reports.join(u'|').toStdString();
    frmDB *w = openEditor();
    ASSERT_NE(w, nullptr);
    // Taken before the failing import, so that the comparison afterwards shows that its two good
    // lines weren't written either.
    const QStringList before = month(2);
    writeFile(QStringLiteral("Database.txt"),
              "Day Month Fajer Sunrise Zuhr Asr Maghrib Isha\r\n"
              "1 2 5.01 6:20 12:30 15:40 18:10 19:40\r\n"
              "2 2 5.02 6:20 12:30 15:40 18:10 19:40\r\n"
              "3 2 5.03 6:20 12:30\r\n");
    reports.clear();
    answeringFirst([&] { w->cmdImport->click(); });
    // An ASSERT, because reports[0] is read next and must exist.
    ASSERT_EQ(reports.size(), 2) << reports.join(u'|').toStdString();
    EXPECT_TRUE(reports[0].contains(QStringLiteral("Check your Data File"))) << reports[0].toStdString();
    EXPECT_TRUE(reports[0].contains(QStringLiteral("Problem on Date : 3-2"))) << reports[0].toStdString();
    EXPECT_TRUE(reports[0].contains(QStringLiteral("Line 4"))) << reports[0].toStdString();
    EXPECT_EQ(month(2), before);

    // Mixes the spellings on purpose: times with a dot or a colon, the date with a space or a
    // slash. All of them have to arrive in the same stored form.
    writeFile(QStringLiteral("Database.txt"),
              "Day Month Fajer Sunrise Zuhr Asr Maghrib Isha\r\n"
              "1 2 5.01 6:20 12:30 15:40 18:10 19:40\r\n"
              "2/2 5.02 6:21 12:31 15:41 18:11 19:41\r\n");
    reports.clear();
    answeringFirst([&] { w->cmdImport->click(); });
    EXPECT_TRUE(reports.isEmpty()) << reports.join(u'|').toStdString();
    // Entry 1 is 2 February: 5.02 became 05:02, and 6:21, second in the file, moved to the end.
    EXPECT_EQ(month(2).value(1).section(u' ', 0, 6), QStringLiteral("2 05:02 12:31 15:41 18:11 19:41 06:21"));

    // the edit buttons open the files on the desktop after their note
    desktop.opened.clear();
    const QStringList note = answeringFirst([&] { w->cmdEditFile->click(); });
    EXPECT_EQ(note.value(0),
              QStringLiteral("Seperater between HH and mm is (:): Enter Time as HH:mm Considering Day is "
                             "24 Hours and using Winter Time"));
    EXPECT_EQ(desktop.opened, QStringList{Platform::Paths::inProgram(QStringLiteral("Database.txt"))});
}

TEST_F(FixedTimesProgram, TheTimetablesWorkbookImportsBackAndItsPrintMatchesTheList)
{
    ASSERT_TRUE(loaded) << reports.join(u'|').toStdString();
    frmDB *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    // Fills the table first, because with OpDB set the timetable takes its times from there.
    answeringFirst([&] { editor->cmdCreate->click(); });
    settings->OpDB.setValue(true);

    form->buttons.value(QStringLiteral("cmdDozadeTimes"))->click();
    settle();
    frmList *w = frmList::instance();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->cmdExcel->isEnabled());
    ASSERT_TRUE(w->cmdPrint->isEnabled());
    // The months count from 0 in the box, so 3 is April, and its 30 rows show that the list
    // followed the choice.
    w->Combo1->setCurrentIndex(3); // April: 30 days
    ASSERT_EQ(w->pList->topLevelItemCount(), 30);

    desktop.opened.clear();
    reports.clear();
    w->cmdExcel->click();
    const QString times = Platform::Paths::inProgram(QStringLiteral("Times.xls"));
    EXPECT_TRUE(reports.isEmpty()) << reports.join(u'|').toStdString();
    EXPECT_EQ(desktop.opened, QStringList{times});

    // the exported month imports back as the same rows
    const QStringList april = month(4);
    ASSERT_EQ(april.size(), 30);
    // With April's rows gone, an import that writes nothing can't pass. The rows to compare with
    // were read before.
    QSqlQuery(databases->cnDozade.db()).exec(QStringLiteral("DELETE FROM Calendar WHERE Month = 4"));
    // QFile::copy refuses to overwrite an existing file, so the old one has to go first.
    QFile::remove(Platform::Paths::inProgram(QStringLiteral("Database.xls")));
    ASSERT_TRUE(QFile::copy(times, Platform::Paths::inProgram(QStringLiteral("Database.xls"))));
    answeringFirst([&] { editor->cmdExcel->click(); });
    EXPECT_TRUE(reports.isEmpty()) << reports.join(u'|').toStdString();
    EXPECT_EQ(month(4), april);

    // an Excel 97 workbook goes through its reader process
    QFile::remove(Platform::Paths::inProgram(QStringLiteral("Database.xls")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ROVUZU_TEST_FIXTURES "/calendar/Database.xls"),
                            Platform::Paths::inProgram(QStringLiteral("Database.xls"))));
    answeringFirst([&] { editor->cmdExcel->click(); });
    EXPECT_TRUE(reports.isEmpty()) << reports.join(u'|').toStdString();
    EXPECT_EQ(month(1).value(0), QStringLiteral("1 04:30 11:52 14:50 17:13 18:33 06:01"));

    // printed: the header, each listed day, the footer
    const QString pdf = QStringLiteral(ROVUZU_BUILD_DIR "/fixedtimes-print.pdf");
    // Removes what an earlier run left, so the text read below can only come from this printing.
    QFile::remove(pdf);
    w->printFile = pdf;
    w->cmdPrint->click();
    // The first entry is this printing's message, because reports was cleared before the export
    // and has been checked to be empty since.
    EXPECT_EQ(reports.value(0), QStringLiteral(": Printed Successfully"));
    QProcess text;
    // With -layout the reader keeps the columns side by side, so one row of the table comes back
    // as one line of text.
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QStringList printed = QString::fromUtf8(text.readAllStandardOutput()).split(u'\n');
    // The parts are joined as regular expressions and must fill a whole line, with any amount of
    // space between them. Texts taken from the list therefore have to be escaped before they are
    // passed in.
    const auto has = [&printed](const QStringList &words) {
        const QRegularExpression line(QStringLiteral("^\\s*") + words.join(QStringLiteral("\\s+"))
                                      + QStringLiteral("\\s*$"));
        for (const QString &l : printed)
            if (line.match(l).hasMatch())
                return true;
        return false;
    };
    EXPECT_TRUE(has({QStringLiteral("Date"), QStringLiteral("Isha"), QStringLiteral("Maghrib"), QStringLiteral("Asr"),
                     QStringLiteral("Zuhr"), QStringLiteral("Sunrise"), QStringLiteral("Fajer")}));
    for (int r = 0; r < w->pList->topLevelItemCount(); ++r) {
        QStringList cells;
        // Escaping turns a space into a backslash and a space, which is then swapped for \s+, so a
        // cell such as "05:12 AM" also matches when the reader widens the gap inside it.
        for (int c = 0; c < 7; ++c)
            cells << QRegularExpression::escape(w->pList->topLevelItem(r)->text(c))
                         .replace(QStringLiteral("\\ "), QStringLiteral("\\s+"));
        EXPECT_TRUE(has(cells)) << "row " << r + 1;
    }
    EXPECT_TRUE(has({QStringLiteral("Saudi"), QStringLiteral("Arabia"), QStringLiteral("/"), QStringLiteral("Makkah"),
                     QStringLiteral("-"), QStringLiteral("April"), QStringLiteral("/"), QStringLiteral("2026")}));

    // printed again onto a disk that fills halfway: the earlier PDF stays whole, the user is told,
    // and nothing is left beside it
    QFile printed1(pdf);
    ASSERT_TRUE(printed1.open(QIODevice::ReadOnly));
    const QByteArray before = printed1.readAll();
    printed1.close();
    reports.clear();
    {
        // Half the size of the finished PDF: for one of 40000 bytes the limit is 20000, so the
        // printing is bound to break off in the middle. The block ends the limit's life before
        // anything else is done with files.
        FileSizeLimit full(before.size() / 2);
        w->cmdPrint->click();
    }
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports.value(0).contains(QStringLiteral("could not be written"))) << reports.value(0).toStdString();
    EXPECT_FALSE(reports.value(0).contains(QStringLiteral("Printed Successfully")));
    ASSERT_TRUE(printed1.open(QIODevice::ReadOnly));
    EXPECT_EQ(printed1.readAll(), before);
    // The pattern is the PDF's full name followed by a dot and more, which finds partial files
    // named after it but not the PDF itself.
    EXPECT_EQ(
        QDir(QFileInfo(pdf).absolutePath()).entryList({QFileInfo(pdf).fileName() + QStringLiteral(".*")}, QDir::Files),
        QStringList{});
    // Both options are set by hand, here and wherever the source of times changes, so that exactly
    // one of them is on.
    settings->OpDB.setValue(false);
    settings->OpCalc.setValue(true);
}

// A city on summer time (Invercargill, an hour ahead from late September to early April, its
// summer Isha after midnight): every month of the year listed from the table, exported, copied
// to Database.xls and imported leaves the table and what every road shows as they were.
TEST_F(FixedTimesProgram, ASummerTimeCitysExportedYearImportsBackAsTheSameTimes)
{
    ASSERT_TRUE(loaded) << reports.join(u'|').toStdString();
    Settings::SetupModel &live = *settings;
    // The order matters: the country's click handler runs before the city is set, and the check
    // after it shows that the city was taken. Only then is the current city refreshed from the
    // settings.
    const auto makeCurrent = [&live](const QString &country, const QString &city) {
        live.cmbCountry.setText(country);
        live.cmbCountry_Click();
        live.cmbCity.setText(city);
        ASSERT_EQ(live.cmbCity.Text(), city);
        Settings::currentCity().refreshCity();
    };
    makeCurrent(QStringLiteral("New Zealand"), QStringLiteral("Invercargill"));
    // A day in the southern summer, so the times the main window reads further down carry the
    // extra hour.
    clock.setNow(QDateTime(QDate(2026, 12, 20), QTime(10, 0)));
    frmDB *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    answeringFirst([&] { editor->cmdCreate->click(); }); // the year in winter time
    live.OpDB.setValue(true);

    form->buttons.value(QStringLiteral("cmdDozadeTimes"))->click();
    settle();
    frmList *w = frmList::instance();
    ASSERT_NE(w, nullptr);
    // findText gives -1 for an unknown name, which would leave the box without a choice; the check
    // on the city's text catches that.
    w->cmbCountry1->setCurrentIndex(w->cmbCountry1->findText(QStringLiteral("New Zealand")));
    w->cmbCity1->setCurrentIndex(w->cmbCity1->findText(QStringLiteral("Invercargill")));
    ASSERT_EQ(w->cmbCity1->currentText(), QStringLiteral("Invercargill"));
    w->txtYear->setText(QStringLiteral("2026"));
    // ListMonth is called outright because choosing the month that is already chosen sends no
    // signal, and the list would keep its old rows. The cells are joined with a bar, as they may
    // contain spaces themselves.
    const auto listed = [w](int m) {
        w->Combo1->setCurrentIndex(m - 1);
        EXPECT_TRUE(w->ListMonth());
        QStringList out;
        for (int r = 0; r < w->pList->topLevelItemCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < 7; ++c)
                cells << w->pList->topLevelItem(r)->text(c);
            out << cells.join(u'|');
        }
        return out;
    };
    // table holds the stored winter times and shown what the user sees; month m stands at index m
    // - 1 in both.
    QList<QStringList> table, shown;
    for (int m = 1; m <= 12; ++m) {
        table << month(m);
        shown << listed(m);
    }
    // the summer evening's Isha after midnight, written as the main window writes it
    const QStringList dec20 = shown[11].value(19).split(u'|');
    ASSERT_EQ(dec20.size(), 7);
    EXPECT_TRUE(dec20[1].startsWith(QStringLiteral("00:"))) << dec20[1].toStdString();

    const QString times = Platform::Paths::inProgram(QStringLiteral("Times.xls"));
    const QString database = Platform::Paths::inProgram(QStringLiteral("Database.xls"));
    for (int m = 1; m <= 12; ++m) {
        SCOPED_TRACE(m);
        // Chooses the month that the Excel button then exports, as each Times.xls carries just the
        // listed one.
        listed(m);
        reports.clear();
        w->cmdExcel->click();
        ASSERT_TRUE(reports.isEmpty()) << reports.join(u'|').toStdString();
        QFile::remove(database);
        ASSERT_TRUE(QFile::copy(times, database));
        answeringFirst([&] { editor->cmdExcel->click(); });
        ASSERT_TRUE(reports.isEmpty()) << reports.join(u'|').toStdString();
    }
    // Compared only after all twelve imports, so an import that disturbed a neighbouring month is
    // noticed as well.
    for (int m = 1; m <= 12; ++m) {
        SCOPED_TRACE(m);
        EXPECT_EQ(month(m), table[m - 1]);
        EXPECT_EQ(listed(m), shown[m - 1]);
    }
    // the main window on that summer day shows the listed times
    scheduler->scheduler().readDatabase();
    const std::array<QString, 6> lT = automation->program().lT();
    // The program counts from Fajer at 0 to Isha at 4, while the list runs the other way, so 4
    // meets cell 1 and 0 meets cell 6.
    EXPECT_EQ(lT[4], dec20[1]);
    EXPECT_EQ(lT[0], dec20[6]);

    // a month listed by calculation imports as the table that shows the same times
    live.OpDB.setValue(false);
    live.OpCalc.setValue(true);
    // January is summer time in this city, so the import has to take the listed hour off again for
    // the table to show the same times.
    const QStringList computed = listed(1);
    w->cmdExcel->click();
    QFile::remove(database);
    ASSERT_TRUE(QFile::copy(times, database));
    answeringFirst([&] { editor->cmdExcel->click(); });
    live.OpDB.setValue(true);
    EXPECT_EQ(listed(1), computed);

    // The tests that follow expect Makkah, calculated times and 10 March, so the city, the options
    // and the clock go back, and the scheduler reads its times anew.
    live.OpDB.setValue(false);
    live.OpCalc.setValue(true);
    makeCurrent(QStringLiteral("Saudi Arabia"), QStringLiteral("Makkah"));
    clock.setNow(QDateTime(QDate(2026, 3, 10), QTime(10, 0)));
    scheduler->scheduler().readDatabase();
}

TEST_F(FixedTimesProgram, TheArabicPrintoutPutsEveryHeaderOverItsColumn)
{
    ASSERT_TRUE(loaded) << reports.join(u'|').toStdString();
    settings->OpArabic.setValue(true);
    settings->OpEnglish.setValue(false);
    form->buttons.value(QStringLiteral("cmdDozadeTimes"))->click();
    settle();
    frmList *w = frmList::instance();
    ASSERT_NE(w, nullptr);
    // Called directly, so the check of the heading doesn't have to wait for a paint event.
    w->Form_Paint();
    ASSERT_EQ(w->pList->headerItem()->text(6), QStringLiteral("الفجر"));
    for (const bool hijri : {false, true}) {
        settings->opHijri.setValue(hijri);
        w->FillMonthNames();
        // The list was refilled for the chosen calendar; 28 is the least any month has, as Hijri
        // months run to 29 or 30 days.
        ASSERT_GE(w->pList->topLevelItemCount(), 28);
        const QString pdf = QStringLiteral(ROVUZU_BUILD_DIR "/fixedtimes-print-arabic%1.pdf")
                                .arg(hijri ? QStringLiteral("-hijri") : QString());
        QFile::remove(pdf);
        w->printFile = pdf;
        reports.clear();
        w->cmdPrint->click();
        EXPECT_EQ(reports.value(0), QStringLiteral(": Printed Successfully"));
        expectArabicHeadersOverTheirColumns(pdf, w->pList);

        // read as lines: the header line first, then each day with its times from Fajer on the left
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        ASSERT_TRUE(text.waitForFinished(30000));
        const QStringList printed = QString::fromUtf8(text.readAllStandardOutput()).split(u'\n');
        QStringList day1;
        // From column 6 down to 1, because the page runs from right to left and Fajer therefore
        // stands leftmost. The date is left out, and the pattern has no end mark, so it may follow
        // on the same line.
        for (int c = 6; c >= 1; --c)
            day1 << QRegularExpression::escape(w->pList->topLevelItem(0)->text(c))
                        .replace(QStringLiteral("\\ "), QStringLiteral("\\s+"));
        const QRegularExpression row(QStringLiteral("^\\s*") + day1.join(QStringLiteral("\\s+")));
        bool found = false;
        for (const QString &l : printed)
            found = found || row.match(l).hasMatch();
        EXPECT_TRUE(found) << (hijri ? "Hijri" : "Gregorian");
    }
    settings->opHijri.setValue(false);
    settings->OpArabic.setValue(false);
    settings->OpEnglish.setValue(true);
    // Refills the window once more, so it doesn't stay in Arabic or Hijri after the settings are
    // back.
    w->FillMonthNames();
}

TEST_F(FixedTimesProgram, TheEditorInBothLanguages)
{
    ASSERT_TRUE(loaded) << reports.join(u'|').toStdString();
    frmDB *w = openEditor();
    ASSERT_NE(w, nullptr);
    // Hides the editor and opens it again by its name, so the new language is applied on the same
    // road as for a user; the tag then confirms which language it took.
    const auto picture = [w](bool arabic) {
        settings->OpArabic.setValue(arabic);
        settings->OpEnglish.setValue(!arabic);
        w->hide();
        openers->open(QStringLiteral("frmDB"));
        settle();
        EXPECT_EQ(Common::FormTag(w), arabic ? QStringLiteral("Arabic") : QStringLiteral("English"));
        // every control inside the window and none over another
        const QList<QWidget *> controls = w->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        for (QWidget *c : controls) {
            EXPECT_TRUE(w->rect().contains(c->geometry())) << c->objectName().toStdString();
            for (QWidget *d : controls) {
                // Hidden controls may share a place with visible ones, so only pairs that are both
                // visible count. The check on the window's edges covers hidden ones too.
                if (c != d && c->isVisible() && d->isVisible()) {
                    EXPECT_FALSE(c->geometry().intersects(d->geometry()))
                        << c->objectName().toStdString() << " / " << d->objectName().toStdString();
                }
            }
        }
        return w->grab().toImage();
    };
    // Both pictures come from the same window, so the English texts and positions must be checked
    // before the second call changes them.
    const QImage english = picture(false);
    EXPECT_EQ(w->cmdCreate->text(), QStringLiteral("Create By Calc"));
    EXPECT_EQ(w->TimeNames[0]->text(), QStringLiteral("Fajer"));
    // designed in Arabic: English reads the other way, the buttons on the right
    EXPECT_GT(w->cmdCreate->x(), w->Calendar1->x());
    EXPECT_LT(w->Frame2->x(), w->Calendar1->x());
    const QImage arabic = picture(true);
    EXPECT_EQ(w->cmdCreate->text(), QString::fromUtf8("انشاء بالحساب"));
    EXPECT_LT(w->cmdCreate->x(), w->Calendar1->x());
    EXPECT_GT(w->Frame2->x(), w->Calendar1->x());
    EXPECT_TRUE(english.save(QStringLiteral(ROVUZU_BUILD_DIR "/fixedtimes-english.png")));
    EXPECT_TRUE(arabic.save(QStringLiteral(ROVUZU_BUILD_DIR "/fixedtimes-arabic.png")));
    settings->OpArabic.setValue(false);
    settings->OpEnglish.setValue(true);
}

} // namespace

// Puts the country and city into the program folder before the tests start. The country key, the
// computed times and the printed footer with Saudi Arabia and Makkah all depend on this choice.
const TestSupport::BeforeTests seed([] {
    return TestSupport::seedProgramFolder({{QStringLiteral("Country"), QStringLiteral("Saudi Arabia")},
                                           {QStringLiteral("City"), QStringLiteral("Makkah")}});
});

#include "test_fixedtimes_wiring.moc"
