#pragma once

#include "Config/ScriptableObjectBankConfig.h"
#include "Config/TestStoreProduct.h"

#include <string_view>

namespace Hearthly::Merge::Config
{

class JsonObjectReader;

// Reads the bank's packs (config/bank.json) and the desktop test store's products
// (config/teststore.json) from their content files.
class BankConfigReader
{
  public:
    BankConfigReader() = delete;

    static constexpr std::string_view BankFile = "config/bank.json";
    static constexpr std::string_view TestStoreFile = "config/teststore.json";

    static void ReadBank(JsonObjectReader& root, ScriptableObjectBankConfig& bank);
    static void ReadTestStore(JsonObjectReader& root, TestStoreConfig& store);
};

} // namespace Hearthly::Merge::Config
