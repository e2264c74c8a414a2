/*
 * Checks that translations match the English table and that the fonts can draw the texts. Each
 * test fills a ContentPack in memory from short tables, runs TextsChecker::Check and compares the
 * lines it adds, including their order. English goes into Texts and each translation into
 * Translations under its language code, which decides the file name in the messages and the plural
 * forms that are expected. The glyph source may be null, as in the tests that look at keys and
 * forms alone.
 */
#include "Config/TextsChecker.h"

#include "Platform/IFontGlyphs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Hearthly::Merge::Config
{
namespace
{

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Fonts with every character but the ones named.
class FakeGlyphs final : public Platform::IFontGlyphs
{
public:
    explicit FakeGlyphs(std::u32string missing) : _missing(std::move(missing)) {}
    // A character counts as present unless it was named, so a test lists just the gaps it wants.
    bool HasGlyph(char32_t c) const override { return _missing.find(c) == std::u32string::npos; }

private:
    std::u32string _missing;
};

// ASSERT leaves this helper and not the calling test, so after a failed load the test still runs
// on, with the failure recorded.
void Load(Platform::Localisation& table, const std::string& text)
{
    std::vector<Platform::Localisation::TableProblem> problems;
    ASSERT_TRUE(table.LoadTable(text, problems));
    ASSERT_THAT(problems, IsEmpty());
}

// The doubled backslash is a single one in the table, where it separates the key from the text.
// The part after # names a plural form, so the last two lines are one text in two forms.
const char* English = "Keys\\En\n"
                      "UI/Take\\Take\n"
                      "UI/Buy\\Buy {0} for {1}?\n"
                      "UI/Gems#one\\{0} gem\n"
                      "UI/Gems#other\\{0} gems\n";

TEST(TextsCheckerTest, ACompleteTranslationHasNoProblem)
{
    ContentPack pack;
    Load(pack.Texts, English);
    // Russian brings one, few and many but no other, and passes: forms are judged by the language
    // of the table, not by copying those of English.
    Load(pack.Translations["ru"], "Keys\\Ru\nUI/Take\\Забрать\nUI/Buy\\Купить {0} за {1}?\n"
                                  "UI/Gems#one\\{0} самоцвет\nUI/Gems#few\\{0} самоцвета\nUI/Gems#many\\{0} самоцветов\n");
    Load(pack.Translations["de"], "Keys\\De\nUI/Take\\Nehmen\nUI/Buy\\{0} für {1} kaufen?\n"
                                  "UI/Gems#one\\{0} Edelstein\nUI/Gems#other\\{0} Edelsteine\n");
    std::vector<std::string> lines;
    const FakeGlyphs all(U"");
    TextsChecker::Check(pack, &all, lines);
    EXPECT_THAT(lines, IsEmpty());
}

TEST(TextsCheckerTest, MissingKeysFormsAndPlaceholdersAreEachReported)
{
    ContentPack pack;
    Load(pack.Texts, English);
    // A key added in English only, a placeholder lost, a form missing, a form German does not use,
    // a key English does not have.
    Load(pack.Translations["de"], "Keys\\De\n"
                                  "UI/Buy\\Kaufen für {1}?\n"
                                  "UI/Gems#one\\{0} Edelstein\n"
                                  "UI/Gems#few\\{0} Edelsteine\n"
                                  "UI/Old\\Alt\n");
    std::vector<std::string> lines;
    TextsChecker::Check(pack, nullptr, lines);
    EXPECT_THAT(lines, ElementsAre(
                           "texts/de.txt: line 2: \"UI/Buy\" has the placeholders {1}, English has {0} {1}",
                           "texts/de.txt: /: no text for \"UI/Gems#other\" (the \"other\" form of \"UI/Gems\"; English: \"{0} gems\")",
                           "texts/de.txt: /: no text for \"UI/Take\" (English: \"Take\")",
                           "texts/de.txt: line 4: \"UI/Gems#few\" is not a form this language uses",
                           "texts/de.txt: line 5: \"UI/Old\" is not a key of texts/en.txt"));
}

TEST(TextsCheckerTest, RussianNeedsThreeFormsAndEnglishItsTwo)
{
    ContentPack pack;
    // The other form alone marks UI/Gems as a plural text, so the English table is reported for
    // its own missing form too. Russian has one, which English lacks here, and that is not
    // reported as an unknown key.
    Load(pack.Texts, "Keys\\En\nUI/Gems#other\\{0} gems\n");
    Load(pack.Translations["ru"], "Keys\\Ru\nUI/Gems#one\\{0} самоцвет\nUI/Gems#many\\{0} самоцветов\n");
    std::vector<std::string> lines;
    TextsChecker::Check(pack, nullptr, lines);
    EXPECT_THAT(lines, ElementsAre(HasSubstr("texts/en.txt: /: no text for \"UI/Gems#one\""),
                                   HasSubstr("texts/ru.txt: /: no text for \"UI/Gems#few\"")));
}

TEST(TextsCheckerTest, EveryCharacterTheFontsLackIsReportedOncePerTable)
{
    ContentPack pack;
    Load(pack.Texts, "Keys\\En\nUI/A\\Take\nUI/B\\Buy\n");
    Load(pack.Translations["ru"], "Keys\\Ru\nUI/A\\Жжёт\nUI/B\\Ёж\n");
    std::vector<std::string> lines;
    // Lacks just the small ё, U+0451. The capital Ё in UI/B is a different character, so the one
    // line names UI/A.
    const FakeGlyphs noYo(U"ё");
    TextsChecker::Check(pack, &noYo, lines);
    EXPECT_THAT(lines, ElementsAre("texts/ru.txt: line 2: the font has no glyph for \"ё\" (U+0451) in \"UI/A\""));
}

} // namespace
} // namespace Hearthly::Merge::Config
