#pragma once

#include "SaveSystem/SaveRecord.h"

namespace Hearthly::Platform
{
class ILog;
}

namespace Hearthly::Merge
{
class CellItemFactory;
class ICookingSystem;
} // namespace Hearthly::Merge

namespace Hearthly::Merge::Save
{

// The pots' record ("Pots_1.07"): their items are rebuilt as fresh items; the pots save their
// timers when the game goes to the background and restore them when it comes back.
class PotsSaveRecord final : public SaveRecord
{
public:
    PotsSaveRecord(ICookingSystem& cooking, CellItemFactory& factory, Platform::ILog& log);
    std::string Write(const Platform::LocalDateTime& now) override;
    bool Read(std::string_view text, const Platform::LocalDateTime& now, std::string& error) override;
    void CatchUp(std::string_view savedText, const Platform::LocalDateTime& now) override;
    void FocusLost() override;
    // Pots whose board item is not on the board go (CorrectPotsFromSave).
    void BoardLoaded() override;

private:
    ICookingSystem& _cooking;
    CellItemFactory& _factory;
    Platform::ILog& _log;
};

} // namespace Hearthly::Merge::Save
