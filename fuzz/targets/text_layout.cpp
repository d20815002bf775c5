// Fuzz target: laying out arbitrary UTF-8 as labels do: lines, bidirectional runs and font
// faces by fribidi and the itemizer, then shaping and drawing by SDL2_ttf and HarfBuzz.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzSupport.h"
#include "engine/render/text/TextItemizer.h"
#include "engine/sdl/SdlTextRasterizer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::StartInput();
    if (size < 1) return 0;
    // First byte: face, alignment and a small pixel size, so that each input draws fast.
    static eng::SdlTextRasterizer rasterizer;
    const std::uint8_t head = data[0];
    const auto face = static_cast<eng::FontFace>(head & 3);
    eng::TextStyle style;
    style.alignment = static_cast<eng::TextAlignment>((head >> 2) % 3);
    style.pixelSize = 8 + ((head >> 4) & 7) * 2;
    style.lineSpacing = (head & 0x80) ? 1.5f : 1.0f;
    std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    auto lines = eng::TextItemizer::Itemize(text, face);
    std::size_t runBytes = 0;
    for (const auto& line : lines)
        for (const auto& run : line.runs) runBytes += run.text.size();
    // Runs hold the text's letters once (a malformed byte may become a three-byte U+FFFD).
    fuzz::Check(runBytes <= 3 * text.size(), "runs hold more than the text");
    if (rasterizer.ready()) {
        auto image = rasterizer.Rasterize(lines, style);
        if (image) fuzz::Check(!image->empty(), "an empty picture for a text");
    }
    return 0;
}
