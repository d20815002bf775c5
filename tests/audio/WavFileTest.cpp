// Tests of AudioClip and WAV reading and writing, including damaged files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioClip.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"

namespace eng {
namespace {

// A WAV image built field by field, so each test can damage exactly one thing.
struct WavBuilder {
    // The defaults describe a format that parses: 16-bit mono PCM at 8000 Hz. A test changes the
    // one field it is about, so a refusal can be traced to that field.
    std::uint16_t format = 1;
    std::uint16_t channels = 1;
    std::uint32_t rate = 8000;
    std::uint16_t bits = 16;
    // Below zero means that Build works the block size out from channels and bits. Zero or more is
    // written as given, even where it contradicts them.
    int blockAlignOverride = -1;
    std::vector<std::uint8_t> data;
    // Zero means that the real size of data is written. Any other value goes into the chunk header
    // while the bytes stay as they are, so the header can promise more than there is.
    std::uint32_t dataSizeOverride = 0;
    bool dataFirst = false;
    bool withData = true;
    // Holds whole chunks, with tag, size and pad byte put in by the test. Build copies the bytes
    // unchanged but counts them in the RIFF size.
    std::vector<std::uint8_t> extraChunk;  // inserted between fmt and data

    // WAV numbers are little-endian, so the low byte goes first. Bits above the sixteenth are
    // dropped, which lets Put32 pass its two halves through here: 8000 is 0x1F40 and becomes 40 1F
    // 00 00.
    static void Put16(std::vector<std::uint8_t>& o, std::uint32_t v) { o.push_back(v & 0xFF); o.push_back((v >> 8) & 0xFF); }
    static void Put32(std::vector<std::uint8_t>& o, std::uint32_t v) { Put16(o, v & 0xFFFF); Put16(o, v >> 16); }
    static void Tag(std::vector<std::uint8_t>& o, const char* t) {
        for (int i = 0; i < 4; ++i) o.push_back(static_cast<std::uint8_t>(t[i]));
    }

    // The format and data chunks are built apart and then joined, so that their order can be
    // swapped and the outer size taken from the finished body.
    std::vector<std::uint8_t> Build() const {
        std::vector<std::uint8_t> fmt, body, out;
        Tag(fmt, "fmt ");
        Put32(fmt, 16);
        Put16(fmt, format);
        Put16(fmt, channels);
        Put32(fmt, rate);
        // Bytes per frame over all channels: 16-bit mono gives 1 * 16 / 8 = 2. The byte rate below
        // uses the same number, so an override changes both fields together.
        int align = blockAlignOverride >= 0 ? blockAlignOverride : channels * bits / 8;
        Put32(fmt, rate * align);
        Put16(fmt, static_cast<std::uint16_t>(align));
        Put16(fmt, bits);
        std::vector<std::uint8_t> dataChunk;
        Tag(dataChunk, "data");
        Put32(dataChunk, dataSizeOverride ? dataSizeOverride : static_cast<std::uint32_t>(data.size()));
        dataChunk.insert(dataChunk.end(), data.begin(), data.end());
        if (dataFirst && withData) body.insert(body.end(), dataChunk.begin(), dataChunk.end());
        body.insert(body.end(), fmt.begin(), fmt.end());
        body.insert(body.end(), extraChunk.begin(), extraChunk.end());
        if (!dataFirst && withData) body.insert(body.end(), dataChunk.begin(), dataChunk.end());
        Tag(out, "RIFF");
        // The RIFF size counts what follows it: the 4 bytes of "WAVE" and the body. With one
        // 16-bit sample that is 4 + 24 + 10 = 38. It uses the real body size, whatever
        // dataSizeOverride says.
        Put32(out, static_cast<std::uint32_t>(4 + body.size()));
        Tag(out, "WAVE");
        out.insert(out.end(), body.begin(), body.end());
        return out;
    }
};

// Samples are interleaved frame by frame. Each channel has its own pitch, 440 Hz and then 660 Hz,
// so that swapped channels would show in a comparison. The peak of 0.5 keeps clear of clipping.
std::shared_ptr<const AudioClip> SineClip(int channels, int rate, double seconds) {
    std::vector<float> s;
    const int frames = static_cast<int>(rate * seconds);
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            s.push_back(static_cast<float>(0.5 * std::sin(2 * 3.14159265 * (440 + 220 * c) * i / rate)));
    return AudioClip::Make("sine", channels, rate, std::move(s));
}

TEST(AudioClipTest, LayoutLengthAndConversion) {
    // Five samples on two channels make 5 / 2 = 2 whole frames, and 2 / 1000 gives the length of
    // 0.002 s. The fifth sample belongs to no frame, so Sample(2, 0) must read as silence although
    // a value was supplied.
    auto stereo = AudioClip::Make("s", 2, 1000, {0.1f, -0.1f, 0.2f, -0.2f, 0.3f});  // half a frame extra
    EXPECT_EQ(stereo->frames(), 2u);
    EXPECT_DOUBLE_EQ(stereo->length(), 0.002);
    EXPECT_FLOAT_EQ(stereo->Sample(1, 1), -0.2f);
    EXPECT_EQ(stereo->Sample(2, 0), 0.0f);   // past the end
    EXPECT_EQ(stereo->Sample(0, 2), 0.0f);   // no such channel

    for (int channels : {0, 3}) {
        // Three samples would fill one frame of three channels, so the length of 0 comes from
        // refusing the layout and not from a lack of data. With no channels, a plain division for
        // the frame count would be by zero.
        AudioClip bad("b", channels, 44100, {0.0f, 0.0f, 0.0f});
        EXPECT_FALSE(bad.valid()) << channels;
        EXPECT_EQ(bad.length(), 0.0);
    }
    EXPECT_FALSE(AudioClip("b", 1, 0, {0.0f}).valid());

    AudioClip loud("l", 1, 100, {2.0f, -2.0f, 0.5f, std::nanf("")});
    std::vector<short> pcm = loud.ToPcm16();
    // Loud samples are clamped before scaling by 32767, so the negative limit is -32767 and not
    // -32768. 0.5 * 32767 = 16383.5 rounds to 16384, and NaN becomes silence.
    EXPECT_EQ(pcm, (std::vector<short>{32767, -32767, 16384, 0}));
}

TEST(WavFileTest, RoundTripKeepsLayoutAndSamples) {
    struct Case { int channels; WavFile::Encoding encoding; float tolerance; };
    // One 16-bit step is 1/32768, so the tolerance of 1/32000 allows an error of about one step.
    // Float samples are stored as they are and must come back equal, hence 0.
    for (Case c : {Case{1, WavFile::Encoding::Pcm16, 1.0f / 32000}, Case{2, WavFile::Encoding::Pcm16, 1.0f / 32000},
                   Case{1, WavFile::Encoding::Float32, 0.0f}, Case{2, WavFile::Encoding::Float32, 0.0f}}) {
        auto clip = SineClip(c.channels, 22050, 0.1);
        std::string error;
        auto back = WavFile::Parse(WavFile::Encode(*clip, c.encoding), "back", &error);
        ASSERT_TRUE(back) << error;
        EXPECT_EQ(back->channels(), c.channels);
        EXPECT_EQ(back->sampleRate(), 22050);
        // The sizes must match before the loop, which indexes both lists by the length of the
        // first.
        ASSERT_EQ(back->samples().size(), clip->samples().size());
        for (std::size_t i = 0; i < clip->samples().size(); ++i)
            ASSERT_NEAR(back->samples()[i], clip->samples()[i], c.tolerance) << i;
    }
}

TEST(WavFileTest, DecodesEverySampleFormat) {
    struct Case { std::uint16_t format; std::uint16_t bits; std::vector<std::uint8_t> bytes; std::vector<float> want; };
    // Bytes are little-endian. 8-bit samples are unsigned around 0x80, so 0xFF is (255 - 128) /
    // 128. Wider integers are signed and divided by half their range: 0x4000 is 16384 / 32768 =
    // 0.5, and the 24-bit 0xC00000 needs its sign extended to give -0.5. Format 3 is IEEE float.
    const Case cases[] = {
        {1, 8, {0x80, 0xFF, 0x00}, {0.0f, 127 / 128.0f, -1.0f}},
        {1, 16, {0x00, 0x40, 0x00, 0x80}, {0.5f, -1.0f}},
        {1, 24, {0x00, 0x00, 0x40, 0x00, 0x00, 0xC0}, {0.5f, -0.5f}},
        {1, 32, {0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0x80}, {0.5f, -1.0f}},
        {3, 32, {0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0xC0, 0x7F}, {0.5f, 0.0f}},  // NaN reads as 0
        {3, 64, {0, 0, 0, 0, 0, 0, 0xE0, 0x3F}, {0.5f}},
    };
    for (const Case& c : cases) {
        WavBuilder b;
        b.format = c.format;
        b.bits = c.bits;
        b.data = c.bytes;
        std::string error;
        auto clip = WavFile::Parse(b.Build(), "x", &error);
        ASSERT_TRUE(clip) << c.bits << ": " << error;
        ASSERT_EQ(clip->samples().size(), c.want.size()) << c.bits;
        for (std::size_t i = 0; i < c.want.size(); ++i) EXPECT_NEAR(clip->samples()[i], c.want[i], 1e-6) << c.bits;
    }
}

TEST(WavFileTest, SkipsOtherChunksWithTheirPadding) {
    WavBuilder b;
    b.data = {0x00, 0x40};
    WavBuilder::Tag(b.extraChunk, "LIST");
    // The declared size leaves the pad byte out. A reader that moved on by 3 instead of 4 would
    // look for the next tag one byte early and miss the data chunk.
    WavBuilder::Put32(b.extraChunk, 3);
    b.extraChunk.insert(b.extraChunk.end(), {'a', 'b', 'c', 0});  // odd size, one pad byte
    auto clip = WavFile::Parse(b.Build(), "x");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->samples(), (std::vector<float>{0.5f}));
}

TEST(WavFileTest, ReadsExtensibleFormat) {
    auto bytes = WavFile::Encode(*SineClip(2, 8000, 0.01));
    // Rewrite the 16-byte format chunk as a 40-byte extensible one naming PCM.
    std::vector<std::uint8_t> ext(bytes.begin(), bytes.begin() + 12);
    WavBuilder::Tag(ext, "fmt ");
    WavBuilder::Put32(ext, 40);
    // The format fields start at byte 20, after the 12-byte RIFF header and the 8-byte chunk
    // header, and take 16 bytes. They land at the same offset in ext, which is why the next line
    // can patch the format code at 20 and 21.
    ext.insert(ext.end(), bytes.begin() + 20, bytes.begin() + 36);
    ext[20] = 0xFE; ext[21] = 0xFF;
    // The extension holds 22 bytes: valid bits (2), speaker mask (4) and sub-format (16). With the
    // 16 copied bytes and this 2-byte count that makes the 40 declared above.
    WavBuilder::Put16(ext, 22);
    WavBuilder::Put16(ext, 16);
    WavBuilder::Put32(ext, 3);
    WavBuilder::Put16(ext, 1);  // sub-format: PCM
    // Fills the 16-byte sub-format up with zeros. The parser therefore has to recognise PCM by the
    // first two bytes, without comparing the rest.
    ext.insert(ext.end(), 14, 0);
    // The header was copied unchanged, so its RIFF size does not count the 24 bytes added to the
    // format chunk.
    ext.insert(ext.end(), bytes.begin() + 36, bytes.end());
    std::string error;
    auto clip = WavFile::Parse(ext, "x", &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frames(), 80u);
}

TEST(WavFileTest, RejectsDamagedFilesWithAReason) {
    struct Case { const char* what; std::function<void(WavBuilder&)> damage; const char* reason; };
    const Case cases[] = {
        {"three channels", [](WavBuilder& b) { b.channels = 3; }, "channels"},
        {"12-bit samples", [](WavBuilder& b) { b.bits = 12; }, "sample size"},
        {"compressed", [](WavBuilder& b) { b.format = 2; }, "sample format"},
        {"rate 0", [](WavBuilder& b) { b.rate = 0; }, "sample rate"},
        {"block size", [](WavBuilder& b) { b.blockAlignOverride = 3; }, "block size"},
        {"data first", [](WavBuilder& b) { b.dataFirst = true; }, "before the format"},
        {"no data", [](WavBuilder& b) { b.withData = false; }, "no data chunk"},
    };
    for (const Case& c : cases) {
        WavBuilder b;
        // Six bytes are whole frames for one or three 16-bit channels and for the block size of 3,
        // so a leftover byte cannot be the cause of those refusals.
        b.data = {0, 0, 0, 0, 0, 0};
        c.damage(b);
        std::string error;
        EXPECT_FALSE(WavFile::Parse(b.Build(), "x", &error)) << c.what;
        // Checking the reason matters as much as the refusal: a file turned down for some other
        // fault would otherwise pass.
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
    std::string error;
    EXPECT_FALSE(WavFile::Parse(nullptr, 0, "x", &error));
    EXPECT_NE(error.find("not a RIFF"), std::string::npos);
    std::vector<std::uint8_t> good = WavFile::Encode(*SineClip(1, 8000, 0.01));
    // 4 and 11 end inside the 12-byte RIFF header, 20 ends just after the format chunk's own
    // header, and 30 ends among its fields. None reaches the samples, so there is nothing to
    // salvage.
    for (std::size_t cut : {4u, 11u, 20u, 30u}) {  // cut inside the header and the format chunk
        std::vector<std::uint8_t> part(good.begin(), good.begin() + cut);
        EXPECT_FALSE(WavFile::Parse(part, "x", &error)) << cut;
    }
}

TEST(WavFileTest, DataCutShortIsReadAsFarAsItGoes) {
    WavBuilder b;
    b.data = {0x00, 0x40, 0x00, 0xC0, 0x12};  // two samples and a stray byte
    // Adding this size to an offset in 32 bits would wrap round, so the reader has to compare it
    // with the bytes that are left. Here 5 are left, which gives 5 / 2 = 2 samples.
    b.dataSizeOverride = 0xFFFFFFFF;          // the placeholder of a writer that was killed
    std::string error, warning;
    // The clip is still returned, so the shortfall is reported through the warning and not as an
    // error.
    auto clip = WavFile::Parse(b.Build(), "x", &error, &warning);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->samples(), (std::vector<float>{0.5f, -0.5f}));
    EXPECT_NE(warning.find("cut short"), std::string::npos);
}

TEST(WavFileTest, SaveAndLoadThroughFiles) {
    // The process id keeps test processes that run at the same time out of each other's folder.
    auto dir = std::filesystem::temp_directory_path() / ("tw_wav_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "beep.wav").string();
    std::string error;
    ASSERT_TRUE(WavFile::Save(*SineClip(1, 16000, 0.05), path, WavFile::Encoding::Pcm16, &error)) << error;
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    auto clip = WavFile::Load(path);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "beep");
    EXPECT_EQ(clip->frames(), 800u);

    // The failures below are expected, so they stay off the console. Clearing the log first makes
    // sure that the messages found come from these calls. The echo setting is shared and is put
    // back at the end.
    Log::SetEcho(false);
    Log::Clear();
    EXPECT_FALSE(WavFile::Load((dir / "missing.wav").string()));
    EXPECT_TRUE(Log::Contains("missing.wav"));
    { std::ofstream(dir / "junk.wav") << "not a sound"; }
    EXPECT_FALSE(WavFile::Load((dir / "junk.wav").string()));
    EXPECT_TRUE(Log::Contains("bad sound file"));
    // The parent folders do not exist, and Save must report that instead of succeeding.
    EXPECT_FALSE(WavFile::Save(*SineClip(1, 8000, 0.01), (dir / "no" / "such" / "x.wav").string(),
                               WavFile::Encoding::Pcm16, &error));
    Log::SetEcho(true);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace eng
