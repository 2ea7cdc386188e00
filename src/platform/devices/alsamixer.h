#pragma once
// The mixer of the sound card through the ALSA simple mixer. Device 0 is the "default" control
// (the desktop's sound server when there is one), devices 1.. the further cards. The Windows
// lines map to the simple elements "Master", "Line", "Mic", "Synth", "CD", "PCM" and "Aux";
// a volume shows the range 0-65535 whatever the card's own steps are, as the Windows mixer did,
// and a mute control is the inverse of the element's playback switch.
#include "platform/devices/mixer.h"

#include <map>

namespace Platform {

class AlsaMixerSystem final : public MixerModule::MixerSystem {
public:
    AlsaMixerSystem();
    ~AlsaMixerSystem() override;

    int deviceCount() override;
    quint32 open(int device) override;
    qint32 close(quint32 handle) override;
    bool lineControl(quint32 handle, quint32 componentType, quint32 controlType, MIXERCONTROL &out) override;
    bool setValue(quint32 handle, const MIXERCONTROL &control, quint32 value) override;
    bool getValue(quint32 handle, const MIXERCONTROL &control, quint32 &value) override;

private:
    struct Open;
    std::map<quint32, Open *> open_;
    quint32 next_ = 1;
};

} // namespace Platform
