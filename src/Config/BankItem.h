#pragma once

#include "Core/BankItemType.h"
#include "Core/ItemId.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Hearthly::Merge::Config
{

// An item handed out with a pack, waiting as a bonus until the player takes it onto the board.
struct ExtraGift
{
    Merge::ItemId ItemId = Merge::ItemId::Log;
    int32_t Level = 1;
    int32_t Count = 1;
};

enum class StickerColor : int32_t
{
    Yellow = 0,
    Green = 1,
};

struct StickerInfo
{
    std::string TextKey;
    bool IsEnabled = false;
};

struct LeftStickerInfo : StickerInfo
{
    Config::StickerColor StickerColor = Config::StickerColor::Yellow;
};

// One pack of the bank. Gem packs are sold in the store; coin and energy packs cost gems (or an
// advertisement) and give only their extra gifts.
struct BankItem
{
    Merge::BankItemType BankItemType = Merge::BankItemType::Gems;
    // The pack's name: "Bank/" + key and "UI/" + key.
    std::string TextKey;
    // Gems asked for a coin or energy pack; whole gems are taken.
    float Price = 0;
    bool Advertisement = false;
    std::string Sprite;
    LeftStickerInfo LeftSticker;
    StickerInfo RightSticker;
    std::vector<ExtraGift> ExtraGifts;
};

struct GemBankItem : BankItem
{
    // The store's product identifier; empty: not offered in the store.
    std::string GoogleStoreKey;
    // Gems granted.
    int32_t Value = 0;
};

struct CoinBankItem : BankItem
{
};

struct EnergBankItem : BankItem
{
};

} // namespace Hearthly::Merge::Config
