/*
 * Translates task kinds to their content names and back. Both directions scan one table, so a kind
 * and its name stay in step when a row is edited.
 */
#include "Config/TaskConfigKind.h"

#include <array>
#include <utility>

namespace Hearthly::Merge::Config
{

namespace
{
// The size must equal the number of rows: a surplus entry would be zero-filled and make an empty
// name parse as AvailableTaskConfig.
constexpr std::array<std::pair<TaskConfigKind, std::string_view>, 9> Names{{
    {TaskConfigKind::AvailableTaskConfig, "AvailableTaskConfig"},
    {TaskConfigKind::DoItTaskConfig, "DoItTaskConfig"},
    {TaskConfigKind::DoItWithTaskConfig, "DoItWithTaskConfig"},
    {TaskConfigKind::RemoveTaskConfig, "RemoveTaskConfig"},
    {TaskConfigKind::AchievementTaskConfig, "AcheivementTaskConfig"}, // the content's spelling
    {TaskConfigKind::UpgradeTaskConfig, "UpgradeTaskConfig"},
    {TaskConfigKind::DialogConfig, "DialogConfig"},
    {TaskConfigKind::StorageTutorialTaskConfig, "StorageTutorialTaskConfig"},
    {TaskConfigKind::CookTutorialTaskConfig, "CookTutorialTaskConfig"},
}};
} // namespace

std::string_view TaskConfigKindName(TaskConfigKind kind)
{
    for (const auto& [k, name] : Names)
    {
        if (k == kind)
        {
            return name;
        }
    }
    // A value outside the table gives an empty name rather than an error.
    return "";
}

std::optional<TaskConfigKind> TryParseTaskConfigKind(std::string_view name)
{
    for (const auto& [k, n] : Names)
    {
        if (n == name)
        {
            return k;
        }
    }
    return std::nullopt;
}

} // namespace Hearthly::Merge::Config
