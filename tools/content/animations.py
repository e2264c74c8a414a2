"""The figures of the shipped pack: animations.json (the rigs, their bones, slots and clips) and
config/itemsanimations.json (which clips each item kind plays). Called by generate.py with its
tables once they are built:  animations.write_all(globals())

One rig, "Item", serves every item kind: its body slot shows the item's own picture ("@item"), so
the clips only move, squash, tint and fade it, and a sparkle or steam slot swaps its picture in.
"House" is the same idea for the houses beside the board.
"""

SPARKLE = "FxSparkle"
STEAM = "FxSteam"
OWN = "@item"


def k(time, value, ease=None):
    key = {"Time": round(time, 3), "Value": round(value, 3)}
    if ease:
        key["Ease"] = ease
    return key


def bone_line(bone, prop, keys):
    return {"Bone": bone, "Property": prop, "Keys": keys}


def slot_line(slot, prop, keys):
    return {"Slot": slot, "Property": prop, "Keys": keys}


def pictures(slot, keys):
    return slot_line(slot, "Picture", [{"Time": round(t, 3), "Picture": p} for t, p in keys])


def tint(slot, keys):
    return slot_line(slot, "Tint", [{"Time": round(t, 3), "Color": c} for t, c in keys])


def clip(name, duration, *timelines):
    return {"Name": name, "Duration": duration, "Timelines": list(timelines)}


def pop(name, strength, sparkle):
    """A merge result pops in: squashed small, overshoots, settles; higher levels pop harder and
    sparkle."""
    d = 0.45
    lines = [
        bone_line("body", "ScaleX", [k(0, 0.55, "OutBack"), k(0.3, 1.0 + 0.04 * strength, "OutQuad"), k(d, 1.0)]),
        bone_line("body", "ScaleY", [k(0, 0.45, "OutBack"), k(0.3, 1.0 + 0.06 * strength, "OutQuad"), k(d, 1.0)]),
    ]
    if sparkle:
        lines.append(pictures("fx", [(0.0, SPARKLE), (d, "")]))
        lines.append(bone_line("fx", "Rotation", [k(0, 0), k(d, 90)]))
        lines.append(slot_line("fx", "Alpha", [k(0, 1), k(d, 0, "InQuad")]))
    return clip(name, d, *lines)


def item_rig(max_levels):
    clips = [pop(f"Level{lv}", lv, lv >= 3) for lv in range(1, max_levels + 1)]
    clips += [
        pop("Appear", 1, False),
        # Workshops: a hop when ready, then a slow breath; a squash when production starts, then a
        # busy wobble; a slump into grey when worn out.
        clip("ReadyStart", 0.5,
             bone_line("root", "Y", [k(0, 0, "OutQuad"), k(0.2, 0.18, "InQuad"), k(0.4, 0, "OutBounce"), k(0.5, 0)])),
        clip("ReadyIdle", 1.6,
             bone_line("body", "ScaleY", [k(0, 1, "InOutSine"), k(0.8, 1.05, "InOutSine"), k(1.6, 1)]),
             bone_line("body", "ScaleX", [k(0, 1, "InOutSine"), k(0.8, 0.98, "InOutSine"), k(1.6, 1)])),
        clip("ProducingStart", 0.35,
             bone_line("body", "ScaleY", [k(0, 1, "OutQuad"), k(0.12, 0.8, "OutBack"), k(0.35, 1)]),
             bone_line("body", "ScaleX", [k(0, 1, "OutQuad"), k(0.12, 1.15, "OutBack"), k(0.35, 1)])),
        clip("ProducingIdle", 1.2,
             bone_line("body", "Rotation", [k(0, 0, "InOutSine"), k(0.3, 4, "InOutSine"), k(0.9, -4, "InOutSine"),
                                            k(1.2, 0)]),
             pictures("fx", [(0.0, ""), (0.6, STEAM), (1.1, "")]),
             bone_line("fx", "Y", [k(0, 0.3), k(1.2, 0.55)]),
             slot_line("fx", "Alpha", [k(0, 0), k(0.6, 0.9), k(1.1, 0)])),
        clip("BrokenStart", 0.6,
             bone_line("body", "Rotation", [k(0, 0, "OutBounce"), k(0.6, -10)]),
             tint("body", [(0.0, "#FFFFFF"), (0.6, "#B0A8A0")])),
        clip("BrokenIdle", 2.0,
             bone_line("body", "Rotation", [k(0, -10, "InOutSine"), k(1.0, -8, "InOutSine"), k(2.0, -10)]),
             tint("body", [(0.0, "#B0A8A0")])),
        # Obstacles: shaken at each step.
        clip("ObstacleHit", 0.4,
             bone_line("body", "Rotation", [k(0, 0), k(0.08, -9), k(0.16, 8), k(0.24, -5), k(0.32, 3), k(0.4, 0)]),
             bone_line("body", "ScaleX", [k(0, 0.9, "OutBack"), k(0.4, 1)]),
             bone_line("body", "ScaleY", [k(0, 0.9, "OutBack"), k(0.4, 1)]),
             pictures("fx", [(0.0, SPARKLE), (0.3, "")])),
        # Chests: rattle, burst open with a sparkle; once open they bob and glitter.
        clip("ChestOpen", 0.7,
             bone_line("body", "Rotation", [k(0, 0), k(0.1, -8), k(0.2, 8), k(0.3, -6), k(0.4, 0)]),
             bone_line("body", "ScaleX", [k(0, 1), k(0.4, 1, "OutBack"), k(0.55, 1.2, "InOutQuad"), k(0.7, 1.05)]),
             bone_line("body", "ScaleY", [k(0, 1), k(0.4, 1, "OutBack"), k(0.55, 1.25, "InOutQuad"), k(0.7, 1.05)]),
             pictures("fx", [(0.0, ""), (0.4, SPARKLE)]),
             bone_line("fx", "Y", [k(0, 0.2), k(0.7, 0.45)])),
        clip("ChestOpened", 1.2,
             bone_line("body", "ScaleX", [k(0, 1.05, "InOutSine"), k(0.6, 1.0, "InOutSine"), k(1.2, 1.05)]),
             bone_line("body", "ScaleY", [k(0, 1.05, "InOutSine"), k(0.6, 1.1, "InOutSine"), k(1.2, 1.05)]),
             pictures("fx", [(0.0, SPARKLE)]),
             bone_line("fx", "Y", [k(0, 0.45)]),
             slot_line("fx", "Alpha", [k(0, 1, "InOutSine"), k(0.6, 0.3, "InOutSine"), k(1.2, 1)])),
        # The pot bubbles while it cooks.
        clip("PotCook", 1.0,
             bone_line("body", "ScaleY", [k(0, 1, "InOutSine"), k(0.5, 0.94, "InOutSine"), k(1.0, 1)]),
             bone_line("body", "Rotation", [k(0, -2, "InOutSine"), k(0.5, 2, "InOutSine"), k(1.0, -2)]),
             pictures("fx", [(0.0, STEAM)]),
             bone_line("fx", "Y", [k(0, 0.25), k(1.0, 0.5)]),
             slot_line("fx", "Alpha", [k(0, 0.9), k(1.0, 0)])),
        # The lock sways a little, then shakes loose and falls away.
        clip("LockIdle", 2.4,
             bone_line("body", "Rotation", [k(0, 0, "InOutSine"), k(1.2, 3, "InOutSine"), k(2.4, 0)])),
        clip("LockIdleTilted", 3.0,
             bone_line("body", "Rotation", [k(0, -3, "InOutSine"), k(1.5, 2, "InOutSine"), k(3.0, -3)])),
        clip("LockRemove", 0.9,
             bone_line("body", "Rotation", [k(0, 0), k(0.1, -12), k(0.2, 12), k(0.3, -8), k(0.4, 0)]),
             bone_line("root", "Y", [k(0, 0), k(0.4, 0.1, "InQuad"), k(0.9, -0.6)]),
             bone_line("body", "ScaleX", [k(0, 1), k(0.4, 1.15), k(0.9, 0.6)]),
             bone_line("body", "ScaleY", [k(0, 1), k(0.4, 1.15), k(0.9, 0.6)]),
             slot_line("body", "Alpha", [k(0, 1), k(0.4, 1, "InQuad"), k(0.9, 0)]),
             pictures("fx", [(0.0, ""), (0.35, SPARKLE), (0.8, "")])),
    ]
    return {
        "Name": "Item",
        "Bones": [{"Name": "root"}, {"Name": "body", "Parent": "root"}, {"Name": "fx", "Parent": "root", "Y": 0.3}],
        "Slots": [{"Name": "body", "Bone": "body", "Picture": OWN},
                  {"Name": "fx", "Bone": "fx", "Size": 0.45}],
        "Clips": clips,
    }


def house_rig():
    """The houses: ruins, the building site at rest and at work, each grade coming into view and
    vanishing for rebuilding."""
    def appear(name):
        return clip(name, 0.8,
                    bone_line("body", "ScaleY", [k(0, 0.2, "OutBack"), k(0.8, 1)]),
                    slot_line("body", "Alpha", [k(0, 0), k(0.3, 1)]),
                    pictures("fx", [(0.0, SPARKLE), (0.7, "")]))

    def vanish(name):
        return clip(name, 0.6,
                    bone_line("body", "ScaleY", [k(0, 1, "InQuad"), k(0.6, 0.1)]),
                    slot_line("body", "Alpha", [k(0, 1), k(0.6, 0)]))

    return {
        "Name": "House",
        "Bones": [{"Name": "root"}, {"Name": "body", "Parent": "root"}, {"Name": "fx", "Parent": "root", "Y": 0.4}],
        "Slots": [{"Name": "body", "Bone": "body", "Picture": OWN}, {"Name": "fx", "Bone": "fx", "Size": 0.3}],
        "Clips": [
            clip("Ruins", 3.0, bone_line("body", "Rotation", [k(0, 0, "InOutSine"), k(1.5, 1, "InOutSine"), k(3, 0)])),
            clip("BuildingStart", 0.5, bone_line("body", "ScaleY", [k(0, 0.9, "OutBack"), k(0.5, 1)])),
            clip("BuildingProcess", 1.0,
                 bone_line("body", "Rotation", [k(0, -2), k(0.5, 2), k(1.0, -2)]),
                 pictures("fx", [(0.0, STEAM), (0.5, SPARKLE)])),
            vanish("Level0Disappear"),
            appear("Level1Appear"), appear("Level2Appear"), appear("Level3Appear"),
            vanish("Level1Disappear"), vanish("Level21Disappear"),
            vanish("ClearBuilding"),
        ],
    }


def write_all(g):
    """g: generate.py's globals, after its tables and records are built."""
    g["sprite"](SPARKLE, "\u2728", Scale=0.9)
    g["sprite"](STEAM, "\U0001F4A8", Scale=0.9)
    mergable = g["mergable"]
    chests = g["chests"]
    level_counts = [len(m["Levels"]) for m in mergable] + [len(c["Grades"]) for c in chests]
    max_levels = max(level_counts)

    def levels(count):
        return [f"Level{lv}" for lv in range(1, count + 1)]

    # Kinds drawn with a plain picture (Cookie and the tomato line after Crystal) need no entry.
    plain = {"Cookie", "Tomato", "TomatoWorkshop", "TomatoPlant"}
    items = {
        "_rig": "Item",
        "_workshopItemsAnimations": [
            {"ItemId": w["Id"], "ProducingStart": "ProducingStart", "ProducingIdle": "ProducingIdle",
             "ReadyStart": "ReadyStart", "ReadyIdle": "ReadyIdle", "BrokenStart": "BrokenStart",
             "BrokenIdle": "BrokenIdle"}
            for w in g["workshops"] if w["Id"] not in plain],
        "_mergableItemsAnimations":
            [{"ItemId": m["Id"], "Levels": levels(len(m["Levels"]))} for m in mergable if m["Id"] not in plain]
            + [{"ItemId": c["Id"], "Levels": levels(len(c["Grades"]))} for c in chests],
        "_singleItemAnimations":
            [{"ItemId": o["Id"], "Animation": "ObstacleHit"} for o in g["obstacles"]]
            + [{"ItemId": r["Id"], "Animation": "Appear"} for r in g["resources"] if r["Id"] not in plain]
            + [{"ItemId": "Pot", "Animation": "Appear"}],
        "_potAnimations": {"CookAnimation": "PotCook"},
        "_clearBuildingAnimations": {"ClearBuildingAnimations": "ClearBuilding"},
        "_chestOpenAnimations": [
            {"ItemId": c["Id"], "Levels": [{"OpenAnimation": "ChestOpen", "OpenedAnimation": "ChestOpened"}
                                           for _ in c["Grades"]]}
            for c in chests if c["Id"] != "FlyingStar"],
        "_cellLockAnimations": [{"Idle": "LockIdle", "Destroy": "LockRemove"},
                                {"Idle": "LockIdleTilted", "Destroy": "LockRemove"}],
    }
    g["write"]("animations.json", {"Rigs": [item_rig(max_levels), house_rig()]})
    g["write"]("config/itemsanimations.json", items)
