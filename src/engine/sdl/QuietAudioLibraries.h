// Keeps the audio libraries' own probing errors off the terminal.
#pragma once

namespace eng {

// Before OpenAL is first used: OpenAL Soft's error log and ALSA's error printer stay
// silent, so a machine without a sound card shows one line of ours instead of a dozen of
// theirs. A player who sets ALSOFT_LOGLEVEL gets both libraries' messages back.
void QuietAudioLibraries();

}  // namespace eng
