/*
 * Answers the mixer calls from a map of controls in memory. A caller opens a device first, because
 * lookups, reads and writes compare their handle with that of the latest open. lineControl then
 * hands out the identifiers by which setValue and getValue find a control again. The identifier
 * list only grows, so identifiers outlive a close and a new open.
 */
#include "platform/devices/fakemixer.h"

namespace Platform {

using namespace MixerModule;

std::unique_ptr<FakeMixerSystem> FakeMixerSystem::standard()
{
    auto f = std::make_unique<FakeMixerSystem>();
    for (quint32 type : {MIXERLINE_COMPONENTTYPE_DST_SPEAKERS, MIXERLINE_COMPONENTTYPE_SRC_LINE,
                         MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE, MIXERLINE_COMPONENTTYPE_SRC_SYNTHESIZER,
                         MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC, MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT,
                         MIXERLINE_COMPONENTTYPE_SRC_AUXILIARY}) {
        f->at(type, MIXERCONTROL_CONTROLTYPE_VOLUME) = Control{0, 65535, 32750};
        f->at(type, MIXERCONTROL_CONTROLTYPE_MUTE) = Control{0, 1, 0};
    }
    return f;
}

quint32 FakeMixerSystem::open(int device)
{
    if (failOpen || device < 0 || device >= devices)
        return 0;
    // Successful opens alone are counted, and the count makes the handle: the first is 0x101, the
    // second 0x102. A second open makes the first handle stale.
    ++opens;
    handle_ = 0x100u + static_cast<quint32>(opens);
    return handle_;
}

qint32 FakeMixerSystem::close(quint32 handle)
{
    if (!handle || handle != handle_)
        return 5;
    handle_ = 0;
    return 0;
}

bool FakeMixerSystem::lineControl(quint32 handle, quint32 componentType, quint32 controlType, MIXERCONTROL &out)
{
    if (!handle || handle != handle_)
        return false;
    auto it = controls.find({componentType, controlType});
    if (it == controls.end())
        return false;
    // Each successful lookup adds an identifier, even for a control already found; both
    // identifiers then lead to the same key.
    ids_.push_back(it->first);
    MIXERCONTROL c;
    c.dwControlID = static_cast<quint32>(ids_.size());
    c.dwControlType = controlType;
    c.lMinimum = it->second.min;
    c.lMaximum = it->second.max;
    out = c;
    return true;
}

bool FakeMixerSystem::setValue(quint32 handle, const MIXERCONTROL &control, quint32 value)
{
    // Identifier 0, which a default MIXERCONTROL carries, is refused because identifiers start at
    // 1. The value is stored without a check against the control's range.
    if (rejectSet || !handle || handle != handle_ || control.dwControlID == 0 || control.dwControlID > ids_.size())
        return false;
    const Key k = ids_[control.dwControlID - 1];
    controls[k].value = value;
    sets.push_back({k, value});
    return true;
}

bool FakeMixerSystem::getValue(quint32 handle, const MIXERCONTROL &control, quint32 &value)
{
    if (!handle || handle != handle_ || control.dwControlID == 0 || control.dwControlID > ids_.size())
        return false;
    value = controls[ids_[control.dwControlID - 1]].value;
    return true;
}

} // namespace Platform
