/*
 * Offers ALSA simple mixer elements through handles and control identifiers in the Windows manner.
 * open attaches a mixer and returns a handle, lineControl looks up an element by name and records
 * it under an identifier, and setValue and getValue reach the element through both numbers. An
 * identifier therefore has a meaning only together with the handle it came from. The map open_
 * owns the mixers until close or the destructor releases them.
 */
#include "platform/devices/alsamixer.h"

#include <alsa/asoundlib.h>

#include <QByteArray>
#include <QStringList>

#include <cmath>
#include <vector>

namespace Platform {

namespace {

constexpr quint32 kVolumeRange = 65535;

// A component type without a counterpart gives null, which lineControl turns into false.
const char *elementName(quint32 componentType)
{
    switch (componentType) {
    case MixerModule::MIXERLINE_COMPONENTTYPE_DST_SPEAKERS:
        return "Master";
    case MixerModule::MIXERLINE_COMPONENTTYPE_SRC_LINE:
        return "Line";
    case MixerModule::MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE:
        return "Mic";
    case MixerModule::MIXERLINE_COMPONENTTYPE_SRC_SYNTHESIZER:
        return "Synth";
    case MixerModule::MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC:
        return "CD";
    case MixerModule::MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT:
        return "PCM";
    case MixerModule::MIXERLINE_COMPONENTTYPE_SRC_AUXILIARY:
        return "Aux";
    default:
        return nullptr;
    }
}

// Card numbers can have gaps, so they are collected in a list: cards 0 and 2 give {0, 2}.
// snd_card_next sets the number to -1 after the last card, which ends the loop.
std::vector<int> cards()
{
    std::vector<int> out;
    int card = -1;
    while (snd_card_next(&card) == 0 && card >= 0)
        out.push_back(card);
    return out;
}

// Returns a mixer with its elements loaded, or null. ALSA needs this order: open, attach, register
// the simple elements, load. A failure after opening closes the mixer again; on success the caller
// has to close it.
snd_mixer_t *attach(const QByteArray &name)
{
    snd_mixer_t *m = nullptr;
    if (snd_mixer_open(&m, 0) < 0)
        return nullptr;
    if (snd_mixer_attach(m, name.constData()) < 0 || snd_mixer_selem_register(m, nullptr, nullptr) < 0
        || snd_mixer_load(m) < 0) {
        snd_mixer_close(m);
        return nullptr;
    }
    return m;
}

// Reading takes one channel for the whole element, so a different level on the right channel goes
// unnoticed. setValue writes all channels alike.
snd_mixer_selem_channel_id_t firstChannel(snd_mixer_elem_t *e)
{
    return snd_mixer_selem_is_playback_mono(e) ? SND_MIXER_SCHN_MONO : SND_MIXER_SCHN_FRONT_LEFT;
}

// ALSA reports a machine without a card on stderr on every look; the answers say enough.
void quiet(const char *, int, const char *, int, const char *, ...) {}

} // namespace

struct AlsaMixerSystem::Open {
    snd_mixer_t *mixer = nullptr;
    // control identifiers are 1-based positions in this list
    struct Ctl {
        // Belongs to the mixer and is valid only until that mixer is closed.
        snd_mixer_elem_t *elem;
        bool mute;
    };
    std::vector<Ctl> controls;
};

// The handler applies to the whole process, so ALSA messages caused by other parts of the program
// are silenced too.
AlsaMixerSystem::AlsaMixerSystem() { snd_lib_error_set_handler(quiet); }

AlsaMixerSystem::~AlsaMixerSystem()
{
    for (auto &[h, o] : open_) {
        snd_mixer_close(o->mixer);
        delete o;
    }
}

int AlsaMixerSystem::deviceCount()
{
    const int n = static_cast<int>(cards().size());
    if (n > 0)
        return n;
    // no card of its own, but a sound server may still offer its mixer
    if (snd_mixer_t *m = attach("default")) {
        snd_mixer_close(m);
        return 1;
    }
    return 0;
}

// Returns 0 on failure, which is why handles start at 1. The device number is a position in the
// card list, not a card number: with cards 0 and 2, device 1 opens "hw:2" and device 2 fails.
// Device 0 opens "default" without looking at the list.
quint32 AlsaMixerSystem::open(int device)
{
    QByteArray name = "default";
    if (device > 0) {
        const std::vector<int> list = cards();
        if (device >= static_cast<int>(list.size()))
            return 0;
        name = "hw:" + QByteArray::number(list[static_cast<size_t>(device)]);
    }
    snd_mixer_t *m = attach(name);
    if (!m)
        return 0;
    auto *o = new Open;
    o->mixer = m;
    const quint32 h = next_++;
    open_[h] = o;
    return h;
}

qint32 AlsaMixerSystem::close(quint32 handle)
{
    auto it = open_.find(handle);
    if (it == open_.end())
        return 5; // an invalid handle, as the system answers it
    snd_mixer_close(it->second->mixer);
    delete it->second;
    open_.erase(it);
    return 0;
}

bool AlsaMixerSystem::lineControl(quint32 handle, quint32 componentType, quint32 controlType, MIXERCONTROL &out)
{
    auto it = open_.find(handle);
    const char *name = elementName(componentType);
    if (it == open_.end() || !name)
        return false;
    Open &o = *it->second;
    snd_mixer_selem_id_t *sid = nullptr;
    // This memory is on the stack and ends with the function, so sid must not be kept.
    snd_mixer_selem_id_alloca(&sid);
    snd_mixer_selem_id_set_index(sid, 0);
    snd_mixer_selem_id_set_name(sid, name);
    snd_mixer_elem_t *e = snd_mixer_find_selem(o.mixer, sid);
    if (!e)
        return false;
    MIXERCONTROL c;
    c.dwControlType = controlType;
    c.szShortName = QString::fromLatin1(name);
    if (controlType == MixerModule::MIXERCONTROL_CONTROLTYPE_VOLUME) {
        if (!snd_mixer_selem_has_playback_volume(e))
            return false;
        c.szName = c.szShortName + QStringLiteral(" Volume");
        c.lMinimum = 0;
        c.lMaximum = static_cast<qint32>(kVolumeRange);
        // Counts both ends: 0 to 65535 makes 65536 steps.
        c.cSteps = kVolumeRange + 1;
        o.controls.push_back({e, false});
    } else if (controlType == MixerModule::MIXERCONTROL_CONTROLTYPE_MUTE) {
        if (!snd_mixer_selem_has_playback_switch(e))
            return false;
        c.szName = c.szShortName + QStringLiteral(" Mute");
        c.lMinimum = 0;
        c.lMaximum = 1;
        c.cSteps = 2;
        o.controls.push_back({e, true});
    } else {
        return false;
    }
    // Taken after the entry was added, so the size is its 1-based position; the other methods
    // subtract 1 again.
    c.dwControlID = static_cast<quint32>(o.controls.size());
    out = c;
    return true;
}

bool AlsaMixerSystem::setValue(quint32 handle, const MIXERCONTROL &control, quint32 value)
{
    auto it = open_.find(handle);
    if (it == open_.end() || control.dwControlID == 0 || control.dwControlID > it->second->controls.size())
        return false;
    const Open::Ctl &c = it->second->controls[control.dwControlID - 1];
    if (c.mute)
        return snd_mixer_selem_set_playback_switch_all(c.elem, value ? 0 : 1) == 0;
    long lo = 0, hi = 0;
    if (snd_mixer_selem_get_playback_volume_range(c.elem, &lo, &hi) < 0 || hi <= lo)
        return false;
    const double v = std::min<quint32>(value, kVolumeRange);
    // On a card with the range 0 to 100, the value 1000 gives 1.53 and is rounded to step 2.
    const long raw = lo + std::lround(v * static_cast<double>(hi - lo) / kVolumeRange);
    return snd_mixer_selem_set_playback_volume_all(c.elem, raw) == 0;
}

bool AlsaMixerSystem::getValue(quint32 handle, const MIXERCONTROL &control, quint32 &value)
{
    auto it = open_.find(handle);
    if (it == open_.end() || control.dwControlID == 0 || control.dwControlID > it->second->controls.size())
        return false;
    // Takes in changes made outside this mixer object; without it ALSA would answer from the
    // values it read earlier.
    snd_mixer_handle_events(it->second->mixer);
    const Open::Ctl &c = it->second->controls[control.dwControlID - 1];
    if (c.mute) {
        int on = 1;
        if (snd_mixer_selem_get_playback_switch(c.elem, firstChannel(c.elem), &on) < 0)
            return false;
        value = on ? 0 : 1;
        return true;
    }
    long lo = 0, hi = 0, raw = 0;
    // An empty range is refused, since the scaling below divides by hi - lo.
    if (snd_mixer_selem_get_playback_volume_range(c.elem, &lo, &hi) < 0 || hi <= lo
        || snd_mixer_selem_get_playback_volume(c.elem, firstChannel(c.elem), &raw) < 0)
        return false;
    // Step 2 of 0 to 100 reads back as 1310.7, rounded to 1311, although 1000 was written: a value
    // returns only as exactly as the card's steps allow.
    value = static_cast<quint32>(std::lround(static_cast<double>(raw - lo) * kVolumeRange / (hi - lo)));
    return true;
}

} // namespace Platform
