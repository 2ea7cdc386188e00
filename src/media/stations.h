#pragma once
// The station list of the radio window: radio and TV stations with their stream addresses, kept
// in RadioTV.txt in the program folder, edited by the user and merged with the list the mirror
// site publishes.
//
// RadioTV.txt: one station a line, "URL,kind,name" (kind "0" radio, "1" TV), radio stations
// first; 8-bit text in the Arabic code page (a UTF-8 file is read as well). The file is replaced
// whole, so a failed save leaves the old list.
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace Media {

struct StationEntry {
    QString name;
    int slot = -1; // index of its address in URLs
};

// The address schemes a stream may have; anything else (a local file, a program, an option for
// the outside player) is not played, handed over or taken from a downloaded list.
bool IsStreamUrl(const QString &url);
// An address the outside RealMedia player is offered for: ends in ".rm" or ".ram", any case.
bool IsRealMedia(const QString &url);

class StationList {
public:
    QStringList URLs; // slots; a deleted station's slot stays empty
    QList<StationEntry> lstRadio, lstTV;
    int EditMode = 1;                  // 0 new station, 1 radio list, 2 TV list
    bool opTV = false;                 // the kind being edited: TV, else radio
    int radioIndex = -1, tvIndex = -1; // the lists' selections
    QString txtName, txtURL;           // the edit boxes

    QList<StationEntry> &list(bool tv) { return tv ? lstTV : lstRadio; }
    const QList<StationEntry> &list(bool tv) const { return tv ? lstTV : lstRadio; }
    int &selection(bool tv) { return tv ? tvIndex : radioIndex; }
    // The address of an entry of a list ("" for none).
    QString urlOf(bool tv, int index) const;

    // Reads the file: every line with at least three fields is a station. A missing or
    // unreadable file gives empty lists. Selects the first radio station, then the first TV one.
    void Load(const QString &path);
    QByteArray FileBytes() const;
    // Replaces the file atomically; false (with the reason) when it could not be written.
    bool Save(const QString &path, QString *error = nullptr) const;

    // A click on an entry: that kind's option, the selection, the edit mode and the boxes.
    void Select(bool tv, int index);
    // New Station: empty boxes, new-station mode.
    void New();

    enum class Change { Nothing, Declined, Added, Changed };
    // Update Data with the boxes on the chosen kind's list. ask: the user confirms changing a
    // selected station (the web update asks nothing); confirm gets the entry's current name.
    Change Update(bool ask, const std::function<bool(const QString &current)> &confirm);
    // Delete Station on the chosen kind's list; false when nothing was selected.
    bool Delete();

    // The web update: merges the published list into this one (the site's addresses win, local
    // stations stay, nothing is deleted). Lines without three fields, and lines whose address is
    // not a stream address, change nothing; rejected collects the latter. The number of
    // stations added or changed.
    int Merge(const QString &published, QStringList *rejected = nullptr);
};

// Published or stored text in the encoding it came in: UTF-8 when it is valid UTF-8, else the
// Arabic code page.
QString DecodeListText(const QByteArray &bytes);

} // namespace Media
