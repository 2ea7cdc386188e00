// The media lists that come from a CD or the web: the lecture indexes (LC_Index.DAT and
// FL_Index.DAT), RadioTV.txt with its web update, and Videos.txt.
#include "fuzzhome.h"
#include "media/lectures.h"
#include "media/stations.h"
#include "media/videos.h"

#include <algorithm>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::start();
    const QString home = Fuzz::home().filePath("home");
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    // the same bytes as both index files
    Fuzz::put("LC_Index.DAT", data, size);
    Fuzz::put("FL_Index.DAT", data, size);
    Media::Catalogue c;
    if (Media::ReadIndexFiles(home, c))
        for (int lecturer = 0; lecturer < std::min<qsizetype>(c.Lecturers.size(), 4); ++lecturer)
            for (const Media::LectureItem &item : Media::LecturesOf(c, lecturer))
                Media::Stem(item.value, lecturer);

    Fuzz::put("RadioTV.txt", data, size);
    Media::StationList stations;
    stations.Load(home + "/RadioTV.txt");
    stations.Merge(Media::DecodeListText(bytes));
    for (bool tv : {false, true})
        for (int i = -1; i <= 2; ++i) {
            stations.Select(tv, i);
            stations.urlOf(tv, i);
        }
    stations.FileBytes();

    const Media::VideoCatalogue v = Media::ParseVideoCatalogue(Media::DecodeListText(bytes));
    for (int category = -1; category < 8; ++category)
        Media::ItemsOf(v, category);
    return 0;
}
