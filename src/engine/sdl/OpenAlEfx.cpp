// EFX reverb: entry points, the presets of efx-presets.h, and loading them into the slot.
#include "engine/sdl/OpenAlEfx.h"

#include <AL/efx-presets.h>

namespace eng {
namespace {

// In the order of ReverbPreset.
const EFXEAXREVERBPROPERTIES kPresets[] = {
    EFX_REVERB_PRESET_GENERIC, EFX_REVERB_PRESET_PADDEDCELL, EFX_REVERB_PRESET_ROOM,
    EFX_REVERB_PRESET_BATHROOM, EFX_REVERB_PRESET_LIVINGROOM, EFX_REVERB_PRESET_STONEROOM,
    EFX_REVERB_PRESET_AUDITORIUM, EFX_REVERB_PRESET_CONCERTHALL, EFX_REVERB_PRESET_CAVE,
    EFX_REVERB_PRESET_ARENA, EFX_REVERB_PRESET_HANGAR, EFX_REVERB_PRESET_CARPETEDHALLWAY,
    EFX_REVERB_PRESET_HALLWAY, EFX_REVERB_PRESET_STONECORRIDOR, EFX_REVERB_PRESET_ALLEY,
    EFX_REVERB_PRESET_FOREST, EFX_REVERB_PRESET_CITY, EFX_REVERB_PRESET_MOUNTAINS,
    EFX_REVERB_PRESET_QUARRY, EFX_REVERB_PRESET_PLAIN, EFX_REVERB_PRESET_PARKINGLOT,
    EFX_REVERB_PRESET_SEWERPIPE, EFX_REVERB_PRESET_UNDERWATER, EFX_REVERB_PRESET_DRUGGED,
    EFX_REVERB_PRESET_DIZZY, EFX_REVERB_PRESET_PSYCHOTIC,
};
// Checks only the number of entries; reordering ReverbPreset would still compile and pick the
// wrong presets.
static_assert(sizeof(kPresets) / sizeof(kPresets[0]) == kReverbPresetCount,
              "one EFX preset for every ReverbPreset");

// F is deduced from the pointer passed in, so the address is cast to that pointer's own type.
// Returns false when the entry point is not found.
template <class F>
bool Load(F& fn, const char* name) {
    fn = reinterpret_cast<F>(alGetProcAddress(name));
    return fn != nullptr;
}

}  // namespace

OpenAlEfx::~OpenAlEfx() = default;  // the device releases with its context current

// Needs the device's context to be current, because the effect and the slot are created in it.
// Once they are requested, a failure releases whatever was made.
bool OpenAlEfx::Init(ALCdevice* device) {
    if (!device || !alcIsExtensionPresent(device, "ALC_EXT_EFX")) return false;
    bool ok = Load(genEffects_, "alGenEffects") && Load(deleteEffects_, "alDeleteEffects") &&
              Load(effecti_, "alEffecti") && Load(effectf_, "alEffectf") &&
              Load(effectfv_, "alEffectfv") && Load(genSlots_, "alGenAuxiliaryEffectSlots") &&
              Load(deleteSlots_, "alDeleteAuxiliaryEffectSlots") &&
              Load(sloti_, "alAuxiliaryEffectSloti");
    if (!ok) return false;
    // Drops errors left by earlier calls, so the next check covers just the two objects generated
    // here.
    alGetError();
    genEffects_(1, &effect_);
    genSlots_(1, &slot_);
    // One of the two may exist even so; Release tests each id on its own.
    if (alGetError() != AL_NO_ERROR) {
        Release();
        return false;
    }
    effecti_(effect_, AL_EFFECT_TYPE, AL_EFFECT_EAXREVERB);
    // Reading the error also clears it, so the check after the fallback sees only what the plain
    // reverb reported. If the EAX type was accepted, that check finds nothing and passes.
    eax_ = alGetError() == AL_NO_ERROR;
    if (!eax_) effecti_(effect_, AL_EFFECT_TYPE, AL_EFFECT_REVERB);
    if (alGetError() != AL_NO_ERROR) {
        Release();
        return false;
    }
    return true;
}

// Writes a preset into the effect and loads that into the slot. OpenAL keeps the first error until
// it is read, so the one check at the end covers the whole run of calls.
bool OpenAlEfx::Apply(std::optional<ReverbPreset> preset) {
    if (!available()) return false;
    alGetError();
    if (!preset) {
        // No preset empties the slot; sources stay connected to it and are heard again with reverb
        // once a preset is loaded.
        sloti_(slot_, AL_EFFECTSLOT_EFFECT, AL_EFFECT_NULL);
        return alGetError() == AL_NO_ERROR;
    }
    // The enum value is used directly as the index, so it must lie within the table.
    const EFXEAXREVERBPROPERTIES& p = kPresets[static_cast<int>(*preset)];
    // The effect accepts only the parameters of the type chosen in Init, so the branch must follow
    // eax_.
    if (eax_) {
        effectf_(effect_, AL_EAXREVERB_DENSITY, p.flDensity);
        effectf_(effect_, AL_EAXREVERB_DIFFUSION, p.flDiffusion);
        effectf_(effect_, AL_EAXREVERB_GAIN, p.flGain);
        effectf_(effect_, AL_EAXREVERB_GAINHF, p.flGainHF);
        effectf_(effect_, AL_EAXREVERB_GAINLF, p.flGainLF);
        effectf_(effect_, AL_EAXREVERB_DECAY_TIME, p.flDecayTime);
        effectf_(effect_, AL_EAXREVERB_DECAY_HFRATIO, p.flDecayHFRatio);
        effectf_(effect_, AL_EAXREVERB_DECAY_LFRATIO, p.flDecayLFRatio);
        effectf_(effect_, AL_EAXREVERB_REFLECTIONS_GAIN, p.flReflectionsGain);
        effectf_(effect_, AL_EAXREVERB_REFLECTIONS_DELAY, p.flReflectionsDelay);
        effectfv_(effect_, AL_EAXREVERB_REFLECTIONS_PAN, p.flReflectionsPan);
        effectf_(effect_, AL_EAXREVERB_LATE_REVERB_GAIN, p.flLateReverbGain);
        effectf_(effect_, AL_EAXREVERB_LATE_REVERB_DELAY, p.flLateReverbDelay);
        effectfv_(effect_, AL_EAXREVERB_LATE_REVERB_PAN, p.flLateReverbPan);
        effectf_(effect_, AL_EAXREVERB_ECHO_TIME, p.flEchoTime);
        effectf_(effect_, AL_EAXREVERB_ECHO_DEPTH, p.flEchoDepth);
        effectf_(effect_, AL_EAXREVERB_MODULATION_TIME, p.flModulationTime);
        effectf_(effect_, AL_EAXREVERB_MODULATION_DEPTH, p.flModulationDepth);
        effectf_(effect_, AL_EAXREVERB_AIR_ABSORPTION_GAINHF, p.flAirAbsorptionGainHF);
        effectf_(effect_, AL_EAXREVERB_HFREFERENCE, p.flHFReference);
        effectf_(effect_, AL_EAXREVERB_LFREFERENCE, p.flLFReference);
        effectf_(effect_, AL_EAXREVERB_ROOM_ROLLOFF_FACTOR, p.flRoomRolloffFactor);
        effecti_(effect_, AL_EAXREVERB_DECAY_HFLIMIT, p.iDecayHFLimit);
    } else {
        // The plain reverb has no low-frequency gain or decay ratio, panning, echo, modulation or
        // reference frequencies, so those preset fields are left out and the room sounds simpler.
        effectf_(effect_, AL_REVERB_DENSITY, p.flDensity);
        effectf_(effect_, AL_REVERB_DIFFUSION, p.flDiffusion);
        effectf_(effect_, AL_REVERB_GAIN, p.flGain);
        effectf_(effect_, AL_REVERB_GAINHF, p.flGainHF);
        effectf_(effect_, AL_REVERB_DECAY_TIME, p.flDecayTime);
        effectf_(effect_, AL_REVERB_DECAY_HFRATIO, p.flDecayHFRatio);
        effectf_(effect_, AL_REVERB_REFLECTIONS_GAIN, p.flReflectionsGain);
        effectf_(effect_, AL_REVERB_REFLECTIONS_DELAY, p.flReflectionsDelay);
        effectf_(effect_, AL_REVERB_LATE_REVERB_GAIN, p.flLateReverbGain);
        effectf_(effect_, AL_REVERB_LATE_REVERB_DELAY, p.flLateReverbDelay);
        effectf_(effect_, AL_REVERB_AIR_ABSORPTION_GAINHF, p.flAirAbsorptionGainHF);
        effectf_(effect_, AL_REVERB_ROOM_ROLLOFF_FACTOR, p.flRoomRolloffFactor);
        effecti_(effect_, AL_REVERB_DECAY_HFLIMIT, p.iDecayHFLimit);
    }
    // The slot takes a copy of the effect: load it again after every change.
    sloti_(slot_, AL_EFFECTSLOT_EFFECT, static_cast<ALint>(effect_));
    return alGetError() == AL_NO_ERROR;
}

// Turns the reverb on or off for one source. It refers to the slot and not to the effect, so a
// later preset change reaches connected sources without another call.
void OpenAlEfx::Connect(ALuint source, bool on) const {
    if (!available()) return;  // without EFX the send property does not exist
    ALint slot = on ? static_cast<ALint>(slot_) : AL_EFFECTSLOT_NULL;
    // The 0 is the index of the send, the single one the audio device asks for, and no filter is
    // put on it.
    alSource3i(source, AL_AUXILIARY_SEND_FILTER, slot, 0, AL_FILTER_NULL);
}

// Needs the context to be current. Clearing the ids makes a second call harmless, as when Init has
// failed and the audio device releases again on closing.
void OpenAlEfx::Release() {
    if (slot_ && deleteSlots_) deleteSlots_(1, &slot_);
    if (effect_ && deleteEffects_) deleteEffects_(1, &effect_);
    slot_ = effect_ = 0;
}

}  // namespace eng
