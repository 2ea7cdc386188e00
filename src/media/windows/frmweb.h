#pragma once
// frmWeb: the shared page viewer (the one-time message, the hadith pages, the help pages), and
// frmMiracle: the scientific-miracle pages of the "Ijaz" content pack with their six indexes.
// Local pages show here; outside pages go to the desktop's browser.
#include "media/mediahost.h"
#include "media/windows/skin.h"

#include <array>
#include <functional>

class QGroupBox;
class QPushButton;
class QRadioButton;
class QTextBrowser;

class frmWeb : public Media::SkinnedWindow {
    Q_OBJECT
public:
    // Shows the window (one for the program) on address: a local file path or file: URL shows
    // here, read anew when it is the page already shown; a web address opens in the desktop's
    // browser. openOutside opens a web address there (the window keeps the one it was made with,
    // for the links of its pages).
    using OpenOutside = std::function<void(const QString &url)>;
    static frmWeb *Navigate(const OpenOutside &openOutside, const QString &address);
    static frmWeb *instance();
    explicit frmWeb(OpenOutside openOutside, QWidget *parent = nullptr);

    QTextBrowser *web = nullptr;
};

class frmMiracle : public QWidget {
    Q_OBJECT
public:
    static frmMiracle *Open(Media::MediaHost &host);
    static frmMiracle *instance();
    explicit frmMiracle(Media::MediaHost &host, QWidget *parent = nullptr);
    ~frmMiracle() override;

    // The six index pages, under the program folder.
    static const std::array<const char *, 6> &Pages();
    // The verse index, whose presence says the pack is installed.
    static QString IndexPage();

    QGroupBox *fraWeb = nullptr, *fraChoice = nullptr, *fraPicture = nullptr;
    QTextBrowser *webMiracle = nullptr;
    std::array<QRadioButton *, 6> opChoice{};
    QPushButton *cmdBack = nullptr, *cmdNext = nullptr;
    QLabel *Image1 = nullptr;

    void Form_Load();
    void opChoice_Click(int index);
    void cmdBack_Click();
    void cmdNext_Click();

private:
    Media::MediaHost &host_;
};
