#pragma once
// frmAutoSetup: the automatic setup window. The user types one day's six times of the local
// mosque and presses the fit button; five numbered guide buttons tell what must be right first.
// Designed in Arabic; the captions hold the Arabic texts and the tags the English ones.
#include "engine/citysetup/autosetup.h"

#include <QPointer>
#include "core/windows/skinnedwindow.h"

#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmAutoSetup : public Common::SkinnedWindow {
    Q_OBJECT
public:
    static constexpr int WidthTwips = 7500;
    static constexpr int HeightTwips = 4500;

    // The one window, made on first use and shown (Common::ShowForm).
    static frmAutoSetup *Open(CitySetup::AutoSetupHost &host);
    static frmAutoSetup *instance();

    explicit frmAutoSetup(CitySetup::AutoSetupHost &host, QWidget *parent = nullptr);
    ~frmAutoSetup() override;

    // ---- controls ----------------------------------------------------------------------------
    QLabel *Image4 = nullptr;
    QGroupBox *Frame2 = nullptr;
    QLabel *Label1 = nullptr;
    // by the shown-times index: 0 Fajer, 1 Zuhr, 2 Asr, 3 Maghrib, 4 Isha, 5 Sunrise
    std::array<QLineEdit *, 6> T{};
    std::array<QLabel *, 6> names{};
    QPushButton *cmdAutoAsetup = nullptr;
    std::array<QPushButton *, 5> cmdSetup{};
    std::array<QLabel *, 5> steps{}; // close pressed / up, minimise pressed / up

    // ---- events ------------------------------------------------------------------------------
    void cmdAutoAsetup_Click();
    void T_LostFocus(int index);
    void cmdSetup_Click(int index);

    // What the last fit did.
    CitySetup::AutoFitResult lastFit;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void build();

    CitySetup::AutoSetupHost &host_;
};
