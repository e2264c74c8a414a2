#include "SaveSystem/PlayerStatsJsonWriter.h"

#include "Platform/Json.h"
#include "Platform/LocalDateTime.h"
#include "PlayerStats/PlayerStats.h"

#include <gtest/gtest.h>

#include <limits>

namespace Hearthly::Merge::Save
{
namespace
{

TEST(PlayerStatsJsonWriterTest, WritesTheTaggedRecordStampedWithTheMomentOfWriting)
{
    PlayerStats stats;
    stats.SetEnergy(99.5f);
    stats.SetCoins(120);
    stats.SetGems(7);
    stats.SetXP(42);
    stats.SetPlayerLevel(4);
    stats.SetNextLevelThreshold(50);
    stats.TmpXp = 12;
    const auto now = *Platform::LocalDateTime::FromParts(2025, 1, 2, 8, 30, 0, 0, -300);

    const std::string expected = R"({
  "$type": "Hearthly.Merge.PlayerStats, PlayerStats",
  "SaveTime": "2025-01-02T08:30:00-05:00",
  "TmpXp": 12,
  "NextLevelThreshold": 50,
  "Energy": 99.5,
  "XP": 42,
  "PlayerLevel": 4,
  "Coins": 120,
  "Gems": 7,
  "name": "PlayerStats",
  "hideFlags": 0
})";
    EXPECT_EQ(PlayerStatsJsonWriter::Write(stats, now), expected);
    EXPECT_EQ(stats.SaveTime, now);
}

// Energy regenerates by a 120th of a unit per second, so it is rarely a round number; it must be
// written as the float's shortest text and always as a real number.
TEST(PlayerStatsJsonWriterTest, WritesEnergyAsTheShortestRealText)
{
    const struct
    {
        float Energy;
        const char* Text;
    } cases[] = {{100.0f, "100.0"}, {0.0f, "0.0"}, {0.1f, "0.1"}, {12.008333f, "12.008333"}};
    for (const auto& c : cases)
    {
        PlayerStats stats;
        stats.SetEnergy(c.Energy);
        const std::string text = PlayerStatsJsonWriter::ToJson(stats).dump();
        EXPECT_NE(text.find(std::string("\"Energy\":") + c.Text + ","), std::string::npos) << text;
    }
}

// The record is written straight, not through a JSON value: it must stay the library's own text of
// ToJson, whatever the numbers.
TEST(PlayerStatsJsonWriterTest, WritesTheLibrarysTextOfItsValueForAnyNumbers)
{
    const float energies[] = {0.0f, 100.0f, 99.5f, 12.008333f, 1e-6f, 3.4e38f, -0.25f, 123456.78f,
                              std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()};
    const int32_t counts[] = {0, 7, -1, std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min()};
    const auto now = *Platform::LocalDateTime::FromParts(2025, 1, 2, 8, 30, 0, 1'234'500, 60);
    for (const float energy : energies)
    {
        for (const int32_t count : counts)
        {
            PlayerStats stats;
            stats.SetEnergy(energy);
            stats.SetCoins(count);
            stats.SetGems(count / 3);
            stats.SetXP(count);
            stats.SetPlayerLevel(count == 0 ? 1 : count);
            stats.SetNextLevelThreshold(count / 2);
            stats.TmpXp = -count / 5;
            const std::string written = PlayerStatsJsonWriter::Write(stats, now);
            SCOPED_TRACE(written);
            EXPECT_EQ(written, Platform::Json::Dump(PlayerStatsJsonWriter::ToJson(stats), 2));
        }
    }
}

} // namespace
} // namespace Hearthly::Merge::Save
