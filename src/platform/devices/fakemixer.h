#pragma once
// A mixer in memory for tests: the controls a test gives it, with their ranges and values, and
// a record of every value set.
#include "platform/devices/mixer.h"

#include <map>
#include <utility>
#include <vector>

namespace Platform {

class FakeMixerSystem final : public MixerModule::MixerSystem {
public:
    struct Control {
        qint32 min = 0;
        qint32 max = 65535;
        quint32 value = 0;
    };
    using Key = std::pair<quint32, quint32>; // component type, control type

    // The seven lines with a 0-65535 volume and a 0-1 mute each.
    static std::unique_ptr<FakeMixerSystem> standard();

    int devices = 1;
    bool failOpen = false;
    bool rejectSet = false;
    std::map<Key, Control> controls;
    std::vector<std::pair<Key, quint32>> sets; // every accepted set, in order
    int opens = 0;

    Control &at(quint32 componentType, quint32 controlType) { return controls[{componentType, controlType}]; }

    int deviceCount() override { return devices; }
    quint32 open(int device) override;
    qint32 close(quint32 handle) override;
    bool lineControl(quint32 handle, quint32 componentType, quint32 controlType, MIXERCONTROL &out) override;
    bool setValue(quint32 handle, const MIXERCONTROL &control, quint32 value) override;
    bool getValue(quint32 handle, const MIXERCONTROL &control, quint32 &value) override;

private:
    std::vector<Key> ids_; // control identifiers are 1-based positions here
    quint32 handle_ = 0;
};

} // namespace Platform
