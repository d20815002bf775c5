// Reading and writing RIFF WAVE files: integer PCM of 8 to 32 bits and 32/64-bit float.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace eng {

class WavFile {
public:
    enum class Encoding { Pcm16, Float32 };

    // Decodes a whole file held in memory. Returns null and sets `error` (when given)
    // for anything that is not a mono or stereo WAVE file; never throws. A data chunk
    // cut short is read as far as it goes, with a note in `warning`.
    static std::shared_ptr<const AudioClip> Parse(const std::uint8_t* data, std::size_t size,
                                                  std::string name, std::string* error = nullptr,
                                                  std::string* warning = nullptr);
    static std::shared_ptr<const AudioClip> Parse(const std::vector<std::uint8_t>& bytes,
                                                  std::string name, std::string* error = nullptr,
                                                  std::string* warning = nullptr);
    // Reads a file; failures and warnings go to the log as one line naming the file.
    // The clip is named after the file without folder and extension.
    static std::shared_ptr<const AudioClip> Load(const std::string& path);

    static std::vector<std::uint8_t> Encode(const AudioClip& clip,
                                            Encoding encoding = Encoding::Pcm16);
    // Writes through a temporary file and a rename, so a crash never leaves half a file.
    static bool Save(const AudioClip& clip, const std::string& path,
                     Encoding encoding = Encoding::Pcm16, std::string* error = nullptr);
};

}  // namespace eng
