// Content CDs and the folders that content was copied to.
#include "settings/setupmodel.h"

#include "core/helpers/notinstalled.h"
#include "core/msgbox.h"
#include "platform/system/paths.h"
#include "platform/system/profilefile.h"
#include "settings/services.h"
#include "platform/system/savefile.h"

#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QUrl>

namespace Settings {

namespace {

// The probe is a file inside the folder; its presence is what proves that a root really holds this
// kind of content.
struct ContentKind {
    const char *folder;
    const char *probe;
    QString arabicWord;
    int cd;
};

// The index must be 0 to 2 and is the same one that picks the box in cmbCDs.
const ContentKind &kind(int index)
{
    static const ContentKind kinds[3] = {
        {"Lectures", "001-01-1.rm", QStringLiteral(" المحاضرات "), 2},
        {"Videos", "001-01-1.rm", QStringLiteral(" الافلام "), 1},
        {"Flash", "Yarb.exe", QStringLiteral(" الفلاشات "), 1},
    };
    return kinds[index];
}

// Takes off both kinds of slash, so "/media/disc//" becomes "/media/disc". The last character is
// kept, or the root "/" would turn into an empty text.
QString trimmedRoot(QString text)
{
    while (text.size() > 1 && (text.endsWith(u'\\') || text.endsWith(u'/')))
        text.chop(1);
    return text;
}

} // namespace

// Returns the function itself by reference, so the source of volumes can be replaced. Callers
// treat an empty function as no volumes.
std::function<QList<SetupModel::Volume>()> &SetupModel::volumeSource()
{
    static std::function<QList<Volume>()> source = [] {
        QList<Volume> found;
        for (const QStorageInfo &v : QStorageInfo::mountedVolumes()) {
            const QByteArray fs = v.fileSystemType().toLower();
            if (!v.isValid() || !v.isReady())
                continue;
            // Either sign is enough: a disc file system, or a device named like an optical drive.
            if (fs == "iso9660" || fs == "udf" || v.device().startsWith("/dev/sr"))
                found.append({v.rootPath(), v.name()});
        }
        return found;
    };
    return source;
}

// Refills every box and cdDrives_ from the same volumes; isBareDrive() relies on that list to tell
// a drive from a folder.
void SetupModel::ListCDDrives()
{
    for (ComboBox &c : cmbCDs)
        c.Clear();
    cdDrives_.clear();
    const QList<Volume> volumes = volumeSource() ? volumeSource()() : QList<Volume>();
    for (const Volume &v : volumes) {
        cdDrives_.append(v.root);
        for (ComboBox &c : cmbCDs)
            c.AddItem(v.root);
    }
    // Choosing an item runs Click, so this waits until all the boxes are filled. With no drive the
    // boxes stay without a choice.
    for (ComboBox &c : cmbCDs)
        if (c.ListCount() > 0)
            c.setListIndex(0);
}

bool SetupModel::isBareDrive(const QString &text) const { return !text.isEmpty() && cdDrives_.contains(text); }

// Looks only at roots listed in the first box, but reads the labels anew, so a disc changed since
// the listing is judged by its present label. A label such as "Qorvi_CD1" matches number "1",
// because it is put in capitals first. Returns an empty text when no disc fits.
QString SetupModel::FindCDPath(const QString &cdNo) const
{
    const QList<Volume> volumes = volumeSource() ? volumeSource()() : QList<Volume>();
    for (const QString &item : cmbCDs[0].items()) {
        // a drive without a disc has no label and is no content CD
        for (const Volume &v : volumes) {
            if (v.root != item)
                continue;
            const QString label = v.label.toUpper();
            if (label.contains(QLatin1String("CD")) && label.contains(QLatin1String("QORVI")) && label.contains(cdNo))
                return item;
        }
    }
    return QString();
}

void SetupModel::TrimCDPath(int index)
{
    ComboBox &c = cmbCDs[index];
    if (!c.Text().isEmpty())
        c.setText(trimmedRoot(c.Text()));
}

// Trimming comes first, or "/data/" and "/data" would be listed as two places.
void SetupModel::RememberCDPath(int index)
{
    TrimCDPath(index);
    ComboBox &c = cmbCDs[index];
    if (!c.items().contains(c.Text()))
        c.AddItem(c.Text());
}

void SetupModel::CDFolderChosen(int index, const QString &folder)
{
    if (folder.isEmpty())
        return;
    cmbCDs[index].setText(trimmedRoot(folder));
    RememberCDPath(index);
}

// Copies the folder itself, not just its contents: with src "/disc/Flash" and dest "/data", the
// file "/disc/Flash/a/b" arrives as "/data/Flash/a/b". src must not end in a slash, since its last
// name part becomes the target folder. The first failure ends the copy and leaves in place what
// was copied before it.
bool SetupModel::CopyFolder(const QString &src, const QString &dest)
{
    const QFileInfo from(src);
    if (!from.isDir())
        return false;
    const QString target = QDir(dest).filePath(from.fileName());
    if (!Platform::makeFolder(target))
        return false;
    // Hidden entries are copied too; symbolic links are left out.
    QDirIterator it(src, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    const QDir base(src);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo fi = it.fileInfo();
        const QString to = QDir(target).filePath(base.relativeFilePath(path));
        if (fi.isDir()) {
            if (!Platform::makeFolder(to))
                return false;
        } else {
            // the old copy stays until a whole new one replaces it
            if (!Platform::copyWhole(path, to))
                return false;
        }
    }
    return true;
}

// Asks, then tries the listed roots in order; the first with the probe file and a successful copy
// wins. From then on the box and the settings file name the copy in place of the disc. The path in
// the box is remembered even when no destination is given.
void SetupModel::CopyContent(int index, const QString &destinationAnswer)
{
    const ContentKind &k = kind(index);
    const QString folder = QString::fromLatin1(k.folder);
    RememberCDPath(index);
    if (destinationAnswer.isEmpty())
        return;
    const QString destination = trimmedRoot(destinationAnswer);
    const QString question = OpArabic.Value()
        ? destination + QStringLiteral("هل تريد نسخ ") + k.arabicWord + QStringLiteral(" الى ")
        : QStringLiteral("Do You Want To Copy ") + folder + QStringLiteral(" To ") + destination + QStringLiteral(" ?");
    // Any answer but 6 ends here with nothing copied.
    if (Common::ShowMsgBox(question, 4, QStringLiteral("Copy Lecture")) != 6)
        return;
    ComboBox &c = cmbCDs[index];
    // Only a drive root is searched for content to copy. A box that already names another folder
    // goes straight to the notice at the end.
    if (isBareDrive(c.Text())) {
        for (const QString &root : c.items()) {
            const QString source = Platform::Paths::caseBlind(root, folder);
            // The folder alone is not enough: for lectures, Lectures/001-01-1.rm must be there, or
            // the next root is tried.
            if (!QFileInfo(Platform::Paths::caseBlind(source, QString::fromLatin1(k.probe))).isFile())
                continue;
            const bool copied = systemServices().copyFolder(source, destination);
            if (!copied)
                continue; // the next root may serve
            // Only the lectures have catalogue files. They lie in the root of the disc, outside
            // the copied folder, so they are fetched separately and put beside it; an absent one
            // is passed over.
            if (index == 0) {
                for (const char *cat : {"LC_Index.dat", "FL_Index.dat"}) {
                    const QString from = Platform::Paths::caseBlind(root, QString::fromLatin1(cat));
                    if (!QFileInfo(from).isFile())
                        continue;
                    const QString to = QDir(destination).filePath(QString::fromLatin1(cat));
                    Platform::copyWhole(from, to);
                }
            }
            // Done only after a successful copy, so a failed attempt leaves the box on the drive.
            // For index 1 the saved key is "CDDrive 1".
            c.setText(destination);
            // a failed save is told by the settings file itself
            Platform::ProfileFile(iniPath()).write(QStringLiteral("Setup"), QStringLiteral("CDDrive %1").arg(index),
                                                   destination);
            return;
        }
    }
    // nothing copied: what was looked for, and that content already on this computer is only
    // pointed at
    static const Common::Missing notFound[3] = {Common::Missing::LecturesToCopy, Common::Missing::VideosToCopy,
                                                Common::Missing::FlashToCopy};
    // Reached when the box held no drive, no root had the probe file, or every copy failed. The
    // notices stand in the order of kind().
    MBox(Common::NotInstalledText(notFound[index], OpArabic.Value()), 7, 1, 9, QStringLiteral("Rovuzu"));
}

void SetupModel::cmbSupport_Click()
{
    // Choosing an item from code runs Click as well, so this flag keeps the filling of the list
    // from opening a folder.
    if (FillingSupport)
        return;
    static const char *folders[] = {"Extra Books", "RealPlayer", "Support", "Arabic Fonts", "ScreenSaver"};
    const int pos = cmbSupport.ListIndex();
    // The list position picks the folder name, so the items of cmbSupport must keep the order of
    // folders.
    if (pos < 0 || pos > 4)
        return;
    // the folder opens only where a disc in a drive holds it; otherwise the notice says so
    const QString root = FindCDPath(QStringLiteral("1"));
    const QString path =
        root.isEmpty() ? QString() : Platform::Paths::caseBlind(root, QString::fromLatin1(folders[pos]));
    if (path.isEmpty() || !QFileInfo(path).isDir()) {
        MBox(Common::NotInstalledText(Common::Missing::DiscFolder, OpArabic.Value()), 7, 1, 9,
             QStringLiteral("Rovuzu"));
        return;
    }
    systemServices().openFolder(path);
}

} // namespace Settings
