#pragma once
// The main window's small displays and switches without a screen: the playback progress bar's
// numbers, the picture show's order, the tips and their rotation, the scrolling strips (the
// ticker and the about box's credits), the volume slider's start value, the online test's
// seven-day rule and the desktop entries through which the program appears in the
// applications menu and starts with the session.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace MainWindow {

// ---- progress bar ------------------------------------------------------------------------------
// The percentage played, rounded in single precision with halves to the even neighbour
// (1 of 8 is 12); nothing for a length of 0.
std::optional<int> ProgressPercent(float position, float length);
// The fill's width for a bar fullWidth wide.
int ProgressFill(float position, float length, int fullWidth);

// ---- picture show ------------------------------------------------------------------------------
// The show's place in the Pictures table: each tick shows the current row and moves on; after
// the last row the first comes again. It keeps its place while paused or in the tray.
class Slideshow {
public:
    void setRowCount(int rows);
    int rowCount() const { return rows_; }
    // The row to show at this tick (-1 for an empty table); the place moves on.
    int step();
    int current() const { return current_; }

private:
    int rows_ = 0;
    int current_ = 0;
};

// ---- tips ---------------------------------------------------------------------------------------
// TIPS.txt as delimited fields: a field ends at a comma or a line end; one that starts with a
// double quote runs to the next quote and keeps its commas. Trimmed, empty fields dropped.
QStringList ParseTips(const QString &text);
// The first tip of a run: random in [0, 1) times the count, rounded half to even, the count
// itself becoming the last index.
int RandomTipIndex(double random01, int count);

class TipRotation {
public:
    void setTips(const QStringList &tips) { tips_ = tips; }
    const QStringList &tips() const { return tips_; }
    bool randomPending = true;
    int selected = -1;
    // The index of the next tip (-1 with no tips); random01 serves the first of a run.
    int next(double random01);

private:
    QStringList tips_;
};

// ---- scrolling strips ---------------------------------------------------------------------------
// A strip of text moving up through a panel (twips): each step takes it 15 twips up; once its
// bottom has left the panel's top it starts again from the panel's bottom edge.
struct ScrollStrip {
    int top = 0;
    int height = 0;
    int panelHeight = 0;
    void step(int twips = 15);
};

// A text with CR LF line ends as a label shows it, with LF line ends. A label keeps a carriage
// return as a character of the line: at the end of a right-to-left line it takes room that the
// wrapping did not count, and pushes the line's first letters out past the left edge.
QString LabelLines(QString text);

// The ticker's texts (caption Arabic, tag English).
QString TickerArabic();
QString TickerEnglish();
// The about box's credits, 41 lines each, lines joined by CR LF; the sites are given.
QString CreditsArabic(const QStringList &sites);
QString CreditsEnglish(const QStringList &sites);
// The ten credited sites (content supplied with the program).
const QStringList &CreditedSites();

// ---- volume ------------------------------------------------------------------------------------
// The slider (0-25) from the stored [Setup] "Volume": above 25 (or absent, "99") the master
// line's level in per cent / 4, rounded half to even; else the stored number.
int SliderFromStored(const QString &stored, double masterPercent);

// ---- online test ---------------------------------------------------------------------------------
// Whether to go online: online, or offline with at least seven whole days since the stored
// time of the previous test (a value that cannot be read counts as that old).
bool GoOnline(bool online, const QString &storedLast, const QDateTime &now);
// The stored form of a test's time.
QString InternetStamp(const QDateTime &now);

// The time of the previous online test, which every test replaces ("Settings", "Internet" in the
// per-user store). A test a minute while offline would save the store each minute; the stamp is
// kept here for the next test of this run, and goes to the store at the first test, then when
// the stored one is an hour old or more, and at the end of the run.
class InternetStampKeeper {
public:
    InternetStampKeeper() = default;
    ~InternetStampKeeper();
    InternetStampKeeper(const InternetStampKeeper &) = delete;
    InternetStampKeeper &operator=(const InternetStampKeeper &) = delete;

    // The stored form of the previous test's time (the store's before this run's first test),
    // now replaced by now.
    QString exchange(const QDateTime &now);

    static constexpr qint64 SaveAfterSecs = 3600;

private:
    void save();
    QDateTime kept_;
    QDateTime saved_;
};

// ---- desktop entries -------------------------------------------------------------------------------
// A value of a desktop entry's string key: backslash, newline, tab and CR escaped.
QString DesktopValue(const QString &value);
// One argument of Exec: quoted when it holds a reserved character, with the quoting rules'
// escapes, then escaped as a string value.
QString DesktopExecArg(const QString &arg);
// The entry of the program: name, its start command, icon name; autostart adds its key.
QString DesktopEntry(const QString &name, const QString &comment, const QStringList &command,
                     const QString &icon, bool autostart);

// Where this user's desktop finds entries: the data home (applications, icons) and the config
// home (autostart). A program folder of its own ($ROVUZU_HOME: tests, portable use) keeps them
// inside it, so that such a run never changes the user's desktop.
struct DesktopFolders {
    QString dataHome;
    QString configHome;
    static DesktopFolders forThisUser();
};
// The applications-menu entry, the autostart entry and the icon (PNG, 48 pixels) in the hicolor
// theme; each file replaced whole. False when any of them could not be written.
bool FixShortcuts(const DesktopFolders &folders, const QString &executable, const QByteArray &iconPng);
inline const QString DesktopFileName = QStringLiteral("rovuzu.desktop");

} // namespace MainWindow
