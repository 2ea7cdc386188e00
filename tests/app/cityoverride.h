/*
 * Puts one object in the place of both installed city interfaces, passing calls on to the pair it
 * found there, except where a test has set a function to answer instead.
 */
#pragma once
// The program's own city seams with the box and the computer's zone taken over by a test: the
// rest goes on to what the program installed. Made after the wiring; put back when it ends.
#include "engine/citysetup/cityhost.h"

#include <QSqlDatabase>
#include <QString>

#include <cstdint>
#include <functional>

struct CityOverride final : CitySetup::CityHost, CitySetup::CityNetwork {
    // Looked up at each call, so a test may set or clear it at any time; while empty, the call
    // reaches the installed host.
    std::function<int(const QString &, int, int, int, const QString &)> mbox_;
    std::function<std::int32_t(QString &zoneName)> utcOffset_;

    // Both references are bound before the body installs this object; taken afterwards, they would
    // refer to it and each forwarded call would recurse.
    CityOverride() : host_(CitySetup::cityHost()), network_(CitySetup::cityNetwork())
    {
        // The cast picks the overload, since this object converts equally well to either base.
        CitySetup::install(static_cast<CitySetup::CityHost *>(this));
        CitySetup::install(static_cast<CitySetup::CityNetwork *>(this));
    }
    // Nested overrides must end in reverse order, because each reinstalls what it found.
    ~CityOverride() override
    {
        CitySetup::install(&host_);
        CitySetup::install(&network_);
    }
    CityOverride(const CityOverride &) = delete;
    CityOverride &operator=(const CityOverride &) = delete;

    bool isArabic() override { return host_.isArabic(); }
    QString sourceCountry(int source) override { return host_.sourceCountry(source); }
    QString sourceCity(int source) override { return host_.sourceCity(source); }
    bool sourceStandsIn(int source) override { return host_.sourceStandsIn(source); }
    void refreshSettingsCities(const QString &city) override { host_.refreshSettingsCities(city); }
    QSqlDatabase database() override { return host_.database(); }
    int mbox(const QString &prompt, int scheme, int buttons, int icon, const QString &title) override
    {
        return mbox_ ? mbox_(prompt, scheme, buttons, icon, title) : host_.mbox(prompt, scheme, buttons, icon, title);
    }
    std::int32_t utcOffset(QString &zoneName) override
    {
        return utcOffset_ ? utcOffset_(zoneName) : network_.utcOffset(zoneName);
    }
    bool isOnline() override { return network_.isOnline(); }
    QString citySearchServer() override { return network_.citySearchServer(); }

private:
    // Not owned: both must outlive this object.
    CitySetup::CityHost &host_;
    CitySetup::CityNetwork &network_;
};
