// Fuzz target over a copy of the table reader's text decoding with one length check taken
// out, built only with TW_FUZZ_PLANTED to show that the table target finds such a fault.
// Never part of the game or of CI.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "TableInput.h"
#include "text/GCompressUtil.h"
#include "text/GTXTScramble.h"

using g::txt::GTXTScramble;

namespace {

// The reader's UTF-8 check, planted fault: the sequence length is not checked against the
// bytes left, so a lead byte at the very end reads past the buffer.
std::size_t PlantedSequenceAt(const std::vector<std::uint8_t>& s, std::size_t i) {
    std::uint8_t c = s[i];
    if (c < 0x80) return 1;
    std::size_t len = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
    if (len == 0) return 0;
    for (std::size_t k = 1; k < len; ++k)
        if ((s[i + k] & 0xC0) != 0x80) return 0;
    return len;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::StartInput();
    auto table = fuzz::TableFile(data, size);
    if (!table) return 0;
    const std::vector<std::uint8_t>& file = *table;
    if (file.size() < 22) return 0;
    std::vector<std::uint8_t> p(file.begin() + 2, file.end());
    GTXTScramble::Apply(p, static_cast<std::int8_t>(file[0]), static_cast<std::int8_t>(file[1]));
    auto raw = g::utils::GCompressUtil::DecompressBytes(p);
    if (!raw) return 0;
    std::string text;
    for (std::size_t i = 0; i < raw->size();) {
        std::size_t len = PlantedSequenceAt(*raw, i);
        if (len == 0) {
            text += "\xEF\xBF\xBD";
            ++i;
        } else {
            text.append(reinterpret_cast<const char*>(raw->data() + i), len);
            i += len;
        }
    }
    return 0;
}
