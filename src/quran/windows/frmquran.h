#pragma once
// The Quran search window: the user types a text, picks one of six ways of matching it and the
// whole Quran or one sura, and opens a found verse as a scanned page in the reader, as the sura
// in Othmani characters in the desktop's document viewer, or as the sura's page in the browser.
// A hidden key opens the maintainer's panel below the window's normal height. Designed in
// Arabic; every captioned control keeps its English caption in its tag.
#include "quran/searchmodel.h"

#include <QPointer>
#include "core/windows/skinnedwindow.h"
#include <QWidget>

#include <array>
#include <memory>

namespace Common {
struct ProgramState;
}

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPrinter;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTextEdit;

class frmQuran : public Common::SkinnedWindow, public Quran::VerseReviewer {
    Q_OBJECT
public:
    static constexpr int WidthTwips = 9750;
    static constexpr int HeightTwips = 5775;
    static constexpr int PanelHeightTwips = 9870;

    // Loads the window when it is not loaded and shows it.
    static frmQuran *Open(Quran::QuranText &quran, Quran::SearchHost &host, const Common::ProgramState &state);
    static frmQuran *instance();

    frmQuran(Quran::QuranText &quran, Quran::SearchHost &host, QWidget *parent = nullptr);
    ~frmQuran() override;

    Quran::SearchModel &model() { return model_; }

    // ---- controls --------------------------------------------------------------------------------
    QLineEdit *QText = nullptr;
    QComboBox *cmbSearch = nullptr;
    QComboBox *QSoras = nullptr;
    QComboBox *qAia = nullptr;
    QScrollBar *VScroll = nullptr;
    QCheckBox *chkRange = nullptr, *chkFile = nullptr, *chkAlign = nullptr;
    std::array<QRadioButton *, 3> opDisplay{};
    QLabel *lblSearch = nullptr;
    QPushButton *cmdSearchQuran = nullptr, *cmdPrint = nullptr, *cmdPlay = nullptr, *cmdViewQuran = nullptr;
    QListWidget *QList = nullptr;
    QLineEdit *txtVerses = nullptr, *txtTimes = nullptr;
    QLabel *lblVerses = nullptr, *lblTimes = nullptr;
    QLabel *Label1 = nullptr;
    // the maintainer's panel
    QTextEdit *txtAia = nullptr;
    std::array<QPushButton *, 9> cmdShakl{};
    QLabel *LFixed = nullptr, *QCount = nullptr;
    QPushButton *cmdAia = nullptr, *cmdRead = nullptr, *cmdCancel = nullptr, *cmdUpdate = nullptr, *cmdDel = nullptr;
    QPushButton *cmdFontM = nullptr, *cmdFontP = nullptr, *cmdExtractFixes = nullptr, *cmdCompare = nullptr,
                *cmdQuran = nullptr, *cmdWord = nullptr;
    QLineEdit *txtFromSora = nullptr, *txtWord = nullptr;

    // ---- events ----------------------------------------------------------------------------------
    void cmdSearchQuran_Click();
    // Prints on the printer given, or on the system's default printer.
    void cmdPrint_Click(QPrinter *printer = nullptr);
    void QList_Click();
    void QList_DblClick();
    void Label1_Click();
    void cmdShakl_Click(int index);
    // Shows the model's state.
    void showModel();
    // The maintainer's scans: each verse to review goes to the correction window.
    void cmdCompare_Click();
    void cmdWord_Click();
    bool review(const Quran::ReviewRequest &request) override;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void build();
    void buildPanel();
    void Form_Load();
    void setPanel(bool open);

    Quran::SearchModel model_;
    Quran::QuranText &quran_;
    Quran::SearchHost &host_;
    bool showing_ = false;
    bool scanning_ = false, closeAfterScan_ = false;
    QPointer<QWidget> balloon_;
};
