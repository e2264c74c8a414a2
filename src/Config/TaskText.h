#pragma once

#include <string>

namespace Hearthly::Merge::Config
{

// The texts of a task: three term keys under "TaskTexts/" and, after each, the source text the
// export writes into the translation table.
struct TaskText
{
    std::string String1Key;
    std::string String1;
    std::string String2Key;
    std::string String2;
    std::string String3Key;
    std::string String3;
};

} // namespace Hearthly::Merge::Config
