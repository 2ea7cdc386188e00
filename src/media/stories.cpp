/*
 * Reads stories and their parts from an SQL database, builds the HTML page that shows a part, and
 * supplies the labels and addresses of the encyclopedia entry. A list query brings only ids and
 * names or titles; the texts and pictures come from a second query for the chosen row. PartPage
 * takes the body as a variant, since null and text lead to different layouts, and ForViewer
 * rearranges a finished page by finding lines exactly as PartPage wrote them. The page functions
 * hold no state and work on their arguments alone.
 */
#include "media/stories.h"

#include "platform/system/codepage.h"
#include "platform/system/savefile.h"
#include "platform/system/userstore.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlQuery>

namespace Media {

bool StoriesDb::isOpen() const { return db_.isValid() && db_.isOpen(); }

QList<StoryRow> StoriesDb::stories() const
{
    // A closed database or a failed query gives the same empty list as a table without rows. Only
    // id and name are filled in; the other fields wait for story().
    QList<StoryRow> out;
    if (!isOpen())
        return out;
    QSqlQuery q(db_);
    if (!q.exec(QStringLiteral("SELECT StoryId, StoryName FROM stories")))
        return out;
    while (q.next())
        if (!q.value(1).isNull())
            out.append({q.value(0).toInt(), q.value(1).toString(), {}, {}, {}, {}});
    return out;
}

bool StoriesDb::story(int id, StoryRow &out) const
{
    if (!isOpen())
        return false;
    QSqlQuery q(db_);
    q.prepare(QStringLiteral(
        "SELECT StoryId, StoryName, AutherName, Description, Picture, BGPicture FROM stories WHERE StoryId = ?"));
    q.addBindValue(id);
    if (!q.exec() || !q.next())
        return false;
    // The values follow the member order of StoryRow, so the SELECT columns, these indexes and the
    // struct have to change together. Until this point out is untouched, so a failed call leaves
    // the caller's row as it was.
    out = {q.value(0).toInt(),    q.value(1).toString(),    q.value(2).toString(),
           q.value(3).toString(), q.value(4).toByteArray(), q.value(5).toByteArray()};
    return true;
}

QList<PartRow> StoriesDb::parts(int storyId) const
{
    QList<PartRow> out;
    if (!isOpen())
        return out;
    QSqlQuery q(db_);
    q.prepare(QStringLiteral("SELECT PartID, Title FROM Parts WHERE StoryID = ?"));
    q.addBindValue(storyId);
    if (!q.exec())
        return out;
    // The body in these rows is null because it was not queried, which says nothing about whether
    // the part has text; part() tells that.
    while (q.next())
        if (!q.value(1).isNull())
            out.append({storyId, q.value(0).toInt(), q.value(1).toString(), {}, {}});
    return out;
}

bool StoriesDb::part(int storyId, int partId, PartRow &out) const
{
    if (!isOpen())
        return false;
    QSqlQuery q(db_);
    q.prepare(QStringLiteral("SELECT Title, Body, Picture FROM Parts WHERE StoryID = ? AND PartID = ?"));
    q.addBindValue(storyId);
    q.addBindValue(partId);
    if (!q.exec() || !q.next())
        return false;
    // The body stays a QVariant, as converting it to a string here would make a null body look
    // like an empty text and change the layout PartPage picks.
    out = {storyId, partId, q.value(0).toString(), q.value(1), q.value(2).toByteArray()};
    return true;
}

// Story index 2 and part index 4 give 3004. Numbers stay unique while a story has at most 1000
// parts: part index 1000 of story 0 would give 2000, the number of story 1's first part.
int PageNumber(int storyIndex, int partIndex) { return (storyIndex + 1) * 1000 + partIndex; }

QString PictureFile(const QString &folder, const QString &stem, int page, const QString &storedName)
{
    // only the name's last four characters come from the stored picture: no folder of its own
    QString tail = storedName.right(4);
    // Separators become underscores so the result stays one file name inside the folder: "x/ab"
    // ends up as "x_ab". A stored name shorter than four characters is used whole.
    tail.replace(QLatin1Char('/'), QLatin1Char('_'));
    tail.replace(QLatin1Char('\\'), QLatin1Char('_'));
    return QDir(folder).filePath(stem + QString::number(page) + tail);
}

QStringList LeftPictures(const QString &folder)
{
    QStringList out;
    const QDir dir(folder);
    for (const QString &name :
         dir.entryList({QStringLiteral("sHead*"), QStringLiteral("sPart*"), QStringLiteral("sBG*")}, QDir::Files))
        out << dir.filePath(name);
    return out;
}

void DeleteLeftPictures(const QString &folder)
{
    // The result of the removal is ignored, so a file that cannot be deleted stays and is listed
    // again next time.
    for (const QString &f : LeftPictures(folder))
        QFile::remove(f);
}

namespace {
QString lines(const QStringList &l) { return l.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"); }
const QString DQ = QStringLiteral("\"");
} // namespace

QString EmptyStoryPage()
{
    return lines({QStringLiteral("<html><Body bgcolor=#FEF4EB>"),
                  QStringLiteral("<center> <font color=green size=4> لا يوجد قصص مسجلة تحت هذا البند </font></center>"),
                  QStringLiteral("</body></html>")});
}

QString PartPage(const QString &title, const QVariant &body, const QString &head, const QString &background,
                 const QString &part)
{
    QStringList l;
    l << QStringLiteral("<html>")
      << QStringLiteral("<Head><META http-equiv=Content-Type content=text/html; charset=windows-1256>")
      << QStringLiteral("<META http-equiv=") + DQ + QStringLiteral("Pragma") + DQ + QStringLiteral(" Content=") + DQ
            + QStringLiteral("no-cache") + DQ + QStringLiteral(">")
      << QStringLiteral("<META HTTP-EQUIV=") + DQ + QStringLiteral("CACHE-CONTROL") + DQ + QStringLiteral(" CONTENT=")
            + DQ + QStringLiteral("NO-CACHE") + DQ + QStringLiteral("></Head>")
      << QStringLiteral("<Body bgcolor=#FEF4EB");
    // The body tag opened on the line before is closed here, with or without the background
    // attribute, so exactly one of these two forms has to follow it.
    l << (background.isEmpty() ? QStringLiteral(">")
                               : QStringLiteral(" background=") + DQ + background + DQ + QStringLiteral(">"));
    if (!head.isEmpty())
        l << QStringLiteral("<center><img src=") + DQ + head + DQ + QStringLiteral("></center>");
    l << QStringLiteral("<center> <font color=Blue size=6>") + title + QStringLiteral("</font></center>")
      << QStringLiteral("<div class=Section1 dir=RTL>")
      << QStringLiteral("<p class=MsoNormal dir=RTL style='text-align:justify;text-justify:right;text-kashida:0%;"
                        "direction:rtl;unicode-bidi:embed'>")
      << QStringLiteral("<span lang=AR-SA style='font-size:22.0pt;font-family:") + DQ
            + QStringLiteral("Traditional Arabic") + DQ + QStringLiteral(";color:black'>");
    // Beside text the picture floats at width 200 and has to precede the text that flows round it;
    // without text it is centred at its own size. An empty but non-null body counts as text.
    if (!part.isEmpty()) {
        if (body.isNull())
            l << QStringLiteral("<center><img align=center src=") + DQ + part + DQ + QStringLiteral("></center>");
        else
            l << QStringLiteral("<img align=left width=200 src=") + DQ + part + DQ + QStringLiteral(">");
    }
    // Turning CR LF into a break tag also keeps the whole body on one line of the page, so
    // ForViewer, which splits at CR LF, sees it as a single entry.
    if (!body.isNull())
        l << body.toString().replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    l << QStringLiteral("</span></p></Div></body></html>");
    return lines(l);
}

QString ForViewer(const QString &page)
{
    QStringList lines = page.split(QStringLiteral("\r\n"));
    // The search by expression matches whole lines, hence the trailing ".*". A centred picture
    // does not match, so a page without text comes back unchanged, as does one without a part
    // picture.
    const qsizetype picture = lines.indexOf(QRegularExpression(QStringLiteral("^<img align=left width=200 src=.*")));
    const qsizetype section = lines.indexOf(QStringLiteral("<div class=Section1 dir=RTL>"));
    if (picture < 0 || section < 0 || section > picture)
        return page;
    // The picture lies after the section line, so taking it out first leaves the section index
    // valid. Without a head picture the section is entry 7 and the picture entry 10; it moves to
    // 8, ahead of the paragraph and span.
    const QString img = lines.takeAt(picture);
    lines.insert(section + 1, img);
    return lines.join(QStringLiteral("\r\n"));
}

bool WritePage(const QString &path, const QString &page, QString *error)
{
    return Platform::saveWhole(path, Platform::toAnsi(page), error);
}

namespace {
QString setting(const char *key, const char *fallback)
{
    return Platform::GetSetting(Platform::AppName, QStringLiteral("Settings"), QString::fromLatin1(key),
                                QString::fromLatin1(fallback));
}
} // namespace

QString EncyclopediaName(bool arabic) { return arabic ? QStringLiteral("موسوعة") : QStringLiteral("Encyclopedia"); }

QList<EncyclopediaEntry> EncyclopediaParts(bool arabic)
{
    // The two encyclopedias share the value -1, so EncyclopediaAddress tells them apart by these
    // very texts; a changed Arabic-language label has to change there too.
    if (arabic)
        return {{QStringLiteral("عربي"), -1}, {QStringLiteral("انجليزي"), -1}, {QStringLiteral("ترجمة"), -2}};
    return {{QStringLiteral("Arabic"), -1}, {QStringLiteral("English"), -1}, {QStringLiteral("Translate"), -2}};
}

QString EncyclopediaDescription(bool arabic)
{
    return arabic ? QStringLiteral("بحاجة الى الاتصال بشبكة الانترنت")
                  : QStringLiteral("Online connection to internet is required");
}

QString EncyclopediaHome() { return setting("EncyclopediaHome", "https://www.wikipedia.org/"); }

QString EncyclopediaAddress(const QString &text, int value)
{
    // The value is tested first, so the translation entry needs no label comparison. Any other
    // text that is not an Arabic-encyclopedia label falls through to the English address.
    if (value == -2)
        return setting("TranslatePage", "https://translate.google.com/?sl=ar&tl=en");
    if (text == QLatin1String("عربي") || text == QLatin1String("Arabic"))
        return setting("EncyclopediaArabic", "https://ar.wikipedia.org/");
    return setting("EncyclopediaEnglish", "https://en.wikipedia.org/");
}

} // namespace Media
