// OpenAL's EFX extension for the OpenAL back end: one reverb effect in one effect slot.
#pragma once

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/efx.h>

#include <optional>

#include "engine/audio/ReverbPreset.h"

namespace eng {

// Sources reach the reverb by sending to slot(); switching the preset reloads the slot,
// so every connected source changes at once.
class OpenAlEfx {
public:
    OpenAlEfx() = default;
    OpenAlEfx(const OpenAlEfx&) = delete;
    OpenAlEfx& operator=(const OpenAlEfx&) = delete;
    ~OpenAlEfx();

    // Loads the entry points and makes the effect and slot, with the device's context
    // current. False (and no reverb later) when the device lacks EFX.
    bool Init(ALCdevice* device);
    bool available() const { return slot_ != 0; }
    // True when the effect runs the full EAX reverb (else the standard subset).
    bool eaxReverb() const { return eax_; }
    ALuint slot() const { return slot_; }

    // Loads a preset into the slot, or empties it for none. False without EFX.
    bool Apply(std::optional<ReverbPreset> preset);
    // Connects a source's first send to the slot, or disconnects it.
    void Connect(ALuint source, bool on) const;
    // Frees the effect and slot; the context must be current.
    void Release();

private:
    LPALGENEFFECTS genEffects_ = nullptr;
    LPALDELETEEFFECTS deleteEffects_ = nullptr;
    LPALEFFECTI effecti_ = nullptr;
    LPALEFFECTF effectf_ = nullptr;
    LPALEFFECTFV effectfv_ = nullptr;
    LPALGENAUXILIARYEFFECTSLOTS genSlots_ = nullptr;
    LPALDELETEAUXILIARYEFFECTSLOTS deleteSlots_ = nullptr;
    LPALAUXILIARYEFFECTSLOTI sloti_ = nullptr;
    ALuint effect_ = 0;
    ALuint slot_ = 0;
    bool eax_ = false;
};

}  // namespace eng
