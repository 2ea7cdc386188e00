#pragma once
// frmStories: the illustrated stories. Pick a story, then one of its parts; the part is written
// as story.htm (with its pictures beside it, removed once the page has been shown) and shown.
// The last entry, the encyclopedia, lists online pages that a click opens in the desktop's browser.
// Without stories the page says they are not installed.
#include "media/mediahost.h"
#include "media/stories.h"

#include <QWidget>

class QGroupBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QTextBrowser;

class frmStories : public QWidget {
    Q_OBJECT
public:
    static frmStories *Open(Media::MediaHost &host, QSqlDatabase stories);
    static frmStories *instance();
    frmStories(Media::MediaHost &host, QSqlDatabase stories, QWidget *parent = nullptr);
    ~frmStories() override;

    Media::StoriesDb db;
    QString HeadPicture, BackPicture, PartPicture;
    QString page; // story.htm in the program folder

    QLineEdit *txtDescription = nullptr, *txtAuther = nullptr;
    QListWidget *lstStories = nullptr, *lstParts = nullptr;
    QTextBrowser *webStory = nullptr;

    void Form_Load();
    void lstStories_Click();
    void lstParts_Click();
    // The notice that no stories are installed, in the page.
    void ShowNotInstalled();
    // An encyclopedia part the user clicked or activated: its page in the browser.
    void OpenEncyclopediaPart(QListWidgetItem *chosen);
    // Shows a page written to disk, then removes the pictures it used.
    void ShowPage(const QString &path);
    void webStory_DocumentComplete();
    QString SavePicture(const QByteArray &field, const QString &stem, int pageNumber);

private:
    bool openingPart_ = false;
    QGroupBox *framed(const QString &name, const QString &arabic, const QString &english, QWidget *inside);
    Media::MediaHost &host_;
};
