#pragma once
// The stories reader's logic: the stories database (tables stories and Parts), the page number
// and picture file names of a part, and the pages it writes as story.htm in the program folder,
// 8-bit text in the Arabic code page as the part page declares.
#include <QByteArray>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace Media {

struct StoryRow {
    int id = 0;
    QString name, author, description;
    QByteArray picture, background; // the OLE-object fields as stored
};
struct PartRow {
    int storyId = 0, partId = 0;
    QString title;
    QVariant body; // null when the part has no text
    QByteArray picture;
};

class StoriesDb {
public:
    explicit StoriesDb(QSqlDatabase db) : db_(db) {}
    bool isOpen() const;
    // Every story with a name, in the table's order.
    QList<StoryRow> stories() const;
    bool story(int id, StoryRow &out) const;
    // The parts with a title of a story, in the table's order.
    QList<PartRow> parts(int storyId) const;
    bool part(int storyId, int partId, PartRow &out) const;

private:
    QSqlDatabase db_;
};

// (story's list position + 1) x 1000 + part's list position, both from 0.
int PageNumber(int storyIndex, int partIndex);
// folder/stem + page + the stored file name's last four characters ("sHead1000.BMP" comes out as
// "sHead1000.BMP"; "pic.jpeg" as "sPart1000jpeg").
QString PictureFile(const QString &folder, const QString &stem, int page, const QString &storedName);
// Every picture file a page left in the folder (sHead*, sPart*, sBG*).
QStringList LeftPictures(const QString &folder);
void DeleteLeftPictures(const QString &folder);

// The pages, lines ended by CR LF.
QString EmptyStoryPage();
// A picture path that is empty is absent from the page.
QString PartPage(const QString &title, const QVariant &body, const QString &head, const QString &background,
                 const QString &part);
// The part page as the program's page viewer draws it: a picture floated beside right-to-left
// text opens the text's section ahead of its paragraph, as the viewer drops the first line of a right-to-left
// paragraph that holds a floated picture. The file keeps the page as written.
QString ForViewer(const QString &page);
// story.htm in the Arabic code page, replaced whole; false when it could not be written.
bool WritePage(const QString &path, const QString &page, QString *error = nullptr);

// The encyclopedia entry of the story list: its part entries (text, value -1 or -2) and the
// addresses they open, from the settings "EncyclopediaArabic", "EncyclopediaEnglish",
// "EncyclopediaHome" and "TranslatePage" of section "Settings".
struct EncyclopediaEntry {
    QString text;
    int value;
};
QString EncyclopediaName(bool arabic);
QList<EncyclopediaEntry> EncyclopediaParts(bool arabic);
QString EncyclopediaDescription(bool arabic);
QString EncyclopediaHome();
// The address a part entry of the encyclopedia opens.
QString EncyclopediaAddress(const QString &text, int value);

} // namespace Media
