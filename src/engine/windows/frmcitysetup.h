#pragma once
// frmCitySetup: the city window, the editor of one city store. The program-wide window
// (source 1) is loaded hidden at start-up and holds the current city; it is never unloaded
// before the program ends. Its controls carry the store's names; the store holds the values.
#include "engine/citysetup/citystore.h"

#include "core/windows/skinnedwindow.h"
#include <QWidget>

#include <cstdint>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace CitySetup {
// The frmSource of the one window that may currently be unloaded; -1 none.
inline std::int16_t CityUnloadSource = -1;
} // namespace CitySetup

class frmCitySetup : public Common::SkinnedWindow {
    Q_OBJECT
public:
    explicit frmCitySetup(std::int16_t source = 0, QWidget *parent = nullptr);
    ~frmCitySetup() override;

    CitySetup::CityStore store;

    // Handlers with the window's own behaviour.
    void Form_Load();
    void Form_Paint() override;
    void Form_Resize();
    void imgClose_Click() override;
    void imgMinimize_Click() override;
    void cmdWrongTimes_Click();
    void txtArabicCity_GotFocus();
    void txtArabicCity_LostFocus();

    // Shows the store's values in the controls.
    void showStore();

    // Controls.
    QLabel *lTitle = nullptr;
    QLabel *LCountry = nullptr, *LZone = nullptr, *lblCalcRegion = nullptr;
    QLineEdit *txtCity = nullptr, *txtArabicCity = nullptr;
    QLineEdit *txtLODeg = nullptr, *txtLOMin = nullptr, *txtLOSec = nullptr;
    QLineEdit *txtLADeg = nullptr, *txtLAMin = nullptr, *txtLASec = nullptr;
    QLineEdit *txtRefDeg = nullptr, *txtRefMin = nullptr;
    QComboBox *cmbLongitude = nullptr, *cmbLatitude = nullptr, *cmbRef = nullptr;
    QCheckBox *chkRef = nullptr, *chkForceRef = nullptr, *chkOverride = nullptr, *chkSumEna = nullptr;
    QLineEdit *txtAltitude = nullptr, *txtGMT = nullptr, *txtWinGMT = nullptr, *txtAutoGMT = nullptr,
              *txtStandardGMT = nullptr;
    QRadioButton *opMeter = nullptr, *OpFeet = nullptr, *OpGMTAuto = nullptr, *OpGMTManual = nullptr;
    QRadioButton *opShafi = nullptr, *OpHanafi = nullptr;
    QPushButton *cmdCalcGMT = nullptr, *cmdGetGMT = nullptr, *cmdActualGMT = nullptr;
    QComboBox *cmbMethod = nullptr;
    QLineEdit *txtTwilightDeg1 = nullptr, *txtTwilightMin1 = nullptr, *txtTwilightDeg2 = nullptr,
              *txtTwilightMin2 = nullptr;
    QLineEdit *txtFajer = nullptr, *txtIsha = nullptr, *txtTimeDiff = nullptr;
    QLineEdit *txtSumDay1 = nullptr, *txtSUMMon1 = nullptr, *txtSUMDay2 = nullptr, *txtSUMMon2 = nullptr;
    QComboBox *cmbSumFrom = nullptr, *cmbSumTo = nullptr;
    QLineEdit *txtChars = nullptr;
    QPushButton *cmdFind = nullptr;
    QComboBox *cmbLoc = nullptr;
    QPushButton *cmdApply = nullptr, *cmdClear = nullptr, *cmdFix = nullptr, *cmdWrongTimes = nullptr;

protected:
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void changeEvent(QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void build();
    void bind();
    QPixmap buttonPicture(bool close, bool pressed) const;
    bool showing_ = false;
    bool edited_ = false; // the user changed something since the window showed its city
};
