// The standard environmental reverb presets, by enum and by name ("stone corridor").
#pragma once

#include <optional>
#include <string_view>

namespace eng {

// The classic environment set, in its customary order. A back end maps each one to its
// own reverb parameters.
enum class ReverbPreset {
    Generic, PaddedCell, Room, Bathroom, LivingRoom, StoneRoom, Auditorium, ConcertHall,
    Cave, Arena, Hangar, CarpetedHallway, Hallway, StoneCorridor, Alley, Forest, City,
    Mountains, Quarry, Plain, ParkingLot, SewerPipe, Underwater, Drugged, Dizzy, Psychotic,
};
constexpr int kReverbPresetCount = static_cast<int>(ReverbPreset::Psychotic) + 1;

// The preset's name in lower case with spaces: "stone corridor", "living room", "dizzy".
const char* ReverbPresetName(ReverbPreset preset);
// Reads a name regardless of case, spaces and underscores: "stone corridor",
// "StoneCorridor" and "STONE_CORRIDOR" all give StoneCorridor. Unknown names give nothing.
std::optional<ReverbPreset> ParseReverbPreset(std::string_view name);

}  // namespace eng
