#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Hearthly::Merge::Config
{

// The nine kinds of graph record; the kind alone decides which model and executor a record gets.
enum class TaskConfigKind : int32_t
{
    AvailableTaskConfig,
    DoItTaskConfig,
    DoItWithTaskConfig,
    RemoveTaskConfig,
    AchievementTaskConfig,
    UpgradeTaskConfig,
    DialogConfig,
    StorageTutorialTaskConfig,
    CookTutorialTaskConfig,
};

std::string_view TaskConfigKindName(TaskConfigKind kind);
std::optional<TaskConfigKind> TryParseTaskConfigKind(std::string_view name);

} // namespace Hearthly::Merge::Config
