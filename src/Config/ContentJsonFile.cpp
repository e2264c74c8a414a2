/*
 * Turns a content file on disk into text or a JSON document, and failures on the way into entries
 * in the caller's ContentProblems. ReadJson chains the two halves: ReadText checks path, type and
 * size before it opens the file, and ParseJson parses the text while watching for repeated member
 * names. An empty optional means the cause has already been recorded, so callers can stop without
 * reporting it again. A returned document can still come with problems, because a repeated member
 * does not fail the parse. IsSafeRelativePath stands apart and judges the path string alone,
 * without touching the disk.
 */
#include "Config/ContentJsonFile.h"

#include <fstream>
#include <set>
#include <sstream>
#include <system_error>
#include <vector>

namespace Hearthly::Merge::Config
{

std::optional<std::string> ContentJsonFile::ReadText(const std::filesystem::path& root, const std::string& file,
                                                     ContentProblems& problems)
{
    std::error_code error;
    const std::filesystem::path path = root / file;
    auto status = std::filesystem::status(path, error);
    if (error || !std::filesystem::exists(status))
    {
        problems.Add(file, "/", "missing file");
        return std::nullopt;
    }
    if (!std::filesystem::is_regular_file(status))
    {
        problems.Add(file, "/", "not a regular file");
        return std::nullopt;
    }
    auto size = std::filesystem::file_size(path, error);
    if (error)
    {
        problems.Add(file, "/", "cannot read the file: " + error.message());
        return std::nullopt;
    }
    // Checked before opening, so a huge file is not loaded first; exactly MaxFileSize bytes still
    // passes.
    if (size > MaxFileSize)
    {
        problems.Add(file, "/", "file too large (" + std::to_string(size) + " bytes)");
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        problems.Add(file, "/", "cannot open the file");
        return std::nullopt;
    }
    std::ostringstream content;
    // An empty file sets failbit on content, not on in, so it comes back as an empty string rather
    // than nullopt; ParseJson then reports it as malformed.
    content << in.rdbuf();
    if (in.bad())
    {
        problems.Add(file, "/", "cannot read the file");
        return std::nullopt;
    }
    return content.str();
}

std::optional<nlohmann::json> ContentJsonFile::ParseJson(const std::string& text, const std::string& file,
                                                         ContentProblems& problems)
{
    // nlohmann keeps the last of two equal member names without a word; a designer who wrote a list
    // twice would silently lose the first, so duplicates are reported with their JSON pointer.
    struct Frame
    {
        bool IsObject = false;
        std::set<std::string> Keys;
        std::string Token;
        std::size_t Count = 0;
    };
    // One frame for each open object or array, outermost first; Token is the member or index being
    // read in it. For {"Chains":[{"Id":1,"Id":2}]} the tokens are Chains, 0 and Id when the second
    // Id arrives, so pointer gives /Chains/0/Id.
    std::vector<Frame> frames;
    std::vector<std::string> duplicates;
    auto pointer = [&frames](const std::string& last) {
        std::string path;
        for (std::size_t i = 0; i + 1 < frames.size(); ++i)
        {
            path += "/" + frames[i].Token;
        }
        return path + "/" + last;
    };
    auto beginElement = [&frames] {
        if (!frames.empty() && !frames.back().IsObject)
        {
            frames.back().Token = std::to_string(frames.back().Count++);
        }
    };
    nlohmann::json::parser_callback_t callback = [&](int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        using Event = nlohmann::json::parse_event_t;
        switch (event)
        {
        case Event::object_start:
        case Event::array_start:
            beginElement();
            frames.push_back(Frame{event == Event::object_start, {}, {}, 0});
            break;
        case Event::object_end:
        case Event::array_end:
            if (!frames.empty())
            {
                frames.pop_back();
            }
            break;
        case Event::key:
            if (!frames.empty() && parsed.is_string())
            {
                const auto& key = parsed.get_ref<const std::string&>();
                std::string token;
                for (char c : key)
                {
                    // JSON Pointer escapes: "a/b" becomes "a~1b". Keys holds the raw name, so
                    // escaping plays no part in the comparison.
                    token += c == '~' ? std::string("~0") : c == '/' ? std::string("~1") : std::string(1, c);
                }
                frames.back().Token = token;
                if (!frames.back().Keys.insert(key).second)
                {
                    duplicates.push_back(pointer(token));
                }
            }
            break;
        case Event::value:
            beginElement();
            break;
        }
        return true;
    };
    try
    {
        auto document = nlohmann::json::parse(text, callback);
        for (const auto& place : duplicates)
        {
            problems.Add(file, place, "member written twice; only the last one counts");
        }
        return document;
    }
    catch (const nlohmann::json::parse_error& e)
    {
        // Turn the byte offset into a line and column a designer can find.
        std::size_t line = 1;
        std::size_t column = 1;
        std::size_t end = std::min<std::size_t>(e.byte > 0 ? e.byte - 1 : 0, text.size());
        for (std::size_t i = 0; i < end; ++i)
        {
            if (text[i] == '\n')
            {
                ++line;
                column = 1;
            }
            else
            {
                ++column;
            }
        }
        std::string what = e.what();
        // nlohmann's text starts with "[json.exception.parse_error.101] parse error at line 1, column 2: ".
        if (auto colon = what.find(": "); colon != std::string::npos)
        {
            what = what.substr(colon + 2);
        }
        problems.Add(file, "line " + std::to_string(line) + ", column " + std::to_string(column),
                     "malformed JSON: " + what);
    }
    catch (const std::exception& e)
    {
        // Other nlohmann errors, such as a number too large for a double, carry no byte offset, so
        // the problem points at the whole file.
        problems.Add(file, "/", std::string("malformed JSON: ") + e.what());
    }
    return std::nullopt;
}

std::optional<nlohmann::json> ContentJsonFile::ReadJson(const std::filesystem::path& root, const std::string& file,
                                                        ContentProblems& problems)
{
    auto text = ReadText(root, file, problems);
    if (!text)
    {
        return std::nullopt;
    }
    return ParseJson(*text, file, problems);
}

bool ContentJsonFile::IsSafeRelativePath(const std::string& path)
{
    if (path.empty() || path.find('\0') != std::string::npos || path.find('\\') != std::string::npos)
    {
        return false;
    }
    std::filesystem::path p(path);
    // On Windows neither "C:x" nor "/x" is absolute, so the root name and the root directory are
    // tested separately.
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory())
    {
        return false;
    }
    // Whole components are compared: "a/../b" is refused although it would end inside the folder,
    // while "a..b" passes.
    for (const auto& part : p)
    {
        if (part == "..")
        {
            return false;
        }
    }
    return true;
}

} // namespace Hearthly::Merge::Config
