#pragma once
// frmVideo: the media chooser (flash and miracle presentations, videos by category); frmWait:
// the Space picture; frmUniverse: the slideshow of the universe at ten scales.
#include "media/mediahost.h"
#include "media/videos.h"
#include "media/windows/skin.h"

class QLabel;
class QListWidget;

namespace Platform {
class HubTimer;
}

class frmVideo : public Media::SkinnedWindow {
    Q_OBJECT
public:
    static frmVideo *Open(Media::MediaHost &host);
    static frmVideo *instance();
    explicit frmVideo(Media::MediaHost &host, QWidget *parent = nullptr);

    Media::VideoCatalogue catalogue;
    QString mediaPath; // the chosen item's file

    QPushButton *cmdSpace = nullptr, *cmdPlayVideo = nullptr, *cmdUniverse = nullptr;
    QListWidget *lstTitles = nullptr, *lstMedias = nullptr;
    // in place of an empty list: what is missing and where it goes; under a list of titles whose
    // videos are missing: that they are missing
    QLabel *lblNotInstalled = nullptr;

    // Reads the catalogue and the content anew: what was added since the last opening shows.
    void Form_Load();
    void lstTitles_Click();
    void ShowNote();
    void lstMedias_Click();
    void cmdPlayVideo_Click();
    // The chosen item is there and can play here.
    bool playable() const;
    void cmdSpace_Click();
    void cmdUniverse_Click();
    Media::MediaFolders folders() const;

private:
    bool videosThere_ = false; // a video of the catalogue is there to show
    Media::MediaHost &host_;
};

class frmWait : public QWidget {
    Q_OBJECT
public:
    static frmWait *Open();
    explicit frmWait(QWidget *parent = nullptr);
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *lblWait = nullptr;
    Platform::HubTimer *Timer1 = nullptr;
    void Timer1_Timer();

protected:
    void paintEvent(QPaintEvent *e) override;
};

// The picture of a slideshow position (1-10), drawn for the size.
QImage UniverseImage(int position, const QSize &size);

class frmUniverse : public QWidget {
    Q_OBJECT
public:
    static frmUniverse *Open(Media::MediaHost &host);
    explicit frmUniverse(Media::MediaHost &host, QWidget *parent = nullptr);
    Media::UniverseShow show;
    QLabel *imgPicture = nullptr, *lblTop = nullptr, *lblBottom = nullptr, *lblDesc = nullptr;
    QPushButton *cmdPrev = nullptr, *cmdAuto = nullptr, *cmdNext = nullptr;
    Platform::HubTimer *Timer1 = nullptr;

    void Form_Load();
    void Timer1_Timer();
    void cmdNext_Click();
    void cmdPrev_Click();
    void cmdAuto_Click();
    void ShowPicture();

private:
    Media::MediaHost &host_;
};
