#pragma once
// What the online services read of the program around them: the settings window's proxy and
// interface language. The program implements it (src/app) and hands it to the services that
// read it.
#include <QString>

namespace Online {

// A proxy as the settings window holds it (frmSetup.txtIP, frmSetup.txtPort). It is used only
// when both the host and the port are given.
struct Proxy {
    QString host;
    QString port;
    bool isSet() const { return !host.trimmed().isEmpty() && !port.trimmed().isEmpty(); }
};

class OnlineHost {
public:
    virtual ~OnlineHost() = default;
    // The live proxy of the settings window, read afresh for every request.
    virtual Proxy proxy() = 0;
    // frmSetup.OpArabic: the interface speaks Arabic.
    virtual bool OpArabic() = 0;
};

} // namespace Online
