/*
 * Turns the text of a script into a list of commands, one per line, and gives up at the first line
 * it cannot accept. Parse cuts off comments and splits the line into words; ReadCommand chooses by
 * the first word and passes pointer and house commands on to their own readers. Each reader
 * returns an error text, empty on success, and Parse puts the source and line in front of it.
 * Ranges and names are checked here because execution relies on them: the house commands
 * dereference the parsed house name without testing it.
 */
#include "HeadlessScript.h"

#include "Core/HouseId.h"
#include "Platform/RealText.h"

#include <charconv>
#include <version>
#include <cmath>

namespace Hearthly::Merge::App
{

namespace
{

// Splits at spaces, tabs and carriage returns, so lines ending in CR LF read the same as plain
// ones. The words are views into the line and must not outlive its text; whatever a command keeps
// is copied into a string.
std::vector<std::string_view> Words(std::string_view line)
{
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size())
    {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
        {
            ++i;
        }
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
        {
            ++i;
        }
        // Blanks at the end of the line leave nothing after them, and no empty word may be added
        // for that.
        if (i > start)
        {
            words.push_back(line.substr(start, i - start));
        }
    }
    return words;
}

// Accepts a word only if all of it is one decimal integer: "-5" gives -5, while "12ms", "1.5", an
// empty word and a number too large for 64 bits give nothing.
std::optional<int64_t> Integer(std::string_view word)
{
    int64_t value = 0;
    const char* end = word.data() + word.size();
    if (!word.empty() && word.front() == '+')
    {
        return std::nullopt;
    }
    auto [ptr, ec] = std::from_chars(word.data(), end, value);
    // Stopping before the end means trailing characters, as in "12ms", where from_chars itself
    // reports success after the 12.
    if (ec != std::errc() || ptr != end)
    {
        return std::nullopt;
    }
    return value;
}

std::optional<float> Real(std::string_view word)
{
#if __cpp_lib_to_chars >= 201611L
    float value = 0;
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, value);
    // from_chars also reads "inf" and "nan", which are no positions on a screen, hence the finite
    // test.
    if (ec != std::errc() || ptr != end || !std::isfinite(value))
    {
        return std::nullopt;
    }
    return value;
#else
    // No floating-point from_chars in this standard library (the browser build).
    if (word.starts_with('+'))
    {
        return std::nullopt;
    }
    const auto value = Platform::RealText::ParseFloat(word);
    if (!value || !std::isfinite(*value))
    {
        return std::nullopt;
    }
    return value;
#endif
}

// Compares without regard to ASCII case, but lowers only the text, so the suffix must be given in
// lower case: "Shot.PNG" ends with ".png".
bool EndsWith(std::string_view text, std::string_view suffix)
{
    // Without this test the unsigned subtraction in the loop would wrap around for a text shorter
    // than the suffix.
    if (text.size() < suffix.size())
    {
        return false;
    }
    for (size_t i = 0; i < suffix.size(); ++i)
    {
        char c = text[text.size() - suffix.size() + i];
        if (c >= 'A' && c <= 'Z')
        {
            c = static_cast<char>(c - 'A' + 'a');
        }
        if (c != suffix[i])
        {
            return false;
        }
    }
    return true;
}

// Checks only the form of the name, 1 to 100 ASCII letters, digits, dots, underscores or hyphens.
// Whether such a button exists is found out when the command runs.
bool IsButtonName(std::string_view word)
{
    if (word.empty() || word.size() > 100)
    {
        return false;
    }
    for (char c : word)
    {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letter && c != '.' && c != '_' && c != '-')
        {
            return false;
        }
    }
    return true;
}

// Reads the points of a pointer command: `count` points of cells (integers) or, after "px", of
// pixels. Returns an error text, empty on success.
std::string ReadPoints(const std::vector<std::string_view>& words, size_t count, ScriptCommand& command)
{
    // Index of the first coordinate: 1 after the command name, 2 when "px" stands between them.
    size_t first = 1;
    if (words.size() > 1 && words[1] == "px")
    {
        command.Pixels = true;
        first = 2;
    }
    const std::string usage = std::string(words[0]) + (command.Pixels ? " px" : "") +
                              (count == 1 ? (command.Pixels ? " X Y" : " COLUMN ROW")
                                          : (command.Pixels ? " X1 Y1 X2 Y2" : " COLUMN1 ROW1 COLUMN2 ROW2"));
    // Two numbers per point: "drag 1 1 4 2" has 1 + 4 = 5 words, and with "px" it has 6. The exact
    // count also keeps the indexing below within the words.
    if (words.size() != first + 2 * count)
    {
        return "expected '" + usage + "'";
    }
    // Room for two points, so count may be 1 or 2 at most. Even positions fill x and odd ones y,
    // point after point.
    Platform::Vector2 points[2];
    for (size_t i = 0; i < 2 * count; ++i)
    {
        const std::string_view word = words[first + i];
        float value = 0;
        if (command.Pixels)
        {
            auto real = Real(word);
            if (!real)
            {
                return "'" + std::string(word) + "' is not a number of pixels (in '" + usage + "')";
            }
            value = *real;
        }
        else
        {
            auto integer = Integer(word);
            // Negative cells are let through. Whole numbers within these limits fit a float
            // exactly, so the conversion below loses nothing.
            if (!integer || *integer < -100000 || *integer > 100000)
            {
                return "'" + std::string(word) + "' is not a cell column or row (in '" + usage + "')";
            }
            value = static_cast<float>(*integer);
        }
        (i % 2 == 0 ? points[i / 2].x : points[i / 2].y) = value;
    }
    command.From = points[0];
    // A command with a single point gets the same point at both ends.
    command.To = count == 2 ? points[1] : points[0];
    return {};
}

// The caller has already made sure that the second word is "house" or "upgrade"; anything but
// "house" is read as an upgrade here.
std::string ReadHouseCheat(const std::vector<std::string_view>& words, ScriptCommand& command)
{
    const bool house = words[1] == "house";
    command.What = house ? ScriptCommand::Kind::CheatHouse : ScriptCommand::Kind::CheatUpgrade;
    const std::string usage = house ? "cheat house NAME LEVEL" : "cheat upgrade NAME SECONDS";
    if (words.size() != 4)
    {
        return "expected '" + usage + "'";
    }
    // The command keeps only the name, and execution parses it again without a check, so an
    // unknown name has to be stopped here.
    if (!TryParseHouseIdName(words[2]))
    {
        return "'" + std::string(words[2]) + "' is no house (SheriffHouse, Storage, FishFarm, CowFarm, ChickenCoop)";
    }
    auto amount = Integer(words[3]);
    // The third number is a level from -1 to 18 for a house, but a count of seconds from 0 for an
    // upgrade.
    const int64_t low = house ? -1 : 0;
    const int64_t high = house ? 18 : HeadlessScript::MaxAwaySeconds;
    if (!amount || *amount < low || *amount > high)
    {
        return "expected '" + usage + "' with " + (house ? "LEVEL" : "SECONDS") + " a whole number from " +
               std::to_string(low) + " to " + std::to_string(high);
    }
    command.Path = std::string(words[2]);
    command.Amount = *amount;
    return {};
}

// Needs at least one word; Parse skips empty lines before calling it. On an error the command may
// be partly filled and must be dropped.
std::string ReadCommand(const std::vector<std::string_view>& words, ScriptCommand& command)
{
    using Kind = ScriptCommand::Kind;
    const std::string_view name = words[0];
    struct PointerCommand
    {
        std::string_view Name;
        Kind What;
        size_t Points;
    };
    static constexpr PointerCommand pointerCommands[] = {
        {"down", Kind::Down, 1}, {"move", Kind::Move, 1}, {"up", Kind::Up, 1},
        {"tap", Kind::Tap, 1},   {"drag", Kind::Drag, 2},
    };
    for (const auto& pointer : pointerCommands)
    {
        if (name == pointer.Name)
        {
            command.What = pointer.What;
            return ReadPoints(words, pointer.Points, command);
        }
    }
    if (name == "wait")
    {
        command.What = Kind::Wait;
        // A wrong number of words becomes a missing value, so it ends in the same usage message as
        // a bad number.
        auto ms = words.size() == 2 ? Integer(words[1]) : std::nullopt;
        if (!ms || *ms < 0 || *ms > HeadlessScript::MaxWaitMs)
        {
            return "expected 'wait MS' with MS a whole number of milliseconds from 0 to " +
                   std::to_string(HeadlessScript::MaxWaitMs);
        }
        command.Amount = *ms;
        return {};
    }
    // Must come before the general cheat branch, which knows only counters and would refuse these
    // two. The size test guards words[1]; a lone "cheat" falls through to that branch and gets its
    // usage text.
    if (name == "cheat" && words.size() >= 2 && (words[1] == "house" || words[1] == "upgrade"))
    {
        return ReadHouseCheat(words, command);
    }
    if (name == "away")
    {
        command.What = Kind::Away;
        auto seconds = words.size() == 2 ? Integer(words[1]) : std::nullopt;
        if (!seconds || *seconds < 0 || *seconds > HeadlessScript::MaxAwaySeconds)
        {
            return "expected 'away SECONDS' with SECONDS a whole number from 0 to " +
                   std::to_string(HeadlessScript::MaxAwaySeconds);
        }
        command.Amount = *seconds;
        return {};
    }
    if (name == "cheat")
    {
        command.What = Kind::Cheat;
        static constexpr std::pair<std::string_view, ScriptCommand::Counter> counters[] = {
            {"coins", ScriptCommand::Counter::Coins},
            {"gems", ScriptCommand::Counter::Gems},
            {"energy", ScriptCommand::Counter::Energy},
            {"xp", ScriptCommand::Counter::Xp},
            {"seeds", ScriptCommand::Counter::Seeds},
        };
        // Tells a matched counter from a value that Which merely started with.
        bool known = false;
        if (words.size() == 3)
        {
            for (const auto& [word, counter] : counters)
            {
                if (words[1] == word)
                {
                    command.Which = counter;
                    known = true;
                }
            }
        }
        auto amount = words.size() == 3 ? Integer(words[2]) : std::nullopt;
        if (!known || !amount || *amount < 0 || *amount > HeadlessScript::MaxCheat)
        {
            return "expected 'cheat coins|gems|energy|xp N' or 'cheat seeds 1' with N a whole number from 0 to " +
                   std::to_string(HeadlessScript::MaxCheat);
        }
        command.Amount = *amount;
        return {};
    }
    if (name == "screenshot" || name == "dump")
    {
        const bool screenshot = name == "screenshot";
        command.What = screenshot ? Kind::Screenshot : Kind::Dump;
        const std::string_view extension = screenshot ? ".png" : ".json";
        // The extension is required, so a file name of the wrong type fails before any of the
        // script has run.
        if (words.size() != 2 || !EndsWith(words[1], extension))
        {
            return "expected '" + std::string(name) + " FILE" + std::string(extension) + "'";
        }
        command.Path = std::string(words[1]);
        return {};
    }
    if (name == "press")
    {
        command.What = Kind::Press;
        if (words.size() != 2 || !IsButtonName(words[1]))
        {
            return "expected 'press NAME' with NAME a button's name such as hud.storage (letters, digits, '.', "
                   "'_' and '-')";
        }
        command.Path = std::string(words[1]);
        return {};
    }
    if (name == "key")
    {
        command.What = Kind::Key;
        if (words.size() != 2 || words[1] != "back")
        {
            return "expected 'key back'";
        }
        command.Path = std::string(words[1]);
        return {};
    }
    return "unknown command '" + std::string(name) +
           "' (commands: down, move, up, tap, drag, wait, cheat, away, screenshot, dump, press, key)";
}

} // namespace

// Returns all the commands or none: on a bad line, error is set and the commands read so far are
// dropped. A script of only blanks and comments gives an empty list, which is a success.
std::optional<std::vector<ScriptCommand>> HeadlessScript::Parse(std::string_view text, std::string_view source,
                                                                std::string& error)
{
    std::vector<ScriptCommand> commands;
    int lineNumber = 0;
    size_t start = 0;
    // A text that ends in a newline gets one more, empty line here, which is skipped. Without a
    // final newline, end becomes the text's size and start goes one past it, which ends the loop.
    while (start <= text.size())
    {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
        {
            end = text.size();
        }
        std::string_view line = text.substr(start, end - start);
        // Counted before blank lines are skipped, so the numbers in messages match the script as
        // an editor shows it.
        ++lineNumber;
        start = end + 1;
        // The mark starts a comment wherever it stands, even inside a word, so a file name in a
        // script cannot contain it.
        if (const size_t hash = line.find('#'); hash != std::string_view::npos)
        {
            line = line.substr(0, hash);
        }
        const auto words = Words(line);
        if (words.empty())
        {
            continue;
        }
        ScriptCommand command;
        command.Line = lineNumber;
        if (std::string problem = ReadCommand(words, command); !problem.empty())
        {
            error = std::string(source) + ":" + std::to_string(lineNumber) + ": " + problem;
            return std::nullopt;
        }
        commands.push_back(std::move(command));
    }
    return commands;
}

} // namespace Hearthly::Merge::App
