#pragma once

#include "Config/Recipe.h"
#include "Config/RecipeComponent.h"
#include "Core/IElementWithTimer.h"
#include "Core/ItemId.h"
#include "Platform/CancellationToken.h"
#include "Platform/Event.h"
#include "Platform/LocalDateTime.h"
#include "Platform/Task.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Hearthly::Platform
{
class IClock;
class Scheduler;
} // namespace Hearthly::Platform

namespace Hearthly::Merge
{

class ICellItem;

// The cooking pot: what is in it, grouped by kind in the order of adding, the recipe it cooks and the
// cooking countdown (one loop per pot, one tick a second on the run loop). Held by shared_ptr, so a
// pot deleted while a countdown waits stays valid until the countdown has seen it.
class Pot final : public IElementWithTimer
{
public:
    struct Element
    {
        ItemId Id = ItemId::Log;
        std::vector<std::shared_ptr<ICellItem>> Items;
    };

    // Saved state of a pot, as the "Pots_1.07" record holds it (with fresh items).
    struct State
    {
        Platform::LocalDateTime _startCookingTime;
        std::vector<Element> Elements;
        std::shared_ptr<ICellItem> PotCellItem;
        std::optional<Config::Recipe> Recipe;
        bool IsCooking = false;
        int32_t SpeedupPrice = 0;
        int32_t RemainUpgradeTime = 0;
    };

    Pot(Platform::Scheduler& scheduler, const Platform::IClock& clock);
    Pot(Platform::Scheduler& scheduler, const Platform::IClock& clock, State state);
    ~Pot() override;
    Pot(const Pot&) = delete;
    Pot& operator=(const Pot&) = delete;

    // An item was put into the pot (not raised for the items a pot is created with).
    Platform::Event<std::shared_ptr<ICellItem>>& ItemAdded() { return _itemAdded; }
    // Contents or cooking state changed.
    Platform::Event<>& Changed() { return _changed; }

    const std::vector<Element>& Elements() const { return _elements; }
    bool IsEmpty() const { return _elements.empty(); }
    // One component per kind, in the order of the kinds, with the number of items of that kind.
    std::vector<Config::RecipeComponent> GetComponents() const;

    const std::shared_ptr<ICellItem>& PotCellItem() const { return _potCellItem; }
    void SetPotCellItem(std::shared_ptr<ICellItem> item) { _potCellItem = std::move(item); }
    const std::optional<Config::Recipe>& Recipe() const { return _recipe; }
    void SetRecipe(std::optional<Config::Recipe> recipe) { _recipe = std::move(recipe); }
    bool IsCooking() const { return _isCooking; }
    const Platform::LocalDateTime& StartCookingTime() const { return _startCookingTime; }
    const Platform::LocalDateTime& PausedTime() const { return _pausedTime; }
    bool IsDisposed() const { return _isDisposed; }
    bool IsCountdownRunning() const { return _countdownRunning; }
    State GetState() const;

    // --- IElementWithTimer ---
    int32_t RemainUpgradeTime() const override { return _remainUpgradeTime; }
    int32_t SpeedupPrice() const override { return _speedupPrice; }
    // Ends the cooking now: the countdown ends at once (on the next turn of the run loop) and its
    // caller makes the one dish.
    void Speedup() override;

    // Appends the item under its kind, raises ItemAdded(item), then Changed.
    void AddItem(std::shared_ptr<ICellItem> item);
    // Appends without ItemAdded (the items a pot is created with); raises nothing.
    void AddInitialItem(std::shared_ptr<ICellItem> item);
    // Removes that very item; the kind goes when its list is empty. Raises Changed when the kind was there.
    void RemoveItem(const std::shared_ptr<ICellItem>& item);
    // Removes the first item of the kind; an empty kind is dropped. Raises Changed when the kind was there.
    void RemoveItem(ItemId itemId);

    // Counts the recipe's cooking time down from the whole seconds of CookTime to 0 and ends one
    // second after showing 0. True when the cooking ran to its end (or was sped up); false, at once,
    // when there is no recipe, the pot is disposed or a countdown already runs (one loop per pot).
    Platform::Task<bool> StartCooking();
    // After a restart: resumes a cooking pot from its start time; true when the dish is due (at once
    // when the time has passed), false when the pot was never started, is disposed or already counts.
    Platform::Task<bool> ContinueCooking();
    // Seconds of cooking left by the start time; the full time for a pot that is not cooking.
    int64_t GetRemainCookingTime();

    // Focus lost / regained: the time away comes off the running countdown.
    void SaveTimers();
    void RestoreTimers();

    // Stops a running countdown at its next check.
    void Dispose();

private:
    Platform::Task<bool> Countdown(int64_t startSeconds);
    int64_t CookSeconds() const;

    Platform::Scheduler& _scheduler;
    const Platform::IClock& _clock;
    Platform::Event<std::shared_ptr<ICellItem>> _itemAdded;
    Platform::Event<> _changed;
    Platform::LocalDateTime _startCookingTime;
    std::vector<Element> _elements;
    std::shared_ptr<ICellItem> _potCellItem;
    std::optional<Config::Recipe> _recipe;
    bool _isCooking = false;
    int32_t _speedupPrice = 0;
    int32_t _remainUpgradeTime = 0;
    Platform::LocalDateTime _pausedTime;
    bool _isDisposed = false;
    bool _countdownRunning = false;
    Platform::CancellationSource _wait;
};

} // namespace Hearthly::Merge
