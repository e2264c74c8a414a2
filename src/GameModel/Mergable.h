/*
 * Holds an item's merge level, which starts at 1, together with the event that tells subscribers
 * about a level-up.
 */
#pragma once

#include "GameModel/CellItemAttribute.h"
#include "GameModel/IMergable.h"

#include <memory>

namespace Hearthly::Merge
{

class Mergable : public IMergable, public CellItemAttribute
{
public:
    class Factory
    {
    public:
        std::shared_ptr<Mergable> Create() { return std::make_shared<Mergable>(); }
    };

    int32_t Level() const override { return _level; }
    // Without a parent item the level is stored as given, so the correction needs the parent to be
    // set first.
    void SetLevel(int32_t level) override;
    // Restores a level as saved or copied: no correction.
    void SetLevelDirectly(int32_t level) { _level = level; }
    void LevelUp() override;
    Platform::Event<IMergable&>& LevelUpped() override { return _levelUpped; }

private:
    int32_t _level = 1;
    Platform::Event<IMergable&> _levelUpped;
};

} // namespace Hearthly::Merge
