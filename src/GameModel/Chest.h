#pragma once

#include "GameModel/CellItemAttribute.h"
#include "GameModel/IProducible.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Hearthly::Merge::Config
{
struct ChestGrade;
struct DropResource;
} // namespace Hearthly::Merge::Config

namespace Hearthly::Merge
{

class GameModelFactories;

// A chest holds a drop table per level; opening it scatters the contents onto free cells nearby.
class Chest : public IProducible, public CellItemAttribute
{
public:
    class Factory
    {
    public:
        explicit Factory(GameModelFactories& services) : _services(services) {}
        std::shared_ptr<Chest> Create();

    private:
        GameModelFactories& _services;
    };

    explicit Chest(GameModelFactories& services);

    Platform::Event<IProducible&, std::shared_ptr<ICellItem>>& ResourcesProduced() override { return _resourcesProduced; }

    // Drops what is left as far as space allows. True when the chest has been emptied (the caller
    // then clears its cell), false when it stopped or cannot open.
    bool OpenStep();

    bool IsOpened() const { return _dropStep > 0; }
    // Units of the contents already used; saved and restored.
    int32_t DropStep() const { return _dropStep; }
    void SetDropStep(int32_t dropStep) { _dropStep = dropStep; }
    // The order in which the grade's drop lines are used; drawn on the first opening.
    const std::vector<int32_t>& RandomIndexes() const { return _randomIndexes; }

    // One unit of the contents has been used.
    Platform::Event<> Opened;
    // The last unit has been dropped.
    Platform::Event<Chest&> OpenedAndRemoved;

private:
    void Init();
    // The grade to open, or nullptr (logged) when the chest cannot be opened.
    const Config::ChestGrade* CurrentGrade(bool logErrors);
    std::shared_ptr<ICellItem> CreateResource(const Config::DropResource& drop);
    void SendNoFreeCellsMessage();

    GameModelFactories& _services;
    std::vector<int32_t> _randomIndexes;
    bool _isInitialized = false;
    std::string _caption;
    std::string _text;
    std::string _buttonText;
    Platform::Event<IProducible&, std::shared_ptr<ICellItem>> _resourcesProduced;
    int32_t _dropStep = 0;
};

} // namespace Hearthly::Merge
