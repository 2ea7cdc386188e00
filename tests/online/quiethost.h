#pragma once
// The online seams for tests of the logic: no proxy, English, and the download call without its
// window.
#include "core/programstate.h"
#include "online/download.h"
#include "online/onlinehost.h"

namespace OnlineTest {

struct QuietHost final : Online::OnlineHost, Online::DownloadCall {
    Online::Proxy proxy() override { return {}; }
    bool OpArabic() override { return arabic; }
    Online::DownloadResult HttpDownload(const QString &URL, const QString &Fname, qint64 maxBytes) override
    {
        ++downloads;
        return Online::QuietDownload(URL, Fname, {}, state, {2000, 100, maxBytes});
    }
    Common::ProgramState state;
    bool arabic = false;
    int downloads = 0;
};

} // namespace OnlineTest
