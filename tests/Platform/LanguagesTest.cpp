/*
 * Checks how a language is picked and how texts come out in it. Plural rules turn a language and a
 * count into a form name; a table holds one text per key, or one per key and form joined by '#',
 * and fills the count into {0}. Locale variables or browser tags become a list of wanted
 * languages, from which one supported code is chosen. The language switch sits on top: it holds
 * several tables, answers from the selected one and falls back to the English table it was built
 * with. The tests share only the Table helper, so their order does not matter.
 */
#include "Platform/LanguageSwitch.h"
#include "Platform/Localisation.h"
#include "Platform/PluralRules.h"
#include "Platform/SystemLanguage.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace Hearthly::Platform
{
namespace
{

// Builds a table from a header line, such as "Keys\Ru", and lines of key, backslash and text. It
// checks with EXPECT because a function that returns a value cannot use ASSERT: a table that fails
// to load is still returned, and the caller's own checks fail after it.
Localisation Table(const std::string& text)
{
    Localisation table;
    std::vector<Localisation::TableProblem> problems;
    EXPECT_TRUE(table.LoadTable(text, problems));
    EXPECT_TRUE(problems.empty());
    return table;
}

TEST(PluralRulesTest, EachLanguageTakesItsFormForACount)
{
    struct Case
    {
        const char* Language;
        int64_t Count;
        const char* Form;
    };
    // Russian goes by the last digits: 1 gives "one", 2 to 4 "few", the rest "many", and 11 to 14
    // are "many" whatever their last digit. So 101 is "one" but 111 is "many". The sign is ignored
    // (-3 is "few"), the case of the code too, and the unknown "xx" still gets an answer.
    const Case cases[] = {
        {"en", 0, "other"}, {"en", 1, "one"},  {"En", 2, "other"}, {"de", 1, "one"},   {"de", 21, "other"},
        {"ru", 1, "one"},   {"ru", 2, "few"},  {"ru", 4, "few"},   {"ru", 5, "many"},  {"ru", 0, "many"},
        {"ru", 11, "many"}, {"ru", 12, "many"}, {"ru", 14, "many"}, {"ru", 21, "one"}, {"Ru", 22, "few"},
        {"ru", 111, "many"}, {"ru", 101, "one"}, {"ru", 2500, "many"}, {"ru", -3, "few"}, {"xx", 1, "one"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(PluralRules::FormFor(c.Language, c.Count), c.Form) << c.Language << " " << c.Count;
    }
    EXPECT_EQ(PluralRules::FormsOf("ru").size(), 3u);
    EXPECT_EQ(PluralRules::FormsOf("de").size(), 2u);
}

TEST(LocalisationFormsTest, ACountedKeyTakesItsLanguagesFormAndFillsTheCount)
{
    const Localisation ru = Table("Keys\\Ru\n"
                                  "UI/Coins#one\\{0} монета\n"
                                  "UI/Coins#few\\{0} монеты\n"
                                  "UI/Coins#many\\{0} монет\n"
                                  "UI/Plain\\Всего {0}\n");
    EXPECT_EQ(ru.FormatCount("UI/Coins", 1), "1 монета");
    EXPECT_EQ(ru.FormatCount("UI/Coins", 2), "2 монеты");
    EXPECT_EQ(ru.FormatCount("UI/Coins", 5), "5 монет");
    EXPECT_EQ(ru.FormatCount("UI/Coins", 21), "21 монета");
    // The table has no line for the bare key, only lines with a form, yet the bare key counts as
    // present.
    EXPECT_TRUE(ru.Contains("UI/Coins"));
    EXPECT_TRUE(ru.HasForms("UI/Coins"));
    // The key has to match up to the '#': being the start of "UI/Coins" is not enough.
    EXPECT_FALSE(ru.HasForms("UI/Coin"));
    // A key without forms is filled the same way; an unknown key gives nothing.
    EXPECT_EQ(ru.FormatCount("UI/Plain", 3), "Всего 3");
    EXPECT_EQ(ru.FormatCount("UI/Missing", 3), "");

    // A form the table lacks falls back to "other".
    const Localisation en = Table("Keys\\En\nUI/Gems#other\\{0} gems\n");
    // A count of 1 asks for "one" in English; only "other" is there, so the plural text is used
    // instead of nothing.
    EXPECT_EQ(en.FormatCount("UI/Gems", 1), "1 gems");
}

TEST(SystemLanguageTest, TheLocaleVariablesNameTheWantedLanguages)
{
    struct Case
    {
        std::map<std::string, std::string> Variables;
        std::string Chosen;
    };
    // LC_ALL beats LC_MESSAGES, which beats LANG. Only the language part of a value counts:
    // region, encoding and "@" suffix are dropped, so "ru_UA.KOI8-U" gives "ru". With nothing set,
    // or nothing supported, the answer is "en".
    const std::vector<Case> cases = {
        {{}, "en"},
        {{{"LANG", "de_DE.UTF-8"}}, "de"},
        {{{"LANG", "ru_RU.UTF-8"}, {"LC_MESSAGES", "de_AT"}}, "de"},
        {{{"LANG", "de_DE"}, {"LC_MESSAGES", "de_AT"}, {"LC_ALL", "ru_UA.KOI8-U"}}, "ru"},
        // LANGUAGE goes first, in its order, skipping what the game lacks.
        {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "fr:ru:en"}}, "ru"},
        // ... but not under the plain C locale.
        {{{"LC_ALL", "C"}, {"LANGUAGE", "ru"}}, "en"},
        {{{"LANG", "fr_FR.UTF-8"}}, "en"},
        {{{"LANG", "POSIX"}}, "en"},
        {{{"LANG", "ru@latin"}}, "ru"},
    };
    const std::vector<std::string> supported = {"en", "de", "ru"};
    for (const Case& c : cases)
    {
        // Stands for getenv: null means unset. The pointer it returns lies inside the case's map,
        // so it stays valid while the cases live.
        const auto wanted = SystemLanguage::FromLocale([&c](const char* name) -> const char* {
            auto it = c.Variables.find(name);
            return it != c.Variables.end() ? it->second.c_str() : nullptr;
        });
        EXPECT_EQ(SystemLanguage::Choose(wanted, supported), c.Chosen);
    }
}

TEST(SystemLanguageTest, BrowserTagsChooseTheSameWay)
{
    const std::vector<std::string> supported = {"en", "de", "ru"};
    // The first wanted language that is supported wins: "fr" is skipped and "de-CH" counts as
    // "de", ahead of the exact "en" after it.
    EXPECT_EQ(SystemLanguage::Choose(std::vector<std::string>{"fr-CA", "de-CH", "en"}, supported), "de");
    EXPECT_EQ(SystemLanguage::Choose(std::vector<std::string>{"RU"}, supported), "ru");
    EXPECT_EQ(SystemLanguage::Choose(std::vector<std::string>{"", "zh-Hans"}, supported), "en");
    EXPECT_EQ(SystemLanguage::CodeOf("de_DE.UTF-8"), "de");
    EXPECT_EQ(SystemLanguage::CodeOf("C.UTF-8"), "");
}

TEST(LanguageSwitchTest, SelectsATableRaisesChangedOnceAndFallsBackToEnglish)
{
    const Localisation en = Table("Keys\\En\nUI/Take\\Take\nUI/New\\New thing\nUI/Gems#one\\{0} gem\nUI/Gems#other\\{0} gems\n");
    const Localisation ru = Table("Keys\\Ru\nUI/Take\\Забрать\nUI/Gems#one\\{0} самоцвет\nUI/Gems#few\\{0} самоцвета\n"
                                  "UI/Gems#many\\{0} самоцветов\n");
    // The switch keeps referring to this very table, as the address check at the end shows, so the
    // table must outlive it.
    LanguageSwitch languages(en);
    languages.Add("ru", ru);
    int changes = 0;
    auto connection = languages.Changed().Subscribe([&changes] { ++changes; });
    EXPECT_EQ(languages.Code(), "en");
    EXPECT_EQ(languages.Codes(), (std::vector<std::string>{"en", "ru"}));
    EXPECT_EQ(languages.GetTranslation("UI/Take"), "Take");

    EXPECT_FALSE(languages.Select("fr"));
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(languages.Select("ru"));
    // Selecting the language already in use succeeds but raises no second change.
    EXPECT_TRUE(languages.Select("ru"));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(languages.CurrentLanguage(), "ru");
    EXPECT_EQ(languages.GetTranslation("UI/Take"), "Забрать");
    EXPECT_EQ(languages.FormatCount("UI/Gems", 2500), "2500 самоцветов");
    EXPECT_EQ(languages.FormatCount("UI/Gems", 3), "3 самоцвета");
    // A key the translation lacks shows in English, not as nothing.
    EXPECT_EQ(languages.GetTranslation("UI/New"), "New thing");
    // A key that English lacks too gives null, so a caller can tell it from an empty text.
    EXPECT_EQ(languages.TryGetTranslation("UI/Missing"), nullptr);
    EXPECT_EQ(languages.TableOf("en"), &en);
    EXPECT_EQ(languages.TableOf("fr"), nullptr);
}

} // namespace
} // namespace Hearthly::Platform
