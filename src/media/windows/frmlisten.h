#pragma once
// frmListen: the lecture browser. Pick a lecturer, a lecture and a part; a part that ends moves
// on to the next, and after the last the computer may be powered off (when the user says so).
// frmCDs: the chooser the main window shows when the lecture content is not found.
#include "media/lectures.h"
#include "media/mediahost.h"
#include "media/windows/skin.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QListWidget;
class QSlider;

namespace Media {
class StreamPlayer;
}

class frmListen : public Media::SkinnedWindow {
    Q_OBJECT
public:
    static frmListen *Open(Media::MediaHost &host, Media::PowerSwitch &power, bool show = true);
    static frmListen *instance();
    frmListen(Media::MediaHost &host, Media::PowerSwitch &power, QWidget *parent = nullptr);
    ~frmListen() override;

    Media::Catalogue catalogue;
    QString location; // the lecture location (content folder 0)
    QString stem;     // "NNN-LL-" of the chosen lecture

    QListWidget *Lecturers = nullptr, *Lectures = nullptr;
    std::array<QRadioButton *, 5> Parts{};
    QCheckBox *ChkShutdown = nullptr;
    QWidget *RealAudio1 = nullptr; // the player's strip
    QPushButton *cmdPlay = nullptr, *cmdStop = nullptr;
    QSlider *sldPosition = nullptr;
    QLabel *lblSource = nullptr;
    QLabel *lblNoLectures = nullptr; // in place of the lectures' list while it lists nothing
    Media::StreamPlayer *player = nullptr;

    void Form_Load();
    // Shows the catalogue's lecturers and selects the first.
    void ShowCatalogue();
    // The lectures' list, or in its place what is missing and where it goes.
    void ShowEmpty();
    void Lecturers_Click();
    void Lectures_Click();
    void Lectures_DblClick();
    void Parts_Click(int index);
    void RealAudio1_ClipPosition(qint64 position, qint64 length);
    void RealAudio1_PlayState(bool stopped);
    // The chosen part, 1-5 (0 none).
    int chosenPart() const;
    int enabledParts() const;

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    Media::MediaHost &host_;
    Media::PowerSwitch &power_;
};

class frmCDs : public QDialog {
    Q_OBJECT
public:
    frmCDs(Media::MediaHost &host, Media::PowerSwitch &power, QWidget *parent = nullptr);
    QLabel *Picture = nullptr, *Label1 = nullptr;
    QRadioButton *opCD3 = nullptr, *opCD2 = nullptr;
    QPushButton *cmdGO = nullptr, *cmdCancle = nullptr;
    Media::Catalogue cd3;

    void cmdGO_Click();
    void cmdCancle_Click();

private:
    Media::MediaHost &host_;
    Media::PowerSwitch &power_;
};
