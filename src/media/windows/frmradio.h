#pragma once
// frmRadio: the radio and TV stations. Pick a station to open its stream, double-click to play
// it, edit the list, merge the mirror site's list, or hand a stream to the outside player.
#include "media/mediahost.h"
#include "media/stations.h"
#include "media/windows/skin.h"

#include <QPointer>

class QComboBox;
class QGroupBox;
class QListWidget;
class QPushButton;
class QVideoWidget;

namespace Platform {
class HubTimer;
}

namespace Media {
class StreamPlayer;
}

class frmRadio : public Media::SkinnedWindow {
    Q_OBJECT
public:
    static frmRadio *Open(Media::MediaHost &host, Media::Downloader &downloader);
    static frmRadio *instance();
    frmRadio(Media::MediaHost &host, Media::Downloader &downloader, QWidget *parent = nullptr);
    ~frmRadio() override;

    Media::StationList stations;
    QString file; // RadioTV.txt in the program folder

    QGroupBox *Frame1 = nullptr;
    QListWidget *lstRadio = nullptr, *lstTV = nullptr;
    QLineEdit *txtName = nullptr, *txtURL = nullptr;
    QRadioButton *opRadio = nullptr, *opTV = nullptr;
    QPushButton *cmdNew = nullptr, *cmdUpdate = nullptr, *cmdDelete = nullptr, *cmdDownload = nullptr;
    QComboBox *CmbStations = nullptr;
    QWidget *WMP = nullptr; // the player: its picture and its own play and stop
    QVideoWidget *video = nullptr;
    QPushButton *cmdPlay = nullptr, *cmdStop = nullptr;
    QLabel *lblState = nullptr;
    QLabel *lblNotInstalled = nullptr; // shown in place of the lists when there is no station
    QLabel *Image1 = nullptr;          // hands the stream to the outside player
    QLabel *imgWindow = nullptr;       // shows or hides the station panel
    Platform::HubTimer *Timer1 = nullptr;
    Media::StreamPlayer *player = nullptr;
    bool IgnoreComboClick = false;

    void Form_Load();
    void LoadStations();
    bool SaveStations();
    void SelectStation(bool tv);
    void PlayStation(bool tv);
    void lstClick(bool tv);
    void lstDblClick(bool tv);
    void opClick(bool tv);
    void CmbStations_Click();
    void cmdNew_Click();
    void cmdUpdate_Click();
    void cmdDelete_Click();
    void cmdDownload_Click();
    void imgWindow_Click();
    void Image1_Click();
    void Timer1_Timer();
    bool panelShown() const;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void showLists();
    void showBoxes();
    void openStream(const QString &url, bool start);
    void placePlayer(bool full);
    Media::MediaHost &host_;
    Media::Downloader &downloader_;
};
