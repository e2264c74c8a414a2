/*
 * Tests the sound manager against a fake audio player. The manager keeps the music and sound
 * switches, loads clips by name and tells the player what to do; the tests compare its switches,
 * the player's state and the recorded calls. The usual order is to load the clips, clear the
 * recorded calls, then start or toggle. Changed is counted throughout, since listeners depend on
 * when it is raised and how often. A manager made by Record carries saved switches into Init.
 */
#include "SoundManager/SoundManager.h"

#include "Config/AudioConfig.h"
#include "Platform/CapturingLog.h"
#include "Platform/IAudio.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace Hearthly::Merge
{
namespace
{

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Records every call as a line; the music player's state can be set by hand to stand for a player
// that is already playing or one that went silent.
class FakeAudio final : public Platform::IAudio
{
  public:
    // Holds plays, stops and music channel switches. Loads, volumes and the sounds switch go into
    // the fields below instead, so the tests can match this list exactly.
    std::vector<std::string> Calls;
    std::map<std::string, std::string> Musics;
    std::map<std::string, std::string> Sounds;
    // Loading one of these paths returns an error text and stores nothing. An empty return means
    // success.
    std::set<std::string> BrokenPaths;
    bool Playing = false;
    float Music = 1;
    float Sound = 1;
    bool SoundsOn = true;

    std::string LoadMusic(const std::string& name, const std::string& path) override
    {
        if (BrokenPaths.contains(path))
        {
            return "Could not load the music " + path;
        }
        Musics[name] = path;
        return {};
    }
    std::string LoadSound(const std::string& name, const std::string& path) override
    {
        if (BrokenPaths.contains(path))
        {
            return "Could not load the sound " + path;
        }
        Sounds[name] = path;
        return {};
    }
    void PlayMusic(std::string_view name, bool loop) override
    {
        Calls.push_back("play music " + std::string(name) + (loop ? " looping" : " once"));
        // The fake has no clock, so music plays until StopMusic is called or a test clears this
        // flag.
        Playing = true;
    }
    void StopMusic() override
    {
        Calls.emplace_back("stop music");
        Playing = false;
    }
    bool IsMusicPlaying() const override { return Playing; }
    void PlaySound(std::string_view name) override { Calls.push_back("play " + std::string(name)); }
    void SetMusicVolume(float volume) override { Music = volume; }
    void SetSoundVolume(float volume) override { Sound = volume; }
    float MusicVolume() const override { return Music; }
    float SoundVolume() const override { return Sound; }
    // Recorded so that the exact call lists would show it if the manager switched the channel
    // instead of playing and stopping the music.
    void SetMusicEnabled(bool) override { Calls.emplace_back("music channel switched"); }
    void SetSoundsEnabled(bool enabled) override { SoundsOn = enabled; }
    bool IsMusicEnabled() const override { return true; }
    bool IsSoundsEnabled() const override { return SoundsOn; }
    bool IsAvailable() const override { return true; }
};

class SoundManagerTest : public ::testing::Test
{
  protected:
    // The source is relative to the content folder: with /pack it becomes /pack/sounds/theme.wav.
    SoundManagerTest()
    {
        config._musicSource = "sounds/theme.wav";
    }

    // A manager with its clips loaded, as the game starts it; the load's calls are forgotten.
    SoundManager& Loaded()
    {
        manager.LoadClips(config, "/pack");
        audio.Calls.clear();
        return manager;
    }

    int ChangedCount() const { return changed; }

    // Order matters here. The manager takes audio and log when it is built, so they come first.
    // The connection comes last: it is released before the counter that its callback writes to.
    FakeAudio audio;
    Platform::CapturingLog log;
    Config::AudioConfig config;
    SoundManager manager{audio, log};
    int changed = 0;
    Platform::ScopedConnection changedConnection = manager.Changed().Subscribe([this] { ++changed; });
};

TEST_F(SoundManagerTest, ANewInstallationHasMusicOnAndSoundsOffAtSoftVolumes)
{
    EXPECT_TRUE(manager.IsMusicEnabled());
    EXPECT_FALSE(manager.IsSoundEnabled());
    EXPECT_FALSE(audio.SoundsOn);
    // These values reach the player from the constructor alone, as no clips have been loaded and
    // Start has not run.
    EXPECT_FLOAT_EQ(audio.Music, SoundManager::Volumes{}.Music);
    EXPECT_FLOAT_EQ(audio.Sound, SoundManager::Volumes{}.Sounds);
    EXPECT_LT(audio.Music, audio.Sound);
    EXPECT_THAT(audio.Calls, IsEmpty()) << "nothing plays before the game scene starts";

    // A second player shows that volumes passed to the constructor replace the defaults.
    FakeAudio other;
    SoundManager custom(other, log, {.Music = 0.25f, .Sounds = 0.5f});
    EXPECT_FLOAT_EQ(other.Music, 0.25f);
    EXPECT_FLOAT_EQ(other.Sound, 0.5f);
}

TEST_F(SoundManagerTest, StartPlaysTheLoopingMusicOnceAndNeverRestartsIt)
{
    Loaded().Start();
    manager.Start();
    // The second "music" in the line is the clip's name, not its path. The second Start finds the
    // player busy and adds no call.
    EXPECT_THAT(audio.Calls, ElementsAre("play music music looping"));
    // Start flips no switch, so it does not raise Changed.
    EXPECT_EQ(ChangedCount(), 0);

    // A player that went silent (the device dropped it) is started again.
    audio.Playing = false;
    manager.Start();
    EXPECT_THAT(audio.Calls, ElementsAre("play music music looping", "play music music looping"));
}

TEST_F(SoundManagerTest, WithoutMusicTheSwitchesStillWork)
{
    // The source must be cleared before Loaded() runs, because that is where the clips are read
    // from the config.
    config._musicSource.clear();
    Loaded().Start();
    manager.ToggleMusic();
    manager.ToggleMusic();
    EXPECT_FALSE(manager.HasMusic());
    EXPECT_THAT(audio.Calls, IsEmpty());
    EXPECT_THAT(audio.Musics, IsEmpty());
    EXPECT_TRUE(manager.IsMusicEnabled());
    // Changed reports the switch, so it is raised for both presses even though there is no music
    // to stop or start.
    EXPECT_EQ(ChangedCount(), 2);
}

TEST_F(SoundManagerTest, PressingMusicTwiceStopsAndStartsItRaisingChangedEachTime)
{
    Loaded().Start();
    audio.Calls.clear();

    manager.ToggleMusic();
    EXPECT_FALSE(manager.IsMusicEnabled());
    EXPECT_EQ(ChangedCount(), 1);
    manager.ToggleMusic();
    EXPECT_TRUE(manager.IsMusicEnabled());
    EXPECT_EQ(ChangedCount(), 2);
    // Switching back on starts the clip again with a new play call; the player is not asked to
    // resume.
    EXPECT_THAT(audio.Calls, ElementsAre("stop music", "play music music looping"));
}

TEST_F(SoundManagerTest, ChangedIsRaisedAfterTheSwitchAndTheMusicAreUpdated)
{
    Loaded().Start();
    std::vector<std::string> seen;
    // The listener reads the state from inside the callback. If Changed were raised before the
    // music was stopped, the first line would read "music off, playing".
    auto connection = manager.Changed().Subscribe([&] {
        seen.push_back(std::string(manager.IsMusicEnabled() ? "music on" : "music off") +
                       (audio.Playing ? ", playing" : ", silent"));
    });
    manager.ToggleMusic();
    manager.ToggleMusic();
    EXPECT_THAT(seen, ElementsAre("music off, silent", "music on, playing"));
}

TEST_F(SoundManagerTest, InitCopiesTheSavedSwitchesAndMatchesThePlayer)
{
    // One saved state met by one player state, with the calls that Init should make to bring them
    // together.
    struct Case
    {
        bool savedMusic;
        bool savedSound;
        bool playingBefore;
        std::vector<std::string> calls;
    };
    // A call is expected only where the saved music switch and the player disagree. Off while
    // playing gives a stop, on while silent gives a looping play, and the two matching rows give
    // nothing.
    const std::vector<Case> cases = {
        {false, true, true, {"stop music"}},
        {false, false, false, {}},
        {true, false, false, {"play music music looping"}},
        {true, true, true, {}}, // a playing player is left alone
    };
    for (const Case& c : cases)
    {
        FakeAudio player;
        SoundManager live(player, log);
        live.LoadClips(config, "/pack");
        // Set after loading and before Init, to stand for a player that was already in this state.
        player.Playing = c.playingBefore;
        player.Calls.clear();
        int raised = 0;
        auto connection = live.Changed().Subscribe([&] { ++raised; });

        // Record takes the sound switch first and the music switch second, the reverse of the
        // order in Case.
        live.Init(SoundManager::Record(c.savedSound, c.savedMusic));

        SCOPED_TRACE(::testing::Message() << "music " << c.savedMusic << " sound " << c.savedSound << " playing "
                                          << c.playingBefore);
        EXPECT_EQ(live.IsMusicEnabled(), c.savedMusic);
        EXPECT_EQ(live.IsSoundEnabled(), c.savedSound);
        EXPECT_EQ(player.SoundsOn, c.savedSound);
        EXPECT_EQ(player.Playing, c.savedMusic);
        EXPECT_EQ(player.Calls, c.calls);
        // Init raises Changed once even when nothing differs. The third row saves music on and
        // sound off, which are the switches a new manager already has.
        EXPECT_EQ(raised, 1);
    }
}

TEST_F(SoundManagerTest, EachEffectPlaysItsClipOnlyWhileSoundsAreOn)
{
    Loaded();
    // A cue that comes while sounds are off is dropped, not queued: the calls expected after the
    // switch hold each effect once.
    for (SoundEffect effect : AllSoundEffects)
    {
        manager.PlaySound(effect);
    }
    EXPECT_THAT(audio.Calls, IsEmpty()) << "sounds are off in a new installation";

    manager.ToggleSounds();
    EXPECT_TRUE(audio.SoundsOn);
    EXPECT_EQ(ChangedCount(), 1);
    for (SoundEffect effect : AllSoundEffects)
    {
        manager.PlaySound(effect);
    }
    // The calls follow the order of AllSoundEffects, so adding or moving an effect there changes
    // this list.
    EXPECT_THAT(audio.Calls, ElementsAre("play merge", "play produce", "play coin", "play refusal", "play levelup",
                                         "play unlock", "play tap"));

    audio.Calls.clear();
    manager.ToggleSounds();
    manager.PlaySound(SoundEffect::Merge);
    // Switching sounds off is passed on to the player as well, so the manager does more than hold
    // back new effects.
    EXPECT_FALSE(audio.SoundsOn) << "the backend cuts effects still sounding";
    EXPECT_THAT(audio.Calls, IsEmpty());
    EXPECT_EQ(ChangedCount(), 2);
}

TEST_F(SoundManagerTest, SoundsAndMusicSwitchIndependently)
{
    Loaded().Start();
    audio.Calls.clear();
    manager.ToggleSounds();
    EXPECT_THAT(audio.Calls, IsEmpty()) << "the sounds switch leaves the music alone";
    manager.ToggleMusic();
    // The effect still plays after the music was stopped, so neither switch affects the other.
    manager.PlaySound(SoundEffect::Coin);
    EXPECT_THAT(audio.Calls, ElementsAre("stop music", "play coin"));
}

TEST_F(SoundManagerTest, LoadsTheConfiguredMusicAndEveryEffectFromTheContentFolder)
{
    manager.LoadClips(config, "/pack");
    EXPECT_TRUE(manager.HasMusic());
    EXPECT_EQ(audio.Musics[SoundManager::MusicClip], "/pack/sounds/theme.wav");
    // This must come before the loop: operator[] on a map inserts missing names, so the size has
    // to be checked while the map holds just what was loaded.
    ASSERT_EQ(audio.Sounds.size(), AllSoundEffects.size());
    for (SoundEffect effect : AllSoundEffects)
    {
        const std::string name(SoundEffectName(effect));
        EXPECT_EQ(audio.Sounds[name], "/pack/sounds/" + name + ".wav");
    }
    EXPECT_TRUE(log.Empty());
}

TEST_F(SoundManagerTest, AClipThatCannotBeLoadedIsOneErrorAndStaysSilent)
{
    // One broken effect and the broken music show that a failure does not end the loading: the
    // music error comes first and the effects are still loaded after it.
    audio.BrokenPaths = {"/pack/sounds/theme.wav", "/pack/sounds/coin.wav"};
    manager.LoadClips(config, "/pack");
    EXPECT_THAT(log.Errors(), ElementsAre("Could not load the music /pack/sounds/theme.wav",
                                          "Could not load the sound /pack/sounds/coin.wav"));
    EXPECT_FALSE(manager.HasMusic());
    // Six of the seven effects remain, with coin missing.
    EXPECT_EQ(audio.Sounds.size(), AllSoundEffects.size() - 1);

    audio.Calls.clear();
    // The music switch is still on, but with no clip loaded Start makes no call.
    manager.Start();
    EXPECT_THAT(audio.Calls, IsEmpty());
}

TEST_F(SoundManagerTest, AMusicPathOutsideTheContentFolderIsRefused)
{
    // One path climbs straight out, one is absolute, and one enters a subfolder before climbing:
    // /pack/sounds/../../x.wav ends at /x.wav.
    for (const std::string path : {"../secret.wav", "/etc/passwd", "sounds/../../x.wav"})
    {
        // Each path gets its own player and log, so the single expected error belongs to that
        // path.
        FakeAudio player;
        Platform::CapturingLog lines;
        SoundManager live(player, lines);
        config._musicSource = path;
        live.LoadClips(config, "/pack");
        // The path is refused before the player sees it. The fake would have accepted any of
        // these, and its list of music stays empty.
        EXPECT_FALSE(live.HasMusic()) << path;
        EXPECT_THAT(player.Musics, IsEmpty()) << path;
        EXPECT_THAT(lines.Errors(), ElementsAre("Music path \"" + path +
                                                "\" leaves the content folder: the game plays without music"));
    }
}

TEST(SoundManagerRecordTest, ARecordOnlyCarriesTheSwitches)
{
    // Built without a player or a log, yet it has the full interface. The calls below must
    // therefore work with nothing to play on.
    auto record = SoundManager::Record(true, false);
    EXPECT_TRUE(record.IsSoundEnabled());
    EXPECT_FALSE(record.IsMusicEnabled());
    int raised = 0;
    auto connection = record.Changed().Subscribe([&] { ++raised; });
    record.ToggleMusic();
    record.ToggleSounds();
    record.Start();
    record.PlaySound(SoundEffect::Merge);
    Config::AudioConfig config;
    config._musicSource = "sounds/theme.wav";
    record.LoadClips(config, "/pack");
    // After the two toggles the record has sound off and music on, so this Init turns the music
    // switch off.
    record.Init(SoundManager::Record(false, false));
    EXPECT_FALSE(record.IsSoundEnabled());
    EXPECT_FALSE(record.IsMusicEnabled());
    // Two toggles and one Init make three. Start, PlaySound and LoadClips raise nothing.
    EXPECT_EQ(raised, 3);
}

} // namespace
} // namespace Hearthly::Merge
