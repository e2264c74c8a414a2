"""The bank's packs (config/bank.json), the desktop test store's products (config/teststore.json) and
their texts. generate.py calls add() once, before it writes the texts.

Gem packs are sold in the store for money; coin and energy packs cost gems or an advertisement and give
only their extra gifts, which wait as an untaken bonus until the player takes them onto the board.
"""

# (store product, gems, price shown by the test store, name, extra gifts, left sticker, right sticker)
GEM_PACKS = [
    ("hearthly.gems.small", 50, "0.99", "Handful of gems", [("Log", 2, 2)], None, None),
    ("hearthly.gems.medium", 280, "4.99", "Pouch of gems", [("ChestWood", 1, 1), ("Stone", 2, 2)],
     ("Popular", "Yellow"), "+12%"),
    ("hearthly.gems.large", 600, "9.99", "Chest of gems", [("ChestGold", 1, 1), ("Clay", 2, 3)],
     ("BestValue", "Green"), "+20%"),
]

# (gems, ad allowed, name, extra gifts)
COIN_PACKS = [
    (10, True, "Bag of coins", [("Coin", 2, 3)]),
    (25, False, "Sack of coins", [("Coin", 3, 3)]),
    (60, False, "Cart of coins", [("Coin", 4, 3)]),
]
ENERGY_PACKS = [
    (8, True, "Energy snack", [("EnergyBall", 2, 2)]),
    (20, False, "Energy meal", [("EnergyBall", 3, 2)]),
    (45, False, "Energy feast", [("EnergyBall", 4, 2), ("ChestEnergy", 1, 1)]),
]

STICKER_TEXTS = {"Popular": "Popular", "BestValue": "Best value"}

# The three page captions are among generate.py's fixed texts.
WINDOW_TEXTS = [
    ("Wnd_Bank_Advertisement", "Watch"),
    ("UI/Bank_PriceLoading", "..."),
    ("UI/TakeBonuses_Caption", "Your gifts"),
    ("UI/TakeBonuses_Take", "Take"),
    ("UI/Retention_Caption", "Welcome back!"),
    ("UI/Retention_Text", "Thank you for playing on. Here are 2500 gems for your farm."),
    ("UI/Retention_Take", "Take"),
    ("UI/TestStore_Caption", "Test store"),
    ("UI/TestStore_Text", "Test store, no real money. Buy {0} for {1}?"),
    ("UI/TestStore_Buy", "Buy"),
    ("UI/TestStore_Cancel", "Cancel"),
    ("UI/TestStore_Fail", "Fail"),
    ("UI/Ad_Caption", "Advertisement"),
    ("UI/Ad_Close", "Close"),
    ("UI/Ad_Skip", "Skip"),
]


def gifts(items):
    return [{"ItemId": kind, "Level": level, "Count": count} for kind, level, count in items]


def sticker(key, colour=None):
    if key is None:
        return {"TextKey": "", "IsEnabled": False} if colour is None else \
            {"TextKey": "", "IsEnabled": False, "StickerColor": "Yellow"}
    entry = {"TextKey": "Bank/Sticker_" + key, "IsEnabled": True}
    if colour is not None:
        entry["StickerColor"] = colour
    return entry


def add(text, write):
    bank_items, products = [], []
    for i, (product, value, price, name, extra, left, right) in enumerate(GEM_PACKS, start=1):
        key = f"GemsPack{i}"
        text("Bank/" + key, name)
        left_entry = sticker(left[0], left[1]) if left else sticker(None, "Yellow")
        right_entry = {"TextKey": "", "IsEnabled": False}
        if right:
            right_key = f"Bank/Sticker_{key}_Right"
            text(right_key, right)
            right_entry = {"TextKey": right_key, "IsEnabled": True}
        bank_items.append({"TextKey": key, "Sprite": "IconGems", "GoogleStoreKey": product, "Value": value,
                           "LeftSticker": left_entry, "RightSticker": right_entry, "ExtraGifts": gifts(extra)})
        products.append({"ProductId": product, "LocalizedPrice": price, "IsoCurrencyCode": "USD",
                         "Title": f"{value} gems"})
    for key, value in STICKER_TEXTS.items():
        text("Bank/Sticker_" + key, value)

    def paid(prefix, sprite, packs):
        out = []
        for i, (price, ad, name, extra) in enumerate(packs, start=1):
            key = f"{prefix}{i}"
            text("Bank/" + key, name)
            text("UI/" + key, name)
            out.append({"TextKey": key, "Price": price, "Advertisement": ad, "Sprite": sprite,
                        "ExtraGifts": gifts(extra)})
        return out

    coin_items = paid("CoinsPack", "IconCoins", COIN_PACKS)
    energy_items = paid("EnergyPack", "IconEnergy", ENERGY_PACKS)
    for key, value in WINDOW_TEXTS:
        text(key, value)
    write("config/bank.json", {"BankItems": bank_items, "CoinItems": coin_items, "EnergyItems": energy_items})
    write("config/teststore.json", {"Products": products})
