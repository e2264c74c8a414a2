/*
 * Tests the real content folder rather than fixtures. The first test loads the pack, gathers the
 * music file and one clip per sound effect, and checks their headers and their total size. The
 * second sends the clips through SoundManager and the SDL mixer under a silent driver, then starts
 * and stops the music.
 */
#include "SoundManager/SoundManager.h"

#include "Config/ContentPack.h"
#include "Platform/CapturingLog.h"
#include "Platform/Sdl/SdlAudio.h"

#include <SDL.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace Hearthly::Merge
{
namespace
{

using ::testing::IsEmpty;

const std::filesystem::path ContentDir = HEARTHLY_CONTENT_DIR;

// The defaults match no valid clip, so a header that could not be read fails the checks.
struct WavHeader
{
    bool riff = false;
    uint16_t format = 0;
    uint16_t channels = 0;
    uint32_t rate = 0;
    uint16_t bits = 0;
};

// Reads the canonical 44-byte header our generator writes.
WavHeader ReadHeader(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    char bytes[44] = {};
    in.read(bytes, sizeof bytes);
    WavHeader header;
    // A file shorter than 44 bytes sets the stream's fail state, and the default header goes back
    // with riff false.
    if (!in)
    {
        return header;
    }
    // WAV numbers are little-endian. The cast to uint8_t stops bytes of 0x80 and above from being
    // sign-extended. Bytes 0x22 0x56 give 0x5622, which is 22050.
    const auto u16 = [&](int at) { return static_cast<uint16_t>(uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8); };
    const auto u32 = [&](int at) { return uint32_t(u16(at)) | uint32_t(u16(at + 2)) << 16; };
    header.riff = std::string(bytes, 4) == "RIFF" && std::string(bytes + 8, 4) == "WAVE";
    header.format = u16(20);
    header.channels = u16(22);
    header.rate = u32(24);
    header.bits = u16(34);
    return header;
}

TEST(ShippedSoundsTest, ThePackNamesTheMusicAndEveryClipIsSmallMonoPcm)
{
    std::vector<std::string> problems;
    auto pack = Config::ContentPack::Load(ContentDir, problems);
    ASSERT_TRUE(pack);
    // Only problems that mention audio.json fail this test; those about other content are left
    // aside.
    for (const std::string& problem : problems)
    {
        EXPECT_EQ(problem.find("audio.json"), std::string::npos) << problem;
    }
    ASSERT_FALSE(pack->Audio.MusicSource().empty());

    std::vector<std::filesystem::path> files = {ContentDir / pack->Audio.MusicSource()};
    for (SoundEffect effect : AllSoundEffects)
    {
        files.push_back(ContentDir / "sounds" / (std::string(SoundEffectName(effect)) + ".wav"));
    }
    std::uintmax_t total = 0;
    for (const auto& file : files)
    {
        SCOPED_TRACE(file.string());
        ASSERT_TRUE(std::filesystem::is_regular_file(file));
        const WavHeader header = ReadHeader(file);
        EXPECT_TRUE(header.riff);
        // Format 1 is uncompressed PCM.
        EXPECT_EQ(header.format, 1);
        EXPECT_EQ(header.channels, 1);
        EXPECT_EQ(header.rate, 22050u);
        EXPECT_EQ(header.bits, 16);
        total += std::filesystem::file_size(file);
    }
    // The limit is 3 MiB for the music and effects together, not for one file.
    EXPECT_LT(total, 3u * 1024 * 1024);
}

// The mixer's silent driver, for machines without a sound card; put back however the test ends.
struct DummyAudioDriver
{
    DummyAudioDriver() { setenv("SDL_AUDIODRIVER", "dummy", 1); }
    ~DummyAudioDriver() { unsetenv("SDL_AUDIODRIVER"); }
};

TEST(ShippedSoundsTest, EveryClipLoadsWithTheMixerAndTheMusicStarts)
{
    // The variable must be set before SdlAudio opens a device. The inner block destroys the
    // manager and the audio before the log and this guard go.
    DummyAudioDriver driver;
    Platform::CapturingLog log;
    {
        Platform::SdlAudio audio(log);
        ASSERT_TRUE(audio.IsAvailable()) << (log.Lines().empty() ? "" : log.Lines()[0]);
        Config::AudioConfig config;
        config._musicSource = "sounds/theme.wav";
        SoundManager manager(audio, log);
        manager.LoadClips(config, ContentDir);
        EXPECT_THAT(log.Errors(), IsEmpty());
        EXPECT_TRUE(manager.HasMusic());
        manager.Start();
        EXPECT_TRUE(audio.IsMusicPlaying());
        manager.ToggleMusic();
        EXPECT_FALSE(audio.IsMusicPlaying());
    }
}

} // namespace
} // namespace Hearthly::Merge
