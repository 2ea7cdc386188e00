/*
 * Turns comma-separated station lines into two lists whose entries point into one shared address
 * table, then edits, merges and writes those lists. Load fills them; Select or New sets the mode
 * and boxes that Update reads, so one of them comes before Update, and Merge drives the same three
 * methods for the published lines it accepts. Entries find their address by index, so a slot is
 * appended or blanked but not removed until the next Load rebuilds the table.
 */
#include "media/stations.h"

#include "platform/numbers/numbers.h"
#include "platform/system/codepage.h"
#include "platform/system/savefile.h"

#include <QFile>
#include <QStringDecoder>
#include <QUrl>

namespace Media {

bool IsStreamUrl(const QString &url)
{
    // Strict parsing refuses a malformed address instead of repairing it. The host test drops a
    // plain path such as /music/a.mp3, which parses as a valid relative URL without a host.
    const QUrl u(url.trimmed(), QUrl::StrictMode);
    if (!u.isValid() || u.host().isEmpty())
        return false;
    const QString scheme = u.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("rtsp")
        || scheme == QLatin1String("mms");
}

bool IsRealMedia(const QString &url)
{
    return url.endsWith(QLatin1String(".rm"), Qt::CaseInsensitive)
        || url.endsWith(QLatin1String(".ram"), Qt::CaseInsensitive);
}

QString DecodeListText(const QByteArray &bytes)
{
    // Stateless makes a sequence cut off at the end of the bytes count as an error. The text has
    // to be decoded before hasError is asked, as it reports on the decoding done so far.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    return utf8.hasError() ? Platform::fromAnsi(bytes) : text;
}

QString StationList::urlOf(bool tv, int index) const
{
    const QList<StationEntry> &l = list(tv);
    if (index < 0 || index >= l.size())
        return {};
    return URLs.value(l[index].slot);
}

void StationList::Load(const QString &path)
{
    URLs.clear();
    lstRadio.clear();
    lstTV.clear();
    radioIndex = tvIndex = -1;
    QFile f(path);
    if (f.open(QIODevice::ReadOnly)) {
        const QStringList lines = DecodeListText(f.readAll()).split(QLatin1Char('\n'));
        for (QString line : lines) {
            if (line.endsWith(QLatin1Char('\r')))
                line.chop(1);
            const QStringList fields = line.split(QLatin1Char(','));
            if (fields.size() < 3)
                continue;
            URLs << fields[0];
            // the kind as a number: 0, or no number at all, is radio
            const bool tv = Common::Val(fields[1]) != 0;
            list(tv).append({fields[2], int(URLs.size() - 1)});
        }
    }
    // With both kinds present the second call wins, leaving the TV list as the one being edited.
    // With no stations at all, the mode and boxes keep their earlier contents.
    if (!lstRadio.isEmpty())
        Select(false, 0);
    if (!lstTV.isEmpty())
        Select(true, 0);
}

QByteArray StationList::FileBytes() const
{
    QString text;
    // Walking the lists rather than URLs keeps the blanked slots of deleted stations out of the
    // file.
    for (const StationEntry &e : lstRadio)
        text += URLs.value(e.slot) + QStringLiteral(",0,") + e.name + QStringLiteral("\r\n");
    for (const StationEntry &e : lstTV)
        text += URLs.value(e.slot) + QStringLiteral(",1,") + e.name + QStringLiteral("\r\n");
    return Platform::toAnsi(text);
}

bool StationList::Save(const QString &path, QString *error) const
{
    return Platform::saveWhole(path, FileBytes(), error);
}

void StationList::Select(bool tv, int index)
{
    // The kind and mode change even for an index out of range; the selection and boxes then stay
    // as they were.
    opTV = tv;
    EditMode = tv ? 2 : 1;
    if (index < 0 || index >= list(tv).size())
        return;
    selection(tv) = index;
    txtName = list(tv)[index].name;
    txtURL = urlOf(tv, index);
}

void StationList::New()
{
    txtName.clear();
    txtURL.clear();
    EditMode = 0;
}

StationList::Change StationList::Update(bool ask, const std::function<bool(const QString &)> &confirm)
{
    txtName = txtName.trimmed().toUpper();
    txtURL = txtURL.trimmed();
    if (txtName.isEmpty() || txtURL.isEmpty())
        return Change::Nothing;
    QList<StationEntry> &l = list(opTV);
    int target = -1;
    if (EditMode == 0) {
        // A new station whose upper-cased name is already listed updates that entry, so the name
        // is not doubled.
        for (int i = 0; i < l.size() && target < 0; ++i)
            if (l[i].name == txtName)
                target = i;
    } else {
        const int sel = selection(opTV);
        if (sel >= 0 && sel < l.size()) {
            target = sel;
            if (ask && confirm && !confirm(l[sel].name))
                return Change::Declined;
        }
    }
    if (target < 0) {
        URLs << txtURL;
        l.append({txtName, int(URLs.size() - 1)});
        return Change::Added;
    }
    l[target].name = txtName;
    URLs[l[target].slot] = txtURL;
    return Change::Changed;
}

bool StationList::Delete()
{
    QList<StationEntry> &l = list(opTV);
    int &sel = selection(opTV);
    if (sel < 0 || sel >= l.size())
        return false;
    // The slot is blanked, not removed: taking slot 2 out would make the entry holding slot 3 read
    // its neighbour's address.
    URLs[l[sel].slot].clear();
    l.removeAt(sel);
    sel = l.isEmpty() ? -1 : 0;
    if (sel == 0)
        Select(opTV, 0);
    return true;
}

int StationList::Merge(const QString &published, QStringList *rejected)
{
    int changed = 0;
    // lines end in CR LF; a list saved with bare line feeds is read the same way
    for (QString line : published.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QStringList fields = line.split(QLatin1Char(','));
        if (fields.size() < 3)
            continue;
        if (!IsStreamUrl(fields[0])) {
            if (rejected)
                *rejected << fields[0];
            continue;
        }
        // here the kind is compared as text: only "0" is radio
        const bool tv = fields[1] != QLatin1String("0");
        // New leaves the kind alone, so it is set here for Update to work on the right list.
        opTV = tv;
        int exact = -1;
        for (int i = 0; i < list(tv).size() && exact < 0; ++i)
            if (list(tv)[i].name == fields[2])
                exact = i;
        // An exact match is selected so that Update changes it even if its stored name has
        // lower-case letters; otherwise Update looks again for the upper-cased name before adding.
        if (exact >= 0)
            Select(tv, exact);
        else
            New();
        txtName = fields[2];
        txtURL = fields[0];
        const Change c = Update(false, {});
        if (c == Change::Added || c == Change::Changed)
            ++changed;
    }
    return changed;
}

} // namespace Media
