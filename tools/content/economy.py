"""The farm economy's content: house pictures (ruins, building site, grades), the basket display,
the texts of the house, character, storage, recipes and cook windows, and the "places" object layer
of the farm map (one point per house and per basket display, and the scene's clouds).

Called from generate.py; uses its sprite() and text() so names stay unique across the pack."""

import json

# Where the houses stand: a row under the board, each with its basket display below it. Cells count
# from the map's lower left; the board is 9 x 11 cells, so y < 0 is under its bottom row.
HOUSE_ROW_Y = -1.35
BASKET_ROW_Y = -2.55
HOUSE_COLUMNS = [  # house, x of its centre in cells (left to right)
    ("Storage", 0.95),
    ("FishFarm", 2.7),
    ("SheriffHouse", 4.5),
    ("CowFarm", 6.3),
    ("ChickenCoop", 8.05),
]

# Clouds over the scene's top edge, above the board, that lift at these player levels.
SCENE_CLOUDS = [(1.5, 11.7, 2), (4.5, 11.9, 4), (7.5, 11.7, 6)]

RUINS_GLYPH = "\U0001F3DA"   # derelict house
SITE_GLYPH = "\U0001F3D7"    # building construction
BASKET_GLYPH = "\U0001F9FA"  # basket

HOUSE_TINT = {  # the ground colour under each house's ruins and building site
    "SheriffHouse": "#D7CCC8", "Storage": "#CFD8DC", "FishFarm": "#B3E5FC", "CowFarm": "#DCEDC8",
    "ChickenCoop": "#FFE0B2",
}

TEXTS = [
    ("UI/Wnd_Storage_Caption", "Storage"),
    ("UI/Wnd_Storage_BuySlot", "New slot"),
    ("UI/Wnd_StorageIntro_Caption", "Your storage"),
    ("UI/Wnd_StorageIntro_Text", "Drag an item onto the storage button to keep it off the board. Tap a stored item "
                                 "to put it back on the board."),
    ("UI/Wnd_StorageIntro_Button", "Got it"),
    ("UI/StorageTutorial_ToStorage", "Drag it onto the storage button."),
    ("UI/StorageTutorial_FromStorage", "Tap it in the storage to bring it back."),
    ("UI/Wnd_Recipes_Caption", "Recipes"),
    ("UI/Cook", "Cook"),
    ("UI/CookPanel_Caption", "Cooking pot"),
    ("UI/Feed", "Feed"),
    ("UI/CharacterPanel_Hungry", "I'm hungry! Could you bring me this?"),
    ("UI/CharacterPanel_Fed", "Thank you, I'm full for now."),
    ("UI/CharacterPanel_TakeRewards", "Rewards"),
]


def house_pictures(sprite):
    """The game configuration's Buildings: per house its ruins, building site and three grades."""
    buildings = []
    for hid, _ in HOUSE_COLUMNS:
        ruins = sprite(f"{hid}Ruins", RUINS_GLYPH, Scale=0.85, Background=HOUSE_TINT[hid], Shape="Square")
        site = sprite(f"{hid}Site", SITE_GLYPH, Scale=0.85, Background=HOUSE_TINT[hid], Shape="Square")
        buildings.append({"Id": hid, "Destroyed": ruins, "Clear": site, "Levels": [f"{hid}{g}" for g in (1, 2, 3)]})
    return buildings


def add_sprites_and_texts(sprite, text):
    sprite("Basket", BASKET_GLYPH, Scale=0.9)
    sprite("IconQuestion", "\u2753", Scale=0.7)
    for key, value in TEXTS:
        if value:
            text(key, value)


def _point(oid, name, kind, x, y, height, properties=None):
    obj = {"id": oid, "name": name, "type": kind, "point": True, "visible": True, "rotation": 0,
           "x": round(x * 64, 1), "y": round((height - y) * 64, 1), "width": 0, "height": 0}
    if properties:
        obj["properties"] = properties
    return obj


def with_places(tmj, height):
    """The map text with its "places" object layer appended (the tile layers stay as written)."""
    objects = []
    for hid, x in HOUSE_COLUMNS:
        objects.append(_point(len(objects) + 1, hid, "House", x, HOUSE_ROW_Y, height))
        if hid != "Storage":  # the storage has no product, so no baskets
            objects.append(_point(len(objects) + 1, hid, "Basket", x, BASKET_ROW_Y, height))
    for x, y, level in SCENE_CLOUDS:
        objects.append(_point(len(objects) + 1, f"Cloud{level}", "Cloud", x, y, height,
                              [{"name": "level", "type": "int", "value": level}]))
    layer = {"id": 5, "name": "places", "type": "objectgroup", "visible": True, "opacity": 1, "x": 0, "y": 0,
             "draworder": "topdown", "objects": objects}
    body = ",\n".join("        " + json.dumps(o, ensure_ascii=False) for o in objects)
    text = ("    {\n"
            f'      "id": {layer["id"]}, "name": "places", "type": "objectgroup", "visible": true, "opacity": 1,\n'
            '      "x": 0, "y": 0, "draworder": "topdown",\n'
            '      "objects": [\n' + body + "\n      ]\n    }")
    end = "\n  ]\n}\n"
    assert tmj.endswith(end)
    tmj = tmj[:-len(end)] + ",\n" + text + end
    tmj = tmj.replace('"nextlayerid": 5, "nextobjectid": 1', f'"nextlayerid": 6, "nextobjectid": {len(objects) + 1}')
    json.loads(tmj)
    return tmj
