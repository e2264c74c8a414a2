#pragma once

#include "GameController/ISaveGate.h"

namespace Hearthly::Merge
{

class NullSaveGate final : public ISaveGate
{
  public:
    bool IsEmpty() const override { return true; }
    Platform::Task<void> LoadFromSave() override { return Platform::CompletedTask(); }
    void Init() override {}
    void LoadPlayerInfoFromSave(bool) override {}
};

} // namespace Hearthly::Merge
