/*
 * Stands in where no save exists: the save always counts as empty, loading yields false, and
 * player info is ignored.
 */
#pragma once

#include "GameController/ISaveGate.h"

namespace Hearthly::Merge
{

class NullSaveGate final : public ISaveGate
{
  public:
    bool IsEmpty() const override { return true; }
    Platform::Task<bool> LoadFromSave() override { co_return false; }
    void Init() override {}
    void LoadPlayerInfoFromSave(bool) override {}
};

} // namespace Hearthly::Merge
