#pragma once
// frmAutoSetup: the automatic setup window. The user types one day's six times of the local
// mosque and presses the fit button; five numbered guide buttons tell what must be right first.
// Designed in Arabic; the captions hold the Arabic texts and the tags the English ones.
#include "engine/citysetup/autosetup.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmAutoSetup : public QWidget {
    Q_OBJECT
public:
    static constexpr int WidthTwips = 7500;
    static constexpr int HeightTwips = 4500;

    // The one window, made on first use and shown (Common::ShowForm).
    static frmAutoSetup *Open();
    static frmAutoSetup *instance();

    explicit frmAutoSetup(QWidget *parent = nullptr);
    ~frmAutoSetup() override;

    // ---- controls ----------------------------------------------------------------------------
    QLabel *fCaption = nullptr;
    QLabel *Image4 = nullptr;
    QLabel *imgMinimize = nullptr, *imgClose = nullptr;
    QGroupBox *Frame2 = nullptr;
    QLabel *Label1 = nullptr;
    // by the shown-times index: 0 Fajer, 1 Zuhr, 2 Asr, 3 Maghrib, 4 Isha, 5 Sunrise
    std::array<QLineEdit *, 6> T{};
    std::array<QLabel *, 6> names{};
    QPushButton *cmdAutoAsetup = nullptr;
    std::array<QPushButton *, 5> cmdSetup{};
    std::array<QLabel *, 5> steps{};
    QImage Image5, Image8, Image6, Image9; // close pressed / up, minimise pressed / up

    // ---- events ------------------------------------------------------------------------------
    void cmdAutoAsetup_Click();
    void T_LostFocus(int index);
    void cmdSetup_Click(int index);
    void Form_Paint();
    void imgClose_Click();
    void imgMinimize_Click();

    // What the last fit did.
    CitySetup::AutoFitResult lastFit;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void build();
};
