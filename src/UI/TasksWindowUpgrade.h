#pragma once

#include "Core/HouseId.h"
#include "UI/UpgradeRightPanelElement.h"
#include "UI/Widgets/Panel.h"

#include <optional>
#include <string>

namespace Hearthly::Platform
{
class ILocalisation;
}

namespace Hearthly::Merge
{
class ISpritesConfig;
}

namespace Hearthly::Merge::Ui
{

class Image;
class Label;

// The top of the tasks window while a house is being upgraded: the house's character, its name
// and the time left. It stands for the upgrade task the tasks system keeps
// listed while the building runs (that task has no card of its own then).
class TasksWindowUpgrade final : public Panel
{
  public:
    static constexpr const char* ElementName = "taskswindow.upgrade";
    static constexpr float Height = 110;

    TasksWindowUpgrade(const Platform::ILocalisation& texts, const ISpritesConfig& sprites,
                       UpgradeRightPanelElement::HouseTimers houseTimers);

    // The first house in the houses' order with an upgrade running, or none.
    std::optional<HouseId> UpgradingHouse() const;
    // Shows the element for that house (hidden when none); true when shown.
    bool Update();

    const std::string& CaptionText() const;
    const std::string& TimeText() const;

  private:
    const Platform::ILocalisation& _texts;
    const ISpritesConfig& _sprites;
    UpgradeRightPanelElement::HouseTimers _houseTimers;
    Image* _portrait;
    Label* _caption;
    Label* _time;
    std::optional<HouseId> _shown;
};

} // namespace Hearthly::Merge::Ui
