#pragma once
// The monthly timetable window: the user's view of a timetable of their own. It lists one month of
// any city's prayer times and keeps the listed city in a city window of its own (source 4), so
// neither the program's current city nor the automation's hidden timetable ever follows what the
// user picks here. Designed in Arabic; every captioned control keeps its English caption in its tag.
#include "calendar/fixedtimes.h"
#include "calendar/timetable.h"
#include "core/programstate.h"
#include "engine/windows/frmcitysetup.h"

#include <QPointer>
#include "core/windows/skinnedwindow.h"

#include <array>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

class frmList : public Common::SkinnedWindow {
    Q_OBJECT
public:
    static constexpr int WidthTwips = 9390;
    static constexpr int HeightTwips = 7185;

    // Loads the window when it is not loaded and shows it (Common::ShowForm); nothing once the
    // program is closing. settings: the live settings the timetable reads (calendar, source,
    // language, current city); host: the desktop its workbook opens on.
    static frmList *Open(const Common::ProgramState &state, FixedTimes::Host &host,
                         std::function<TimetableSettings()> settings);
    static frmList *instance();

    frmList(FixedTimes::Host &host, std::function<TimetableSettings()> settings, QWidget *parent = nullptr);
    ~frmList() override;

    // The timetable this window shows; its handlers are the window's.
    TimetableList &model() { return *list_; }
    // The private city window, created by the load (null after a failed creation).
    frmCitySetup *frm1() const { return frm1_; }

    // ---- controls --------------------------------------------------------------------------------
    QComboBox *cmbCountry1 = nullptr;
    QComboBox *cmbCity1 = nullptr;
    QPushButton *cmdCity = nullptr;
    QPushButton *cmdExcel = nullptr;
    QPushButton *cmdPrint = nullptr;
    QComboBox *Combo1 = nullptr;
    QLineEdit *txtYear = nullptr;
    QTreeWidget *pList = nullptr;
    std::array<QLabel *, 4>
        Label1{}; // 0 country, 1 month, 2 city, 3 year // close pressed / normal, minimise pressed / normal

    // ---- events ----------------------------------------------------------------------------------
    bool ListMonth();
    void cmbCountry1_Click();
    void cmbCity1_Click();
    void Combo1_Click();
    void txtYear_LostFocus();
    void cmdCity_Click();
    // Times.xls from the template Database.xls, then opened on the desktop.
    void cmdExcel_Click();
    // The list as lines of fixed-width text on the default printer.
    void cmdPrint_Click();
    // A PDF file in place of the default printer (empty: the printer).
    QString printFile;
    void FillMonthNames();
    void Form_Paint() override;
    void Form_Resize();
    bool Loading() const { return loading_; }

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void changeEvent(QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    class Data;
    void build();
    void Form_Load();
    // The private city window, created hidden when it does not exist.
    frmCitySetup *ensureCityWindow();
    // Shows the timetable's pickers, month, year and rows.
    void showModel();

    FixedTimes::Host &host_;
    const std::function<TimetableSettings()> settings_;
    std::unique_ptr<Data> data_;
    std::unique_ptr<TimetableList> list_;
    QPointer<frmCitySetup> frm1_;
    bool loading_ = false;
    bool showing_ = false;
    bool shownOnce_ = false;
};
