#pragma once
// The Quran reader: the scanned page with the current verse marked, or the verse's text, or the
// recitation-rules pages, over one area; beside it the tafsir box; above it the start and end
// pickers and the hizb list; below it the page keys, the display options, the recitation options
// and the image buttons that run the hidden recite, pause, search and prayer buttons. Designed in
// Arabic; every captioned control keeps its English caption in its tag. The window shows
// Quran::ReaderModel and hands its events there.
#include "quran/reader.h"
#include "quran/readertextcheck.h"
#include "quran/windows/textcheckpanel.h"

#include <QImage>
#include "core/windows/skinnedwindow.h"
#include <QWidget>

#include <array>

namespace Common {
struct ProgramState;
}

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTextBrowser;
class QTextEdit;

class frmHolyQuran : public Common::SkinnedWindow, public Quran::ReaderView {
    Q_OBJECT
public:
    static constexpr int WidthTwips = 12000;
    static constexpr int HeightTwips = 8955;

    // Loads the window when it is not loaded and shows it.
    static frmHolyQuran *Open(Quran::ReaderHost &host, const Common::ProgramState &state);
    static frmHolyQuran *instance();

    explicit frmHolyQuran(Quran::ReaderHost &host, QWidget *parent = nullptr);
    ~frmHolyQuran() override;

    Quran::ReaderModel &model() { return model_; }

    // ReaderView
    void showModel() override;
    void unload() override;

    // ---- controls --------------------------------------------------------------------------------
    QComboBox *QSoras1 = nullptr, *qAia1 = nullptr, *QSoras2 = nullptr, *qAia2 = nullptr;
    QComboBox *cmbParts = nullptr, *cmbBook = nullptr, *CmbTimes = nullptr;
    QLabel *lblParts = nullptr, *lblBook = nullptr, *lblTimes = nullptr;
    QFrame *qPic = nullptr;
    QLabel *img = nullptr, *imgTitle = nullptr, *curSora = nullptr;
    QTextEdit *qText = nullptr, *OText = nullptr;
    QTextBrowser *Web = nullptr;
    std::array<QRadioButton *, Quran::RuleCount> AhkamOP{}; // the rules pages, shown with the rules view
    // the maintainers' text check, below the visible area (none without the Quran-text database)
    TextCheckPanel *checkPanel = nullptr;
    std::array<QRadioButton *, 3> opDisplay{};
    QCheckBox *chkBismila = nullptr, *chkRepeat = nullptr, *chkGroupRepeat = nullptr, *chkBackground = nullptr;
    QScrollBar *vTimes = nullptr, *HScrollSora = nullptr, *HScrollAya = nullptr, *qPages = nullptr, *VScroll = nullptr;
    QLineEdit *txtPageNo = nullptr;
    QLabel *Label4 = nullptr, *Label5 = nullptr, *Label6 = nullptr, *LSoraNo = nullptr, *LSoraCount = nullptr;
    QPushButton *cmdRead = nullptr, *cmdPause = nullptr, *cmdDoaa = nullptr, *cmdSearch = nullptr,
                *cmdOthmani = nullptr, *cmdRules = nullptr;
    QLabel *imgPlay = nullptr, *imgPause = nullptr, *imgStop = nullptr;
    std::array<QLabel *, 2> imgSearch{}, imgDoaa{};

    // ---- events ----------------------------------------------------------------------------------
    void imgPlay_Click();
    void imgStop_Click();
    void imgClose_Click() override;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void changeEvent(QEvent *e) override;

private:
    void build();
    void DimMediaButtons();
    template <typename F>
    void run(F &&step);

    Quran::ReaderModel model_;
    Quran::ReaderHost &host_;
    Quran::ReaderCheckSide checkSide_{model_, host_}; // what the text check uses of the reader
    QString shownRules_;                              // the rules page the browser shows
    QString shownMissing_;                            // or the word that no rules page is installed
    int shownRule_ = -1;
    bool showing_ = false;
    QPixmap play_[2], pause_[2], stop_[2]; // normal and lit
};
