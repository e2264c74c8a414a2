/*
 * Works on a temporary copy of the good fixture pack and overwrites one file at a time with eleven
 * kinds of broken or mistyped content. After each write the whole pack is loaded and checked
 * again, which must not throw and must give a line naming the damaged file. The file gets its old
 * bytes back before the next one is touched, so a failure points to a single file.
 */
#include "Config/ContentChecker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace Hearthly::Merge::Config
{
namespace
{

namespace fs = std::filesystem;

// Whatever a content file holds, loading and checking reports it against that file and never
// crashes or throws.
TEST(ContentRobustnessTest, AnyFileMayHoldAnything)
{
    const fs::path good = fs::path(HEARTHLY_TEST_DATA_DIR) / "content-good";
    const fs::path root = fs::temp_directory_path() / ("hearthly-content-robust-" + std::to_string(::getpid()));
    // Clears what an aborted run with the same process id left behind, since a failed ASSERT
    // returns before the cleanup at the end.
    fs::remove_all(root);
    fs::copy(good, root, fs::copy_options::recursive);

    // The brackets balance, so this is valid JSON nested 20,000 arrays deep; code that recursed
    // once per level could exhaust the stack.
    std::string deep(20000, '[');
    deep += std::string(20000, ']');
    // The last entry passes its length because it starts with a zero byte, where a plain literal
    // would end.
    const std::string contents[] = {
        "",
        "null",
        "[]",
        "{}",
        "42",
        "\"text\"",
        deep,
        // Every member a document may have, with the wrong type.
        R"({"Workshops":5,"_chests":{},"Chains":[1,[2]],"_lockedList":"x","_itemsInfoList":[null],"Sprites":[{"Name":3}],
            "_coinValues":[],"_itemPrices":[{"ItemId":[],"Level":{},"Price":true}],"_recipies":[{"Components":7}],
            "LevelsRewards":[[]],"Characters":[{"Dishes":[{"Rewards":[{"ItemId":1e400}]}]}],"Houses":[{"_levels":[{}]}],
            "_bounds":{"Center":[1,2]},"_messageConfigs":[{"Sender":-1}],"_musicSource":["a"],"Scenes":[{"Map":5}],
            "orientation":"orthogonal","width":-3,"height":1e9,"layers":[5,{"type":"tilelayer","name":"level","data":["x"]}],
            "tilesets":[{"firstgid":"1","source":7}],"tiles":[{"id":-1,"properties":{"sprite":1}}]})",
        R"({"orientation":"orthogonal","width":2,"height":1,"tilesets":[{"firstgid":1,"tiles":[{"id":0,"properties":[{"name":"sprite","value":"Ground"}]}]}],
            "layers":[{"type":"tilelayer","name":"level","data":[4294967295,1]},{"type":"tilelayer","name":"level","data":[1,1]}]})",
        "Keys\\En\n\\\n\\\\\\\nKey\\\\x\\",
        std::string("\0\xff\xfe{", 4),
    };

    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(good))
    {
        if (entry.is_regular_file())
        {
            files.push_back(fs::relative(entry.path(), good).generic_string());
        }
    }
    // Keeps the loop below from passing merely because no files were found.
    ASSERT_GT(files.size(), 20u);

    for (const auto& file : files)
    {
        const std::string original = [&] {
            std::ifstream in(root / file, std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), {});
        }();
        for (const auto& content : contents)
        {
            {
                // The inner block closes the stream, so the content is on disk before the check
                // reads it.
                std::ofstream out(root / file, std::ios::binary | std::ios::trunc);
                out << content;
            }
            std::vector<std::string> lines;
            ASSERT_NO_THROW(lines = ContentChecker::LoadAndCheck(root)) << file;
            // A tileset's tiles are reported where the map uses them, naming the tileset.
            const std::string name = fs::path(file).filename().string();
            bool named = false;
            for (const auto& line : lines)
            {
                named = named || line.rfind(file + ": ", 0) == 0 || line.find('"' + name + '"') != std::string::npos;
            }
            EXPECT_TRUE(named) << file << " holding " << content.substr(0, 40);
        }
        std::ofstream(root / file, std::ios::binary | std::ios::trunc) << original;
    }
    // With every file restored the copy must pass again, which shows the problems came from the
    // written contents.
    EXPECT_TRUE(ContentChecker::LoadAndCheck(root).empty());
    fs::remove_all(root);
}

} // namespace
} // namespace Hearthly::Merge::Config
