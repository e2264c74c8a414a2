// The farm economy's part of the interface controller: the house, character and cook panels, the
// recipes and storage windows, and what they show in the dump.
#include "UI/UiController.h"

#include "Buildings/BuildingConfig.h"
#include "FeedingSystem/CharacterModel.h"
#include "GameMessageSystem/GameMessages.h"
#include "GameModel/ICellItem.h"
#include "UI/CharacterPanel.h"
#include "UI/CookPanel.h"
#include "UI/GameMessagesPanel.h"
#include "UI/HouseInfoPanel.h"
#include "UI/InfoPanel.h"
#include "UI/RecipeUiElement.h"
#include "UI/RecipesWindow.h"
#include "UI/StorageTutorialPanel.h"
#include "UI/StorageWindow.h"
#include "UI/Widgets/UiCanvas.h"

namespace Hearthly::Merge::Ui
{

// Each window is built only when the services it dereferences are present. Otherwise its pointer
// stays null, and the other economy methods read that null as "this feature is absent". The canvas
// holds the widgets; the members here are plain pointers to them.
void UiController::BuildEconomyWindows()
{
    // Both services are dereferenced into references below, so one without the other is not enough
    // to build the window.
    if (_s.Cooking != nullptr && _s.Recipes != nullptr)
    {
        _recipesWindow = &_canvas->Add<RecipesWindow>(
            _s.Tweens, *this,
            RecipesWindow::Services{_s.Texts, *_s.Recipes, *_s.Cooking, _s.Board, _s.Storehouse, _s.Sprites,
                                     &_s.ItemsInfo});
        SetRecipesWindow(_recipesWindow);
    }
    if (_s.ContentUnlocker != nullptr)
    {
        _storage = &_canvas->Add<StorageWindow>(
            _s.Tweens, *this,
            StorageWindow::Services{_s.Texts, _s.Storehouse, *_s.ContentUnlocker, _s.Board, _s.GameMessages, _s.Sprites});
        // The introduction takes a reference to the storage window, so the window has to be
        // created first.
        _storageIntro = &_canvas->Add<StorageWindowTutorial>(_s.Tweens, *_storage, _s.Storehouse, _s.Texts);
        SetStorageWindow(_storage);
        RegisterWindow(*_storageIntro);
    }
}

// Runs after BuildEconomyWindows and after the info and messages panels exist. Called earlier, it
// would find the recipes and storage windows still null and silently skip linking them to the info
// panel, and the cooking branch would dereference a null _messagesPanel.
void UiController::BuildEconomyPanels()
{
    if (_recipesWindow != nullptr)
    {
        _recipesWindow->SetInfoPanel(_infoPanel);
    }
    if (_storage != nullptr)
    {
        _storage->SetInfoPanel(_infoPanel);
    }
    if (_s.Buildings != nullptr)
    {
        _houseInfo = &_canvas->Add<HouseInfoPanel>(
            _s.Tweens, *this, _s.Selection,
            HouseInfoPanel::Services{_s.Texts, _s.PlayerInfo, _s.GameMessages, _s.Board, _s.Sprites});
        // Registration is what lets OpenedWindow find the panel, so a new panel added here needs
        // the same call.
        RegisterWindow(*_houseInfo);
    }
    if (_s.Feeding != nullptr)
    {
        _characterPanel = &_canvas->Add<CharacterPanel>(
            _s.Tweens, *this, _s.Selection,
            CharacterPanel::Services{_s.Texts, *_s.Feeding, _s.Board, _s.Storehouse, _s.Sprites});
        RegisterWindow(*_characterPanel);
    }
    // The panel takes nothing from the unlocker. The condition matches the one for the storage
    // window, so the two exist together or not at all.
    if (_s.ContentUnlocker != nullptr)
    {
        _storageTutorial = &_canvas->Add<StorageTutorialPanel>(_s.Tweens, *this, _s.Selection, _s.Texts, _s.Sprites);
        RegisterWindow(*_storageTutorial);
    }
    if (_s.Cooking != nullptr)
    {
        _cookPanel = &_canvas->Add<CookPanel>(
            _s.Tweens, *this, _s.Selection,
            CookPanel::Services{_s.Texts, *_s.Cooking, _s.PlayerInfo, _s.GameMessages, _s.Sprites});
        RegisterWindow(*_cookPanel);
        _messagesPanel->SetCooking(_s.Cooking);
    }
}

void UiController::StartEconomy()
{
    // The casts give the braced list one element type, which the loop needs because the four panel
    // classes differ. Casting a null pointer keeps it null, so the check inside still skips panels
    // that were not built.
    for (ControlledPanel* panel : {static_cast<ControlledPanel*>(_houseInfo), static_cast<ControlledPanel*>(_characterPanel),
                                   static_cast<ControlledPanel*>(_cookPanel), static_cast<ControlledPanel*>(_storageTutorial)})
    {
        if (panel != nullptr)
        {
            panel->Start();
        }
    }
    if (_storage != nullptr)
    {
        _storage->Start();
    }
}

void UiController::UpdateEconomy()
{
    if (_houseInfo != nullptr)
    {
        _houseInfo->Refresh();
    }
    // Only the character panel is refreshed solely while open. The house, cook and recipes
    // elements get Refresh on each call, open or closed, so their Refresh has to cope with being
    // hidden.
    if (_characterPanel != nullptr && _characterPanel->IsOpen())
    {
        _characterPanel->Refresh();
    }
    if (_cookPanel != nullptr)
    {
        _cookPanel->Refresh();
    }
    if (_recipesWindow != nullptr)
    {
        _recipesWindow->Refresh();
    }
}

void UiController::ShowCharacterPanel(ItemId characterId)
{
    if (_characterPanel != nullptr)
    {
        _characterPanel->Show(characterId);
    }
}

// Writes the same main keys on each call, with null for whatever is not on show, so a reader can
// tell "closed" from "unknown key". House, character and cook are all compared with the single
// panel from PanelUp, so at most one of them is filled: with the cook panel up, "house" and
// "character" are null.
void UiController::DescribeEconomy(nlohmann::ordered_json& ui) const
{
    const ControlledPanel* panel = PanelUp();
    // The null test must come before the comparison. With no panel up and no house panel built,
    // both pointers are null and would compare equal, and the next lines would dereference null. A
    // panel that is up but has no house is also reported as null.
    if (_houseInfo != nullptr && panel == _houseInfo && _houseInfo->House() != nullptr)
    {
        const BuildingConfig& house = *_houseInfo->House();
        nlohmann::ordered_json info;
        info["house"] = HouseIdToName(house.GetHouseId());
        info["caption"] = _houseInfo->CaptionText();
        info["description"] = _houseInfo->DescriptionText();
        info["counter"] = _houseInfo->CounterText();
        info["collect"] = _houseInfo->IsCollectShown();
        info["speedup"] = _houseInfo->IsSpeedupShown() ? nlohmann::ordered_json(_houseInfo->PriceText())
                                                        : nlohmann::ordered_json(nullptr);
        ui["house"] = std::move(info);
    }
    else
    {
        ui["house"] = nullptr;
    }
    if (_characterPanel != nullptr && panel == _characterPanel)
    {
        nlohmann::ordered_json info;
        const CharacterModel* model = _characterPanel->Model();
        info["character"] = model != nullptr ? nlohmann::ordered_json(ItemIdToName(model->CharacterId()))
                                             : nlohmann::ordered_json(nullptr);
        info["name"] = _characterPanel->NameText();
        info["state"] = _characterPanel->StateText();
        info["dish"] = _characterPanel->DishSprite();
        info["dishes"] = _characterPanel->DishCountText();
        // Three states in one value: null when the button is hidden, false when it is shown but
        // disabled, true when it is shown and enabled. "cook" below follows the same scheme.
        info["feed"] = _characterPanel->IsFeedShown() ? nlohmann::ordered_json(_characterPanel->IsFeedEnabled())
                                                      : nlohmann::ordered_json(nullptr);
        info["take"] = _characterPanel->IsTakeShown();
        ui["character"] = std::move(info);
    }
    else
    {
        ui["character"] = nullptr;
    }
    if (_cookPanel != nullptr && panel == _cookPanel)
    {
        nlohmann::ordered_json info;
        info["counts"] = {_cookPanel->CountText(0), _cookPanel->CountText(1), _cookPanel->CountText(2)};
        info["result"] = _cookPanel->ResultSprite();
        info["cook"] = _cookPanel->IsCookShown() ? nlohmann::ordered_json(_cookPanel->IsCookEnabled())
                                                 : nlohmann::ordered_json(nullptr);
        info["speedup"] = _cookPanel->IsSpeedupShown() ? nlohmann::ordered_json(_cookPanel->PriceText())
                                                       : nlohmann::ordered_json(nullptr);
        info["timer"] = _cookPanel->TimerText();
        ui["cook"] = std::move(info);
    }
    else
    {
        ui["cook"] = nullptr;
    }
    // Windows are tested by their own IsOpen rather than through PanelUp, so they are reported
    // independently of the panel entries above.
    if (_recipesWindow != nullptr && _recipesWindow->IsOpen())
    {
        // Made an array explicitly because a default JSON value is null. An open window without
        // elements therefore gives [], which differs from the null of a closed one.
        nlohmann::ordered_json recipes = nlohmann::ordered_json::array();
        for (const RecipeUiElement* element : _recipesWindow->Elements())
        {
            nlohmann::ordered_json entry;
            entry["result"] = ItemIdToName(element->GetRecipe().Result);
            entry["name"] = element->DishName();
            entry["ready"] = element->IsReadyToCook();
            nlohmann::ordered_json counts = nlohmann::ordered_json::array();
            // At most three counts are read: a recipe with two components gives two entries, one
            // with five gives three.
            for (size_t i = 0; i < element->GetRecipe().Components.size() && i < 3; ++i)
            {
                counts.push_back(element->CountText(i));
            }
            entry["counts"] = std::move(counts);
            recipes.push_back(std::move(entry));
        }
        ui["recipes"] = std::move(recipes);
        // This key is written only while the window is open; it is absent otherwise, not null.
        ui["recipesMoreBelow"] = _recipesWindow->IsMoreBelowShown();
    }
    else
    {
        ui["recipes"] = nullptr;
    }
    if (_storage != nullptr && _storage->IsOpen())
    {
        nlohmann::ordered_json slots = nlohmann::ordered_json::array();
        for (int32_t i = 0; i < _storage->SlotsCount(); ++i)
        {
            const auto& item = _storage->SlotItem(static_cast<size_t>(i));
            // An empty slot is kept as null so that array positions equal slot indices. Three
            // slots with only the middle one filled give [null, name, null].
            slots.push_back(item != nullptr ? nlohmann::ordered_json(ItemIdToName(item->Id()))
                                            : nlohmann::ordered_json(nullptr));
        }
        nlohmann::ordered_json storage;
        storage["slots"] = std::move(slots);
        storage["price"] = _storage->PriceText();
        ui["storage"] = std::move(storage);
    }
    else
    {
        ui["storage"] = nullptr;
    }
    // A plain boolean, false both when the introduction was not built and when it is not showing.
    ui["storageIntro"] = _storageIntro != nullptr && _storageIntro->IsShowing();
}

} // namespace Hearthly::Merge::Ui
