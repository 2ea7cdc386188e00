#pragma once
// The fixed prayer-times editor: one day's row of the settings' country on a month grid, saved
// as typed; the whole year filled by computing the current city; and the two data files of the
// program folder imported or opened for editing. Designed in Arabic; every captioned control
// keeps its English caption in its tag.
#include "core/windows/skinnedwindow.h"

#include <array>

namespace Common {
struct ProgramState;
}
namespace FixedTimes {
class Host;
}

class ctrCalendar;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmDB : public Common::SkinnedWindow {
    Q_OBJECT
public:
    static constexpr int WidthTwips = 7500;
    static constexpr int HeightTwips = 4530;

    // Loads the window when it is not loaded and shows it; nothing while the program is closing.
    static frmDB *Open(const Common::ProgramState &state, FixedTimes::Host &host);
    static frmDB *instance();

    explicit frmDB(FixedTimes::Host &host, QWidget *parent = nullptr);
    ~frmDB() override;

    // ---- controls --------------------------------------------------------------------------------
    QPushButton *cmdEditExcel = nullptr;
    QPushButton *cmdExcel = nullptr;
    QPushButton *cmdEditFile = nullptr;
    QPushButton *cmdImport = nullptr;
    QPushButton *cmdCreate = nullptr;
    ctrCalendar *Calendar1 = nullptr; // the month grid that picks the day
    QGroupBox *Frame2 = nullptr;
    QLabel *Label1 = nullptr;
    // by the shown-times index: 0 Fajer, 1 Zuhr, 2 Asr, 3 Maghrib, 4 Isha, 5 Sunrise
    std::array<QLineEdit *, 6> T{};
    std::array<QLabel *, 6> TimeNames{};
    QPushButton *cmdUpdate = nullptr;

    // ---- events ----------------------------------------------------------------------------------
    void Calendar1_Click();
    void cmdUpdate_Click();
    void cmdCreate_Click();
    void cmdExcel_Click();
    void cmdImport_Click();
    void cmdEditExcel_Click();
    void cmdEditFile_Click();

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void build();
    void Form_Load();
    bool arabic() const;
    // The settings' country; reports and gives false when none is chosen.
    bool country(qint64 &id, const QString &title);
    // The month and day Calendar1 picked; false when its date text is no date.
    bool pickedDay(int &month, int &day) const;
    void editNote(bool excel);
    // Imports the days of one of the two files (asked first); nothing is written on any failure.
    void import(bool excel);

    FixedTimes::Host &host_;
};
