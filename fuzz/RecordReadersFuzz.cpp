// The readers of the other services' saved records on any text; the first byte picks the record:
// houses, pots, feeding, ads, bonuses, granted purchases, the test store's journal, and the saved
// states of the six kinds of task (read as a start reads them, from the store).
#include "Config/AvailableTaskConfig.h"
#include "Config/DialogConfig.h"
#include "Config/DoItTaskConfig.h"
#include "Config/DoItWithTaskConfig.h"
#include "Config/RemoveTaskConfig.h"
#include "Config/StorageTutorialTaskConfig.h"
#include "BonusManager/BonusesJson.h"
#include "FuzzBoardWorld.h"
#include "AdsSystem/AdsModelJson.h"
#include "Platform/MemoryKeyValueStore.h"
#include "PurchaseSystem/PurchaseLedger.h"
#include "PurchaseSystem/StoreJournal.h"
#include "SaveSystem/BuildingsRecordJson.h"
#include "SaveSystem/FeedingRecordJson.h"
#include "SaveSystem/PotsRecordJson.h"
#include "TaskModel/BaseTaskModel.h"
#include "TaskModel/TaskModelFactory.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace
{

using namespace Hearthly::Merge;

// A task of the kind picked, whose saved state is the text.
void ReadTaskState(Fuzz::FuzzBoardWorld& world, int kind, std::string_view text)
{
    Config::AvailableTaskConfig available;
    Config::DialogConfig dialog;
    dialog.Phrases.resize(3);
    Config::DoItTaskConfig doIt;
    doIt.RequiredResources = {{ItemId::Apple, 2, 1}};
    Config::DoItWithTaskConfig doItWith;
    Config::RemoveTaskConfig remove;
    Config::StorageTutorialTaskConfig storage;
    Config::TaskConfig* configs[] = {&available, &dialog, &doIt, &doItWith, &remove, &storage};
    Config::TaskConfig& config = *configs[kind % 6];
    config.Name = "Fuzzed";
    Hearthly::Platform::MemoryKeyValueStore store;
    store.SetString("Fuzzed_1.07", std::string(text));
    TaskModelServices services;
    services.Store = &store;
    services.Scheduler = &world.Loop;
    services.Log = &world.Log;
    auto model = TaskModelFactory(services).Create(config);
    if (model == nullptr)
        return;
    model->Init(config);
    world.Loop.AdvanceBy(1000);
    model->Save();
    model->DeInit();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    auto& world = Fuzz::FuzzBoardWorld::Get();
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string error;
    switch (data[0] % 13)
    {
    case 0: (void)Save::BuildingsRecordJson::Read(text, world.Log); break;
    case 1: (void)Save::PotsRecordJson::Read(text, world.Factories.CellItems, world.Log); break;
    case 2: (void)Save::FeedingRecordJson::Read(text, world.Log); break;
    case 3: (void)Ads::AdsModelJson::Read(text, error); break;
    case 4: (void)Bonuses::BonusesJson::Read(text, error); break;
    case 5: (void)PurchaseLedger::Read(text, error); break;
    case 6: (void)StoreJournal::FromJson(text, world.Log, error); break;
    default: ReadTaskState(world, data[0] % 13 - 7, text); break;
    }
    world.Reset();
    return 0;
}
