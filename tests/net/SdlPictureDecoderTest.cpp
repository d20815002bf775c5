// The picture decoder against the pictures a hostile catalogue can name: other formats,
// sizes declared in headers and frames, zero-sized pictures; and the transfer's log line.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/Log.h"
#include "engine/net/HttpTransfer.h"
#include "engine/render/Texture.h"
#include "engine/sdl/SdlPictureDecoder.h"

namespace {

// A seed of the picture fuzz target: the reproducers live there, once.
std::string Seed(const std::string& name) {
    // TW_SOURCE_DIR joins the next literal at compile time, so it must be a string literal. Binary
    // mode keeps line-end bytes in the seed from being translated.
    std::ifstream in(TW_SOURCE_DIR "/fuzz/corpus/picture/" + name, std::ios::binary);
    // A seed that cannot be opened fails here by name; the test still runs on, with an empty
    // string.
    EXPECT_TRUE(in) << name;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Gives the decoder's error text for bytes it must turn down; a picture coming back fails the
// calling test.
std::string Refusal(const std::string& bytes) {
    eng::SdlPictureDecoder decoder;
    std::string error;
    auto image = decoder.Decode(bytes, error);
    // The message is evaluated only when the check fails, that is when image is set, so a null
    // image is not dereferenced.
    EXPECT_FALSE(image) << image->width() << " x " << image->height();
    return error;
}

const std::string kOtherFormat = "not a picture: neither PNG nor JPEG";

}  // namespace

TEST(SdlPictureDecoder, TheGamesFormatsDecode) {
    eng::SdlPictureDecoder decoder;
    std::string error;
    auto png = decoder.Decode(Seed("png_2x1.png"), error);
    // ASSERT rather than EXPECT: the lines below dereference the picture.
    ASSERT_TRUE(png) << error;
    EXPECT_EQ(png->width(), 2);
    EXPECT_EQ(png->height(), 1);
    EXPECT_EQ(png->At(0, 0), (eng::art::Rgba8{255, 0, 0, 255}));
    // Blue stays 255 beside an alpha of 128, so colours come out unmultiplied by alpha.
    EXPECT_EQ(png->At(1, 0), (eng::art::Rgba8{0, 0, 255, 128}));
    auto jpeg = decoder.Decode(Seed("gradient_8x6.jpg"), error);
    ASSERT_TRUE(jpeg) << error;
    EXPECT_EQ(jpeg->width(), 8);
    EXPECT_EQ(jpeg->height(), 6);
    // JPEG stores no alpha, so pixels must come out opaque. Colours are not compared, as the
    // format is lossy.
    EXPECT_EQ(jpeg->At(0, 0).a, 255);
}

TEST(SdlPictureDecoder, OtherFormatsAreRefusedWhateverTheyDeclare) {
    // Each asked the decoder for 256 MB to 1 GB, or decoded past the limit, or (the ICO and
    // the PCX, 0 pixels wide) copied to a null row.
    for (const char* name : {"pic_bmp_16000x16000.bmp", "pic_gif_screen1x1_image16000x16000.gif",
                             "pic_ico_width0_ub.ico", "pic_svg_16000x16000.svg", "pic_ppm_16000x16000.ppm",
                             "pic_pbm_16000x16000.pbm", "pic_xpm_16000x16000.xpm", "pic_pcx_width0.pcx"})
        EXPECT_EQ(Refusal(Seed(name)), kOtherFormat) << name;
    EXPECT_EQ(Refusal("not a picture"), kOtherFormat);
    EXPECT_EQ(Refusal(""), "empty picture");
}

TEST(SdlPictureDecoder, DeclaredSizesAreCheckedBeforeDecoding) {
    std::string png = Seed("png_2x1.png");
    std::string wide = png;
    // Width and height are big-endian at bytes 16 to 23, after the signature (8), chunk length (4)
    // and type (4); 0x000186a0 is 100000. The explicit 8 keeps the zero bytes in the string. The
    // chunk's checksum is left stale, yet the size error is the one expected.
    wide.replace(16, 8, std::string("\x00\x01\x86\xa0\x00\x01\x86\xa0", 8));
    // Start of image, then a frame marker with length 0x0011 = 17: 2 for the length, 1 for
    // precision, 4 for the size, 10 for the components that open rest.
    const std::string jpegHead("\xff\xd8\xff\xc0\x00\x11\x08", 7);
    const std::string rest = std::string("\x03\x01\x11\x00\x02\x11\x01\x03\x11\x01", 10) + std::string(20, '\0');
    // JPEG frames give height before width, while messages print width first: 40 00 40 01 is 16384
    // lines of 16385 pixels, reported as 16385 x 16384.
    const struct {
        const char* what;
        std::string bytes;
        std::string error;
    } cases[] = {
        {"PNG 100000 x 100000", wide, "picture too large: 100000 x 100000 pixels"},
        {"PNG 16000 x 16000", Seed("png_16000x16000.png"), "picture too large: 16000 x 16000 pixels"},
        {"PNG 0 pixels wide", Seed("png_width0.png"), "picture of no pixels: 0 x 1"},
        {"JPEG 60000 x 60000", jpegHead + "\xea\x60\xea\x60" + rest, "picture too large: 60000 x 60000 pixels"},
        {"JPEG frame after a comment", Seed("jpeg_16000x16000.jpg"), "picture too large: 16000 x 16000 pixels"},
        {"JPEG frame after fill bytes", std::string("\xff\xd8\xff\xff\xff\xc2\x00\x11\x08\x40\x00\x40\x01", 13) + rest,
         "picture too large: 16385 x 16384 pixels"},
        {"JPEG 0 lines high", jpegHead + std::string("\x00\x00\x00\x10", 4) + rest, "picture of no pixels: 16 x 0"},
        {"JPEG whose data starts before any frame", std::string("\xff\xd8\xff\xda\x00\x02", 6) + rest,
         "not a picture: the header declares no size"},
        {"JPEG segment running past the end", "\xff\xd8\xff\xe0\x7f\xff", "not a picture: the header declares no size"},
        {"PNG without its header chunk", png.substr(0, 12) + "IDAT" + png.substr(16), "not a picture: the header declares no size"},
    };
    for (const auto& c : cases) EXPECT_EQ(Refusal(c.bytes), c.error) << c.what;
}

TEST(SdlPictureDecoder, ARefusedDownloadIsLoggedWithItsAddress) {
    eng::Log::SetEcho(false);
    eng::Log::Clear();
    eng::SdlPictureDecoder decoder;
    // The transfer holds a pointer to the decoder, so the decoder is declared first and destroyed
    // last.
    eng::HttpTransfer t("https://games.example/icon.png", &decoder);
    // The download itself succeeds with status 200, so the error below can only come from
    // decoding.
    t.Finish(eng::HttpResult{true, 200, "", Seed("pic_gif_screen1x1_image16000x16000.gif")});
    EXPECT_EQ(t.picture(), nullptr);
    EXPECT_EQ(t.error(), kOtherFormat);
    EXPECT_TRUE(eng::Log::Contains("picture from https://games.example/icon.png refused: " + kOtherFormat));
    // Asked again, the answer stands and the log is not repeated.
    eng::Log::Clear();
    EXPECT_EQ(t.picture(), nullptr);
    EXPECT_FALSE(eng::Log::Contains("refused"));
}
