#include "Platform/Format.h"

#include <gtest/gtest.h>

#include <ostream>

namespace Hearthly::Platform
{
namespace
{

enum class Kind
{
    Apple = 3
};

struct Named
{
    const char* name;
};

// Gives Named a text form through stream output, which is how Format gets "<n>" for a type of the
// test's own.
std::ostream& operator<<(std::ostream& out, const Named& named)
{
    return out << "<" << named.name << ">";
}

TEST(FormatTest, FillsPlaceholdersByIndexInAnyOrderAndRepeated)
{
    EXPECT_EQ(Format("Unable to correct level {0} for item with id {1}", 4, "Apple"),
              "Unable to correct level 4 for item with id Apple");
    EXPECT_EQ(Format("{1} before {0}, {1} again", "a", "b"), "b before a, b again");
    EXPECT_EQ(Format("{0}{1}{2}{3}{4}{5}{6}{7}{8}{9}", 0, 1, 2, 3, 4, 5, 6, 7, 8, 9), "0123456789");
}

TEST(FormatTest, WritesEachKindOfArgument)
{
    std::string text = "text";
    EXPECT_EQ(Format("{0}|{1}|{2}|{3}|{4}|{5}|{6}|{7}", text, std::string_view("view"), -12, 7u, true, 'c', 0.5f,
                     Named{"n"}),
              "text|view|-12|7|true|c|0.5|<n>");
    EXPECT_EQ(Format("{0}", Kind::Apple), "3");
    EXPECT_EQ(Format("{0}", 0.1), "0.1");
}

TEST(FormatTest, KeepsUnmatchedPlaceholdersAndEscapedBraces)
{
    EXPECT_EQ(Format("Can not find config for {0}"), "Can not find config for {0}");
    EXPECT_EQ(Format("{0} and {1}", "one"), "one and {1}");
    // Doubled braces shrink to single ones and are not filled: {{0}} gives {0}, while the plain
    // {0} after it gives 1.
    EXPECT_EQ(Format("{{0}} is {0}", 1), "{0} is 1");
    EXPECT_EQ(Format("{ {x} {", 1), "{ {x} {");
    EXPECT_EQ(Format("", 1), "");
}

} // namespace
} // namespace Hearthly::Platform
