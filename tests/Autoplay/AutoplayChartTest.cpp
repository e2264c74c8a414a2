/*
 * Checks the chart drawn from an autoplay report, from the picture on disk down to the axis
 * labels. The fixture's tests build an `AutoplayReport`, have it saved as a PNG in a scratch
 * folder, then load it back through SDL_image and inspect size and pixels. Reports with hardly any
 * or malformed data must still give a full-size picture, and a failed save must return an error
 * text, where an empty string means success. The axis tests need no folder and compare tick labels
 * and grouped numbers with fixed tables.
 */
#include "AutoplayChart.h"
#include "AutoplayReport.h"

#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <set>
#include <string>

namespace Hearthly::Merge::App
{
namespace
{
namespace fs = std::filesystem;

class AutoplayChartTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id keeps test processes running side by side apart, but tests within one
        // process share the name, hence the removal before the folder is created.
        _folder = fs::temp_directory_path() / ("hearthly-chart-" + std::to_string(::getpid()));
        fs::remove_all(_folder);
        fs::create_directories(_folder);
    }
    void TearDown() override { fs::remove_all(_folder); }

    // The written picture in ARGB8888, or nullptr (and a failure) when it is not a readable image.
    static SDL_Surface* Load(const fs::path& file)
    {
        SDL_Surface* loaded = IMG_Load(file.string().c_str());
        // `EXPECT` rather than `ASSERT`, because a fatal assertion can't be used in a function
        // that returns a value; the null check below does the early exit.
        EXPECT_NE(loaded, nullptr) << file << ": " << IMG_GetError();
        if (loaded == nullptr)
        {
            return nullptr;
        }
        // One known 32-bit layout lets `At` read pixels without looking at the format. The
        // converted surface is a new one that the caller must free.
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
        return argb;
    }

    static SDL_Color At(const SDL_Surface* s, int x, int y)
    {
        // `pitch` counts bytes and may include padding, so the row is found on a byte pointer, and
        // only then is `x` counted in 32-bit pixels.
        const Uint32 p = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch)[x];
        // Red sits in bits 16 to 23, green in 8 to 15 and blue in 0 to 7; the casts cut off the
        // higher bits. The stored alpha is ignored.
        return {static_cast<Uint8>(p >> 16), static_cast<Uint8>(p >> 8), static_cast<Uint8>(p), 255};
    }

    static bool IsPng(const fs::path& file)
    {
        std::FILE* f = std::fopen(file.string().c_str(), "rb");
        if (f == nullptr)
        {
            return false;
        }
        unsigned char head[8] = {};
        const size_t read = std::fread(head, 1, sizeof head, f);
        std::fclose(f);
        const unsigned char png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
        // A file shorter than eight bytes fails on the read count, before the signature is
        // compared.
        return read == sizeof head && std::equal(head, head + 8, png);
    }

    fs::path _folder;
};

TEST_F(AutoplayChartTest, AShortRunIsDrawnWithItsLinesAndTexts)
{
    AutoplayReport report;
    // One sample a minute, 41 in all. The last one, at minute 40, holds 2400 seconds, 5, 1580, 4
    // and 60, so each value changes over the run and has a line to draw.
    for (int minute = 0; minute <= 40; ++minute)
    {
        report.AddSample({minute * 60.0, 1 + minute / 10, 100 + minute * 37, (minute * 7) % 23,
                          static_cast<float>(100 - minute)});
    }
    report.TaskDone("first", 300);
    report.TaskDone("second", 1500);
    report.HouseUpgraded("bakery", 1, 1600);
    // 2400 is the time of the last sample, 40 * 60, so the samples span the whole run.
    ASSERT_EQ(report.Write(_folder.string(), 2400, 1, false, "time"), "");

    const fs::path chart = _folder / "chart.png";
    ASSERT_TRUE(IsPng(chart));
    SDL_Surface* picture = Load(chart);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->w, AutoplayChart::Width);
    EXPECT_EQ(picture->h, AutoplayChart::Height);

    // The four lines and their legend are strong colours; the texts (title, labels) dark ink.
    std::set<Uint32> strongColours;
    int darkInTitleBand = 0;
    for (int y = 0; y < picture->h; ++y)
    {
        for (int x = 0; x < picture->w; ++x)
        {
            const SDL_Color c = At(picture, x, y);
            const int hi = std::max({c.r, c.g, c.b});
            const int lo = std::min({c.r, c.g, c.b});
            // The gap between the strongest and weakest channel separates colour from grey: (200,
            // 40, 60) gives 160 and counts, while any grey gives 0. Blended edge pixels may add
            // further colours, so the check below asks for at least four.
            if (hi - lo > 120)
            {
                strongColours.insert((c.r << 16) | (c.g << 8) | c.b);
            }
            // Only the top 40 rows count, and a pixel is dark when even its brightest channel is
            // below 90.
            if (y < 40 && hi < 90)
            {
                ++darkInTitleBand;
            }
        }
    }
    EXPECT_GE(strongColours.size(), 4u);
    EXPECT_GT(darkInTitleBand, 100) << "the title is written";
    SDL_FreeSurface(picture);
}

TEST_F(AutoplayChartTest, ARunWithNoTimeOrWrongMembersStillGetsAChart)
{
    AutoplayReport none;
    AutoplayReport one;
    one.AddSample({0, 1, 0, 0, 0});
    AutoplayReport oneLater;
    oneLater.AddSample({90, 2, 5, 1, 3});
    AutoplayReport sameMoment;
    sameMoment.AddSample({0, 1, 10, 0, 100});
    sameMoment.AddSample({0, 1, 20, 0, 90});
    sameMoment.TaskDone("instant", 0);
    // In memory this stays a JSON number holding NaN, so a check for the number type alone won't
    // filter it out.
    const nlohmann::ordered_json nan = std::numeric_limits<double>::quiet_NaN();
    // These reports go straight to `AutoplayChart::Save`, which allows shapes that
    // `AutoplayReport` would not produce, such as an array at the top or a string in place of the
    // samples.
    const struct
    {
        const char* Name;
        nlohmann::ordered_json Report;
    } cases[] = {
        {"no sample", none.ToJson(0, 0, false, "dead end")},
        {"one sample at the start", one.ToJson(0, 0, false, "time")},
        {"one sample later", oneLater.ToJson(90, 0, false, "time")},
        {"samples at one moment", sameMoment.ToJson(0, 0, false, "time")},
        {"an empty report", nlohmann::ordered_json::object()},
        {"not a report", nlohmann::ordered_json::array({1, 2})},
        {"members of the wrong kind",
         {{"samples", "many"}, {"tasks", {{"a", 1}}}, {"houses", 3}, {"play_seconds", "long"}, {"stopped", 5}}},
        {"numbers that are not",
         {{"play_seconds", nan}, {"samples", {{{"seconds", nan}, {"level", nan}, {"energy", nan}}}}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Name);
        const fs::path chart = _folder / "chart.png";
        // All cases write to the same path, so without this a save that wrote nothing would pass
        // on the previous case's picture.
        fs::remove(chart);
        ASSERT_EQ(AutoplayChart::Save(c.Report, chart.string()), "");
        SDL_Surface* picture = Load(chart);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->w, AutoplayChart::Width);
        EXPECT_EQ(picture->h, AutoplayChart::Height);
        SDL_FreeSurface(picture);
    }
}

TEST_F(AutoplayChartTest, AChartThatCannotBeWrittenSaysWhere)
{
    // `SetUp` creates only `_folder`, so the parent folder is missing and the save has to fail
    // rather than create it.
    const std::string path = (_folder / "no-such-folder" / "chart.png").string();
    const std::string error = AutoplayChart::Save(AutoplayReport().ToJson(0, 0, false, "time"), path);
    EXPECT_NE(error.find(path), std::string::npos) << error;
}

TEST(AutoplayChartAxisTest, TimeIsLabelledInRoundSteps)
{
    // In these rows a span never takes more than ten steps: 100 h fits ten steps of 10 h, but 101
    // h would need 10.1 and moves on to 20 h. Labels change from minutes to hours at 7200 seconds.
    // The last tick never passes the end, so 7199 stops at 100 min. Spans under a minute, negative
    // or not finite leave just the zero.
    const struct
    {
        double Seconds;
        const char* Labels;
    } cases[] = {
        {0, "0"},
        {45, "0"},
        {600, "0|1 min|2 min|3 min|4 min|5 min|6 min|7 min|8 min|9 min|10 min"},
        {1800, "0|5 min|10 min|15 min|20 min|25 min|30 min"},
        {3540, "0|10 min|20 min|30 min|40 min|50 min"},
        {3600, "0|10 min|20 min|30 min|40 min|50 min|60 min"},
        {7199, "0|20 min|40 min|60 min|80 min|100 min"},
        {7200, "0|0.5 h|1 h|1.5 h|2 h"},
        {5 * 3600, "0|0.5 h|1 h|1.5 h|2 h|2.5 h|3 h|3.5 h|4 h|4.5 h|5 h"},
        {12.5 * 3600, "0|2 h|4 h|6 h|8 h|10 h|12 h"},
        {100 * 3600, "0|10 h|20 h|30 h|40 h|50 h|60 h|70 h|80 h|90 h|100 h"},
        {101 * 3600, "0|20 h|40 h|60 h|80 h|100 h"},
        {std::numeric_limits<double>::infinity(), "0"},
        {std::numeric_limits<double>::quiet_NaN(), "0"},
        {-5, "0"},
    };
    for (const auto& c : cases)
    {
        std::string labels;
        // Starts below zero so that the first tick, at 0, passes the strictly-greater check.
        double last = -1;
        for (const auto& tick : AutoplayChart::TimeTicks(c.Seconds))
        {
            labels += (labels.empty() ? "" : "|") + tick.Label;
            EXPECT_GT(tick.Seconds, last) << c.Seconds;
            last = tick.Seconds;
        }
        // Comparing the joined text checks the number, order and wording of the ticks at once.
        EXPECT_EQ(labels, c.Labels) << c.Seconds;
    }
}

TEST(AutoplayChartAxisTest, MaximaAreGroupedInThousands)
{
    EXPECT_EQ(AutoplayChart::Grouped(0), "0");
    EXPECT_EQ(AutoplayChart::Grouped(999), "999");
    EXPECT_EQ(AutoplayChart::Grouped(1240), "1,240");
    EXPECT_EQ(AutoplayChart::Grouped(1234567), "1,234,567");
    // The sign takes no part in the grouping, so no comma may follow it directly.
    EXPECT_EQ(AutoplayChart::Grouped(-1240), "-1,240");
    // The smallest `int64_t` has no positive counterpart, so code that simply negates the value
    // before grouping its digits would overflow here.
    EXPECT_EQ(AutoplayChart::Grouped(std::numeric_limits<int64_t>::min()), "-9,223,372,036,854,775,808");
}

} // namespace
} // namespace Hearthly::Merge::App
