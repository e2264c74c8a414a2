/*
 * Checks music and sound playback through SDL, using its dummy driver so that no audio hardware is
 * needed. The fixture writes a short tone file into its own temporary directory, and the tests
 * load it as both sound and music. They then follow the playing state through the switches, once
 * with a device and once without.
 */
#include "Platform/Sdl/SdlAudio.h"

#include "Platform/CapturingLog.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace Hearthly::Platform
{
namespace
{

// A short 16-bit mono sine tone as a WAV file.
void WriteTone(const std::filesystem::path& path)
{
    const uint32_t rate = 22050;
    // A tenth of a second is 2205 samples, or 4410 bytes of data.
    std::vector<int16_t> samples(rate / 10);
    for (size_t i = 0; i < samples.size(); ++i)
    {
        samples[i] = static_cast<int16_t>(8000 * std::sin(i * 2 * 3.14159265 * 440 / rate));
    }
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::ofstream out(path, std::ios::binary);
    // Numbers are written in the host's byte order, and WAV is little-endian, so the helper relies
    // on a little-endian machine.
    const auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    const auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36, plus the samples.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    // The format chunk has 16 bytes: PCM, one channel, sample rate, bytes per second, 2 bytes per
    // frame, 16 bits per sample.
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    out.write(reinterpret_cast<const char*>(samples.data()), dataBytes);
}

class SdlAudioTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // Test name and process id keep parallel runs out of each other's directory.
        directory = std::filesystem::temp_directory_path() /
                    (std::string("hearthly-audio-") +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" +
                     std::to_string(::getpid()));
        std::filesystem::create_directories(directory);
        tone = (directory / "tone.wav").string();
        WriteTone(tone);
    }
    void TearDown() override
    {
        // Drops the override set by the test without a device, so later tests in this process get
        // the dummy driver again.
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        std::filesystem::remove_all(directory);
    }

    CapturingLog log;
    std::filesystem::path directory;
    std::string tone;
};

TEST_F(SdlAudioTest, PlaysMusicAndSoundsAndHonoursTheSwitches)
{
    SdlAudio audio(log);
    ASSERT_TRUE(audio.IsAvailable()) << (log.Lines().empty() ? "" : log.Lines()[0]);
    EXPECT_EQ(audio.LoadSound("merge", tone), "");
    EXPECT_EQ(audio.LoadMusic("theme", tone), "");
    // Loading returns an empty string on success and otherwise a message that names the file.
    EXPECT_NE(audio.LoadSound("coin", (directory / "missing.wav").string()).find("missing.wav"),
              std::string::npos);

    audio.PlaySound("merge");
    audio.PlaySound("unknown");
    EXPECT_FALSE(audio.IsMusicPlaying());
    audio.PlayMusic("theme");
    EXPECT_TRUE(audio.IsMusicPlaying());
    audio.SetMusicEnabled(false);
    EXPECT_FALSE(audio.IsMusicPlaying());
    audio.SetMusicEnabled(true); // resumes what was asked for
    EXPECT_TRUE(audio.IsMusicPlaying());
    audio.StopMusic();
    EXPECT_FALSE(audio.IsMusicPlaying());

    // Volumes are clamped to the range from 0 to 1.
    audio.SetMusicVolume(3);
    audio.SetSoundVolume(-1);
    EXPECT_FLOAT_EQ(audio.MusicVolume(), 1);
    EXPECT_FLOAT_EQ(audio.SoundVolume(), 0);
}

TEST_F(SdlAudioTest, WithoutADeviceItLogsOnceAndPlaysSilence)
{
    // The environment variable from SetUp outranks a hint of normal priority, so the override
    // level is needed.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "no-such-driver", SDL_HINT_OVERRIDE);
    SdlAudio audio(log);
    EXPECT_FALSE(audio.IsAvailable());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("the game plays without sound"), std::string::npos);
    EXPECT_EQ(audio.LoadMusic("theme", tone), "");
    audio.PlayMusic("theme");
    audio.PlaySound("merge");
    EXPECT_TRUE(audio.IsMusicPlaying()); // the same state as with sound, only silent
    audio.SetMusicEnabled(false);
    EXPECT_FALSE(audio.IsMusicPlaying());
    // Loading and playing without a device must not add further log lines.
    EXPECT_EQ(log.Lines().size(), 1u);
}

} // namespace
} // namespace Hearthly::Platform
