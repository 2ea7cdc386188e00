#pragma once
// frmSetup: the settings window. It shows and edits the settings model it is given (the live one in
// the program); it is loaded hidden at start-up and closing it only hides it.
#include "settings/setupmodel.h"
#include "settings/services.h"

#include "core/windows/skinnedwindow.h"
#include "platform/windows/selectfonts.h"

#include <QLabel>
#include <QWidget>

#include <array>

class QCheckBox;
class QLayout;
class QStackedWidget;

namespace Settings {
// The contact link: underlined while the pointer is on it, red while pressed, dragged out as
// its target text.
class ContactLink : public QLabel {
    Q_OBJECT
public:
    explicit ContactLink(SetupModel &model, QWidget *parent = nullptr);
    void SetLinkState(bool hover, bool pressed, bool dragging);
    bool LinkHover = false, LinkPressed = false, LinkDragging = false;

protected:
    void enterEvent(QEnterEvent *) override;
    void leaveEvent(QEvent *) override;
    void mousePressEvent(QMouseEvent *) override;
    void mouseMoveEvent(QMouseEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;

private:
    SetupModel &model_;
    QPoint down_;
};
} // namespace Settings

class frmSetup : public Common::SkinnedWindow, public Settings::SetupView {
    Q_OBJECT
public:
    explicit frmSetup(Settings::SetupModel &model, QWidget *parent = nullptr);
    ~frmSetup() override;
    // The window of the live settings once it is loaded (null before).
    static frmSetup *instance();
    Settings::SetupModel &model() { return m_; }

    // The load sequence; the window stays hidden.
    void Form_Load();
    // Applies a language change made while hidden or shown; others call it after they changed
    // the language.
    void Form_Paint() override;
    void imgClose_Click() override;
    void imgMinimize_Click() override;
    void cmdFont_Click(int index);
    // The font buttons' dialog (a test gives it a chooser of its own).
    SelectFonts::FontDialog fontDialog;
    void HideSetup() { setVisible(false); }
    void hideWindow() override { HideSetup(); }
    // The language the window is shown in ("Arabic" / "English").
    QString language() const;

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void changeEvent(QEvent *e) override;

private:
    void build();
    QLayout *buildTitleBar();
    QLayout *buildPlaceRow();
    QLayout *buildOptionRow();
    QLayout *buildQuranRow();
    QLayout *buildApplyRow();
    QWidget *buildInternetPage();
    QWidget *buildOptionsPage();
    QWidget *buildSoundPage();
    QWidget *buildDatabasePage();
    QLayout *buildTabs();
    void switchLanguage(const QString &language);
    void Form_Unload();
    Settings::SetupModel &m_;
    QStackedWidget *pages_ = nullptr;
    bool painting_ = false;
    // a language chosen on this window under the pointer: the window keeps its layout until
    // Apply (or its next showing), so that the press that follows lands where the user aims
    bool languageHeld_ = false;
};
