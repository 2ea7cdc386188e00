#pragma once
// frmGIS: the two-location window. Two places side by side, each with its country, city,
// dialling code, local clock and date; between them the area codes of one of the two
// countries, the distance and the bearing with its compass. The main window's Qibla command
// opens it with the current city and Makkah. Designed in Arabic (the second place's column on
// the right); the English layout is its mirror image.
#include "engine/citysetup/twoplaces.h"

#include <QPointer>
#include "core/windows/skinnedwindow.h"
#include <QWidget>

#include <array>
#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class frmCitySetup;
namespace Platform {
class HubTimer;
}

// What the window needs from the program above it: the analogue clock of the main window drawn
// inside a host, and the settings' choice of calendar. The program hands it to the window's
// opening; it outlives the window.
class TwoPlacesHost {
public:
    virtual ~TwoPlacesHost() = default;
    // An analogue clock showing `time`, drawn inside `host` (made on first use, gone with it).
    virtual void showClock(QWidget *host, const QTime &time) = 0;
    // Dates in the Gregorian calendar (else the Hijri one).
    virtual bool gregorianDates() = 0;
};

// The compass: axes, the needle and the marker at its end, drawn in twips of its 3135 x 2775 box.
class CompassBox : public QWidget {
    Q_OBJECT
public:
    explicit CompassBox(QWidget *parent = nullptr);
    const CitySetup::TwoPlaces *model = nullptr;

protected:
    void paintEvent(QPaintEvent *e) override;
};

class frmGIS : public Common::SkinnedWindow {
    Q_OBJECT
public:
    static constexpr int WidthTwips = 9375;
    static constexpr int HeightTwips = 5610;

    // The window (made on first use, with the host), shown with the first place's country and
    // city and Makkah as the second.
    static frmGIS *Open(TwoPlacesHost &host, const QString &country, const QString &city);
    static frmGIS *instance();

    explicit frmGIS(TwoPlacesHost &host, QWidget *parent = nullptr);
    ~frmGIS() override;

    // ---- controls --------------------------------------------------------------------------
    QLabel *Image4 = nullptr;
    std::array<QPushButton *, 2> cmdEdit{};
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr;
    std::array<QRadioButton *, 2> OpC{};
    std::array<QComboBox *, 2> cmbCountry{}, cmbCity{};
    QPlainTextEdit *LCities = nullptr;
    QGroupBox *Frame1 = nullptr;
    QLabel *LDistance = nullptr, *LAngle = nullptr;
    std::array<QLabel *, 2> cCode{}, Date{};
    std::array<QWidget *, 2> pic{};
    CompassBox *Angle = nullptr;
    Platform::HubTimer *Timer1 = nullptr;

    // The two places' city windows (sources 2 and 3), hidden until their "City Setup" button.
    std::array<frmCitySetup *, 2> CitySetup{};
    std::unique_ptr<CitySetup::TwoPlaces> model;

    // ---- events ------------------------------------------------------------------------------
    void Form_Activate();
    void Timer1_Timer();
    void cmdEdit_Click(int n);
    // The texts in the interface language.
    void Form_Paint() override;
    // Shows what the model holds.
    void showModel();

protected:
    bool event(QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    TwoPlacesHost &host_;
    void build();
    bool showing_ = false;
};
