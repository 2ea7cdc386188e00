#pragma once
// What a window says when the content it shows is not installed, or when a download cannot be
// checked: what is missing, and the folder where what the user adds goes, in the interface
// language.
// One wording for every window, so that none of them points at a disc or a site that does not
// serve it.
#include <QString>

namespace Common {

enum class Missing {
    Stories,        // the stories table of the stories database
    Books,          // the books database
    Miracle,        // the miracle pages (the folder Ijaz)
    Stations,       // the radio and TV station list
    Lectures,       // the lecture recordings
    Videos,         // the videos and presentations
    Azkar,          // the azkar recordings (the folder Azkar)
    Supplications,  // the supplication recordings (the Doaa pack)
    Recitations,    // the Quran's verse recordings (HolyQuran.db)
    QuranPages,     // the Quran's page pictures (QuranPic.db)
    Dictionary,     // the built-in dictionaries (Stories.db)
    Help,           // the program's help pages
    LecturesToCopy, // the settings' copy of the lectures: no disc in a drive holds them
    VideosToCopy,   // the same for the videos
    FlashToCopy,    // the same for the flash presentations
    DiscFolder,     // a folder of the first content disc (books, support programs, fonts)
};

// The whole notice: what is missing, and the program folder where it goes.
QString NotInstalledText(Missing what, bool arabic);
// The first sentence alone, for a caption or a status line.
QString NotInstalledShort(Missing what, bool arabic);
// The same notice as a page for the program's page viewers (a centred, right-to-left paragraph
// in Arabic).
QString NotInstalledPage(Missing what, bool arabic);
// The notice for the content of a pack ("Ijaz", "Athkar", "Doaa"; another name is named as it is).
QString NotInstalledPackText(const QString &pack, bool arabic);

// The download key: without the makers' public key nothing fetched can be checked, so nothing is
// fetched. Said before any request is sent.
QString NoDownloadKeyText(bool arabic);
// Its first sentence, for a window's message line.
QString NoDownloadKeyShort(bool arabic);

} // namespace Common
