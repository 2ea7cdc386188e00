#pragma once
// The maintainer's correction window for one verse: its search text above, its vowelled text
// below (locked until "Unlock"), and the commands that record the correction, rewrite the search
// text, or apply the built-in corrections. A plain fixed-size window with English captions; its
// messages follow the interface language. The search window's scans hand it one verse at a time
// and wait until it is closed.
#include "quran/corrections.h"
#include "quran/searchmodel.h"

#include <QWidget>

class QLineEdit;
class QPushButton;
class QTextEdit;

class frmFix : public QWidget {
    Q_OBJECT
public:
    static constexpr int WidthTwips = 9780;
    static constexpr int HeightTwips = 8190;

    frmFix(Quran::QuranText &quran, DataBase::Connection *holyQuran, QWidget *parent = nullptr);
    ~frmFix() override;

    // FixWindowOpen: a correction window is loaded.
    static bool FixWindowOpen();
    static frmFix *instance();

    // Fills the window with a verse as the scans do (txtQuran locked, light yellow when it shows
    // a recorded correction), shows it and returns once it was closed. False when stop() was
    // asked while it waited.
    static bool Review(Quran::QuranText &quran, DataBase::Connection *holyQuran, const Quran::ReviewRequest &request);
    // Ends a waiting review: the window closes and Review returns false.
    static void stop();

    Quran::FixModel &model() { return model_; }

    QTextEdit *txtSearch = nullptr, *txtQuran = nullptr;
    QLineEdit *txtSora = nullptr, *txtAia = nullptr;
    QPushButton *cmdFix = nullptr, *cmdFixDB = nullptr, *cmdFixAll = nullptr, *cmdUnlock = nullptr,
                *cmdOriginal = nullptr, *cmdFontM = nullptr, *cmdFontP = nullptr;

    void cmdFix_Click();
    void cmdFixDB_Click();
    void cmdFixAll_Click();
    void showModel();

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    void takeBoxes();
    void said(bool ok, const QString &why);
    Quran::FixModel model_;
    // the answer of the review waiting for this window (null: none waits)
    bool *stopped_ = nullptr;
};
