/*
 * Checks how config texts become lines of a translation table and come back out of it. TextsOf
 * turns a config object into key and text pairs, Merge folds those pairs into the text of an
 * existing table, and ExportToFile does the same with a file on disk. A table is a header line
 * naming the language, then lines of key, backslash and text. Failure is reported through an empty
 * or false result together with an error string.
 */
#include "Config/DialogConfig.h"
#include "Config/TaskTextsExport.h"
#include "Config/AvailableTaskConfig.h"
#include "Platform/Files.h"
#include "Platform/Localisation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

using namespace Hearthly::Merge::Config;
namespace Platform = Hearthly::Platform;

namespace
{

TEST(TaskTextsExportTest, ANewTableHasTheLanguageHeaderAndOneLinePerPresentKey)
{
    AvailableTaskConfig task;
    task.TextOfTask.String1Key = "Title";
    task.TextOfTask.String1 = "Bring logs";
    std::string error;
    // An empty existing table is valid input: it gains the En header, and the single key set on
    // the task yields the single text line.
    auto table = TaskTextsExport::Merge("", TaskTextsExport::TextsOf(task), error);
    ASSERT_TRUE(table);
    EXPECT_EQ(*table, "Keys\\En\nTaskTexts/Title\\Bring logs\n");
}

TEST(TaskTextsExportTest, TheLocalisationReadsBackEveryTextUnchanged)
{
    DialogConfig dialog;
    dialog.Phrases.push_back({});
    dialog.Phrases[0].Line1Key = "Hi_1";
    // Backslash and newline are also the separator and the line end of the table, so this text
    // survives only if Merge encodes both and LoadTable decodes them.
    dialog.Phrases[0].Line1 = "A back\\slash and\na second line";
    dialog.Phrases[0].Line2Key = "Hi_2";
    dialog.Phrases[0].Line2 = "";
    std::string error;
    auto table = TaskTextsExport::Merge("Keys\\Ru\nUI/Ok\\Ok\n", TaskTextsExport::TextsOf(dialog), error);
    ASSERT_TRUE(table) << error;
    EXPECT_THAT(*table, ::testing::StartsWith("Keys\\Ru\nUI/Ok\\Ok\n")) << "the table keeps its own language";
    Platform::Localisation texts;
    std::vector<Platform::Localisation::TableProblem> problems;
    ASSERT_TRUE(texts.LoadTable(*table, problems));
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(texts.GetTranslation("Dialogs/Hi_1"), "A back\\slash and\na second line");
    EXPECT_EQ(texts.GetTranslation("Dialogs/Hi_2"), "");
    EXPECT_EQ(texts.CurrentLanguage(), "Ru");
}

TEST(TaskTextsExportTest, KeysKeepTheirPlaceAndASecondExportChangesNothing)
{
    TaskTextsExport::Pairs pairs = {{"TaskTexts/A", "new"}, {"TaskTexts/C", "c"}};
    std::string error;
    // A is rewritten where it stands, B has no pair and stays, C is new and goes to the end, and
    // the trailing blank line is dropped.
    auto once = TaskTextsExport::Merge("Keys\\En\nTaskTexts/A\\old\nTaskTexts/B\\b\n\n", pairs, error);
    ASSERT_TRUE(once);
    EXPECT_EQ(*once, "Keys\\En\nTaskTexts/A\\new\nTaskTexts/B\\b\nTaskTexts/C\\c\n") << "no blank line written";
    auto twice = TaskTextsExport::Merge(*once, pairs, error);
    EXPECT_EQ(*twice, *once);
}

TEST(TaskTextsExportTest, MalformedTablesAndUnwritableKeysAreRefused)
{
    // In order: a line without a separator, an empty key, a duplicate key, a first line that is no
    // Keys header, a key containing the separator, and a key equal to the header word.
    const std::vector<std::pair<std::string, TaskTextsExport::Pairs>> cases = {
        {"Keys\\En\nno backslash here\n", {}},
        {"Keys\\En\n\\keyless\n", {}},
        {"Keys\\En\nA\\1\nA\\2\n", {}},
        {"Title\\Text\n", {}},
        {"", {{"Bad\\Key", "x"}}},
        {"", {{"Keys", "x"}}},
    };
    for (const auto& [table, pairs] : cases)
    {
        std::string error;
        EXPECT_FALSE(TaskTextsExport::Merge(table, pairs, error)) << table;
        EXPECT_FALSE(error.empty());
    }
}

TEST(TaskTextsExportTest, AFileIsLeftAsItWasOnError)
{
    const auto file = std::filesystem::temp_directory_path() / "hearthly_texts_export_test.txt";
    ASSERT_TRUE(Platform::Files::WriteAtomic(file, "Keys\\En\nbroken\n"));
    std::string error;
    EXPECT_FALSE(TaskTextsExport::ExportToFile(file, {{"TaskTexts/A", "a"}}, error));
    EXPECT_EQ(*Platform::Files::ReadAll(file), "Keys\\En\nbroken\n");
    // With the file gone, the export starts from an empty table and succeeds.
    std::filesystem::remove(file);
    EXPECT_TRUE(TaskTextsExport::ExportToFile(file, {{"TaskTexts/A", "a"}}, error)) << error;
    EXPECT_EQ(*Platform::Files::ReadAll(file), "Keys\\En\nTaskTexts/A\\a\n");
    std::filesystem::remove(file);
}

} // namespace
