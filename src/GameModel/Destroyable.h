/*
 * Declares the item attribute that turns taps into paid clearing steps and reports the outcome
 * through events. A tap may raise ResourcesProduced for each created drop, then either
 * DestroyStepCompleted or, after the last step, Destroyed. The configuration pointer and the step
 * index together decide what the price and space queries answer; both give zero when no step is
 * left.
 */
#pragma once

#include "Core/ItemId.h"
#include "GameModel/CellItemAttribute.h"
#include "GameModel/IDestroyable.h"
#include "GameModel/IProducible.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Hearthly::Merge::Config
{
struct Obstacle;
struct RemoveObstacleStep;
} // namespace Hearthly::Merge::Config

namespace Hearthly::Merge
{

class GameModelFactories;

// An obstacle, cleared in steps; each step costs energy and drops resources.
class Destroyable : public IDestroyable, public IProducible, public CellItemAttribute
{
public:
    class Factory
    {
    public:
        // Keeps a reference only, so the services must outlive the factory and the attributes it
        // makes.
        explicit Factory(GameModelFactories& services) : _services(services) {}
        std::shared_ptr<Destroyable> Create();

    private:
        GameModelFactories& _services;
    };

    explicit Destroyable(GameModelFactories& services);

    // Also looks up the obstacle's configuration.
    void SetParentCellItem(ICellItem* cellItem) override;
    // Runs one clearing step unless one is running.
    void ProcessTap() override;

    // Raised before the item gets a cell, so a listener cannot yet find it on the board.
    Platform::Event<IProducible&, std::shared_ptr<ICellItem>>& ResourcesProduced() override { return _resourcesProduced; }
    Platform::Event<IDestroyable&>& Destroyed() override { return _destroyed; }
    Platform::Event<IDestroyable&>& DestroyStepCompleted() override { return _destroyStepCompleted; }

    int32_t StepsCount() const override;
    bool IsDestroyedCompletely() const override { return _isDestroyedCompletely; }
    float GetCurrentDestroyStepPrice() const override;
    // Zero-based; equal to StepsCount() once the last step is done.
    int32_t CurrentDestroyStep() const override { return _currentStep; }
    int32_t GetRequiredSpaceForCurrentDestroyStep() const override;
    // Restores the saved step.
    void SetCurrentStep(int32_t step) { _currentStep = step; }

    const Config::Obstacle* ObstacleConfig() const { return _obstacle; }

private:
    bool DestroyStep();
    const Config::RemoveObstacleStep* CurrentStep() const;
    std::shared_ptr<ICellItem> GenerateResource(ItemId id, int32_t level);

    Platform::Event<IProducible&, std::shared_ptr<ICellItem>> _resourcesProduced;
    Platform::Event<IDestroyable&> _destroyed;
    Platform::Event<IDestroyable&> _destroyStepCompleted;
    GameModelFactories& _services;
    // Not owned; null while there is no parent item or no obstacle is configured for its id.
    const Config::Obstacle* _obstacle = nullptr;
    int32_t _currentStep = 0;
    // False only while DestroyStep runs; ProcessTap ignores taps during that time.
    bool _isStepCompleted = true;
    // The three texts of the no-free-cells message are translated once, in the constructor, so a
    // later language change does not reach an existing obstacle.
    std::string _caption;
    std::string _text;
    std::string _buttonText;
    bool _isDestroyedCompletely = false;
};

} // namespace Hearthly::Merge
