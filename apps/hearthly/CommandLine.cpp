/*
 * Reads the arguments in two stages: a loop takes them from left to right into Options, then a row
 * of checks refuses combinations that cannot run together. The checks wait for the end of the
 * loop, so the order of the options does not matter to them. The first problem ends the parse with
 * its text, and nullopt means success. A repeated option overwrites its earlier value.
 */
#include "CommandLine.h"

#include <algorithm>

#include "Platform/LocalDateTime.h"

#include <charconv>
#include <string>

namespace Hearthly::Merge::App
{

std::optional<std::string> CommandLine::Parse(const std::vector<std::string>& args, Options& options)
{
    for (size_t i = 0; i < args.size(); ++i)
    {
        const std::string& a = args[i];
        // Takes the argument after the current one and moves i onto it, so the loop goes on behind
        // it. At the end of the list it gives nullopt and leaves i alone. The next argument is
        // taken whatever it looks like: in "--data-dir --headless" the folder is "--headless" and
        // headless mode stays off.
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size())
            {
                return std::nullopt;
            }
            return args[++i];
        };
        if (a == "--data-dir")
        {
            auto v = value();
            if (!v || v->empty())
            {
                return "--data-dir needs a folder";
            }
            options.DataDir = *v;
        }
        else if (a == "--content")
        {
            auto v = value();
            if (!v || v->empty())
            {
                return "--content needs a folder";
            }
            options.ContentDir = *v;
        }
        else if (a == "--check-content")
        {
            options.CheckContent = true;
            // The folder is optional here, so the next argument is looked at before it is taken:
            // "--check-content maps" reads maps as the folder, while "--check-content --seed 5"
            // leaves --seed to the next turn of the loop.
            if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0)
            {
                options.ContentDir = args[++i];
            }
        }
        else if (a == "--language")
        {
            auto v = value();
            // A code of two or three small letters; whether the content has its texts is known
            // once the content is loaded.
            const bool code = v && v->size() >= 2 && v->size() <= 3 &&
                              std::all_of(v->begin(), v->end(), [](char c) { return c >= 'a' && c <= 'z'; });
            if (!code)
            {
                return "--language needs a language code such as en, de or ru";
            }
            options.Language = *v;
        }
        else if (a == "--export-texts")
        {
            auto v = value();
            if (!v || v->empty())
            {
                return "--export-texts needs a file";
            }
            options.ExportTexts = *v;
        }
        else if (a == "--headless")
        {
            options.Headless = true;
        }
        else if (a == "--autoplay")
        {
            // Autoplay implies headless, so --clock is accepted with it even when --headless is
            // not given.
            options.Headless = true;
            options.Autoplay = true;
        }
        else if (a == "--minutes")
        {
            auto v = value();
            int64_t minutes = 0;
            const char* end = v ? v->data() + v->size() : nullptr;
            const auto read = v ? std::from_chars(v->data(), end, minutes) : std::from_chars_result{};
            // The test of v comes first because the empty result used without a value carries no
            // error of its own. The read must reach the end, so "90m" is refused although 90 was
            // read, and "-5" parses but fails the test against 0.
            if (!v || v->empty() || read.ec != std::errc() || read.ptr != end || minutes <= 0)
            {
                return "--minutes needs a whole number of minutes above 0";
            }
            options.AutoplayMinutes = minutes;
        }
        else if (a == "--report")
        {
            auto v = value();
            if (!v || v->empty())
            {
                return "--report needs a folder";
            }
            options.AutoplayReport = *v;
        }
        else if (a == "--script")
        {
            auto v = value();
            if (!v || v->empty())
            {
                return "--script needs a file";
            }
            options.Script = *v;
        }
        else if (a == "--level")
        {
            auto v = value();
            if (!v || v->empty())
            {
                return "--level needs a Tiled map file (.tmj)";
            }
            options.Level = *v;
        }
        else if (a == "--seed")
        {
            auto v = value();
            uint32_t seed = 0;
            const char* end = v ? v->data() + v->size() : nullptr;
            const auto read = v ? std::from_chars(v->data(), end, seed) : std::from_chars_result{};
            // Zero is a valid seed. An unsigned from_chars takes no minus sign, so "-1" is
            // refused, and 4294967296 comes back as out of range.
            if (!v || v->empty() || read.ec != std::errc() || read.ptr != end)
            {
                return "--seed needs a whole number from 0 to 4294967295";
            }
            options.Seed = seed;
        }
        else if (a == "--clock")
        {
            auto v = value();
            // The text is parsed only to prove it readable; options keep the text itself.
            if (!v || !Platform::LocalDateTime::ParseIso(*v))
            {
                return "--clock needs a date and time such as 2025-01-01T12:00:00+00:00";
            }
            options.Clock = *v;
        }
        else if (a == "--server")
        {
            auto v = value();
            // Just the scheme, in small letters, and a length of up to 2048 are checked.
            if (!v || !(v->starts_with("http://") || v->starts_with("https://")) || v->size() > 2048)
            {
                return "--server needs a URL such as http://127.0.0.1:7350";
            }
            options.Server = *v;
        }
        else if (a == "--size")
        {
            auto v = value();
            const auto x = v ? v->find('x') : std::string::npos;
            int width = 0;
            int height = 0;
            bool read = x != std::string::npos;
            if (read)
            {
                const char* begin = v->data();
                const char* middle = begin + x;
                const char* end = begin + v->size();
                const auto w = std::from_chars(begin, middle, width);
                const auto h = std::from_chars(middle + 1, end, height);
                // Each number must fill its side of the x. For "360x640" x is 3, the width stops
                // at the x and the height at the end of the text. "x640" and "360x" have an empty
                // side, and "360x640x2" leaves the height short of the end.
                read = x > 0 && w.ec == std::errc() && w.ptr == middle && h.ec == std::errc() && h.ptr == end &&
                       middle + 1 != end;
            }
            if (!read || width < Options::MinWindowSide || height < Options::MinWindowSide ||
                width > Options::MaxWindowSide || height > Options::MaxWindowSide)
            {
                return "--size needs WIDTHxHEIGHT in pixels, each from " + std::to_string(Options::MinWindowSide) +
                       " to " + std::to_string(Options::MaxWindowSide) + " (such as 360x640)";
            }
            options.WindowWidth = width;
            options.WindowHeight = height;
        }
        else if (a == "--frame-stats")
        {
            auto v = value();
            if (!v || v->empty())
            {
                return "--frame-stats needs a file";
            }
            options.FrameStats = *v;
        }
        else if (a == "--frame-time")
        {
            options.ShowFrameTime = true;
        }
        else if (a == "--no-spawners")
        {
            options.Spawners = false;
        }
        else if (a == "--version")
        {
            options.ShowVersion = true;
        }
        else if (a == "--help" || a == "-h")
        {
            // Only a flag: the arguments after it are still read, and a bad one still gives an
            // error.
            options.ShowHelp = true;
        }
        else
        {
            return "unknown option: " + a;
        }
    }
    // Accepted minutes are above 0, so 0 here means that --minutes was not given.
    if ((options.AutoplayMinutes > 0 || options.AutoplayReport != "autoplay-report") && !options.Autoplay)
    {
        return "--minutes and --report run only with --autoplay";
    }
    if (options.Autoplay && options.Script)
    {
        return "--autoplay plays by itself: it takes no --script";
    }
    // A headless run needs something to do: a script, autoplay or one of the one-off tasks such as
    // --check-content or --version.
    if (options.Headless && !options.Autoplay && !options.Script && !options.CheckContent && !options.ExportTexts && !options.ShowVersion && !options.ShowHelp)
    {
        return "--headless needs --script FILE";
    }
    if (options.Clock && !options.Headless)
    {
        return "--clock runs only with --headless (the desktop game uses the system clock)";
    }
    if (options.Script && !options.Headless)
    {
        return "--script runs only with --headless";
    }
    // The checks above have tied a script to --headless and kept it apart from autoplay, so a
    // script here means a scripted headless run.
    if (options.FrameStats && (!options.Script || options.Autoplay))
    {
        return "--frame-stats runs only with --headless --script";
    }
    return std::nullopt;
}

void CommandLine::PrintUsage(std::ostream& out)
{
    // The forms follow the checks in Parse: --clock and --frame-stats stand only with --headless,
    // --minutes and --report only with hearthly-autoplay. A new option needs a place here as well
    // as a branch in Parse.
    out << "Usage: hearthly [--data-dir DIR] [--content DIR] [--level FILE] [--seed N] [--frame-time] [--no-spawners]\n"
           "                [--server URL] [--size WxH] [--language CODE]\n"
           "       hearthly --headless [--level FILE] [--seed N] [--data-dir DIR] [--frame-time] [--no-spawners]\n"
           "                [--clock ISO8601] [--server URL] [--size WxH] [--language CODE] [--frame-stats FILE.json] --script FILE\n"
           "       hearthly-autoplay [--minutes N] [--seed N] [--report DIR] [--content DIR] [--data-dir DIR]\n"
           "       hearthly --check-content [DIR]\n"
           "       hearthly --export-texts FILE [--content DIR]\n"
           "       hearthly --version\n";
}

} // namespace Hearthly::Merge::App
