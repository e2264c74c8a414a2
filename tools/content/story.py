"""The farm's story: the task and dialog graph of the Farm scene (content/tasks/Farm.json) and its texts.

generate.py calls generate(write) once; it writes the graph and returns the (key, text) pairs that
join content/texts/en.txt. Tasks and dialogs alternate along one main line, so the player always has
one clear next step; the graph's order is the order below.
"""

SCENE = "Farm"

# Who gives a task: the character item of each house.
HOUSE_CHARACTER = {"SheriffHouse": "Sheriff", "Storage": "Dog", "ChickenCoop": "Chicken",
                   "CowFarm": "Cow", "FishFarm": "Cat"}
HOUSE_NAME = {"SheriffHouse": "the sheriff's house", "Storage": "the storage", "ChickenCoop": "the chicken coop",
              "CowFarm": "the cow farm", "FishFarm": "the fish farm"}


def res(kind, count=1, level=1):
    return {"ItemId": kind, "Count": count, "Level": level}


XP = lambda n, level=1: res("StarXp", n, level)
COIN = lambda n, level=1: res("Coin", n, level)
ENERGY = lambda n, level=2: res("EnergyBall", n, level)

# Each node: (kind, name, character, title, text, record fields, next names are filled in order).
NODES = []
TEXTS = []


def task(kind, name, character, title, text, rewards, **fields):
    record = {"CharacterId": character,
              "TextOfTask": {"String1Key": name + "_Title", "String1": title,
                             "String2Key": name + "_Text", "String2": text},
              "Rewards": rewards}
    record.update(fields)
    NODES.append({"Kind": kind, "Name": name, "Record": record})
    TEXTS.append(("TaskTexts/" + name + "_Title", title))
    TEXTS.append(("TaskTexts/" + name + "_Text", text))


def dialog(name, phrases, seeds=False, first=False, last=False):
    record = {"CharacterId": "Sheriff", "Rewards": [], "DialogueNum": len([n for n in NODES if n["Kind"] == "DialogConfig"]) + 1,
              "DialogueName": name, "Phrases": []}
    if seeds:
        record["ActivateSeeds"] = True
    if first:
        record["IsFirstTask"] = True
    for k, (speaker, side, line1, line2) in enumerate(phrases, 1):
        phrase = {"CharacterId": speaker, "Emotion": "Idle", "Position": side,
                  "Line1Key": f"{name}_{k}_1", "Line1": line1}
        TEXTS.append((f"Dialogs/{name}_{k}_1", line1))
        if line2:
            phrase["Line2Key"] = f"{name}_{k}_2"
            phrase["Line2"] = line2
            TEXTS.append((f"Dialogs/{name}_{k}_2", line2))
        record["Phrases"].append(phrase)
    NODES.append({"Kind": "DialogConfig", "Name": name, "Record": record})


def collect(name, who, title, text, need, rewards, tutorial=None):
    # Teaching merges: what was made stays on the board for the next step.
    fields = {"RequiredResources": [need], "TakeResources": False}
    if tutorial:
        fields["IsTutorial"] = True
        fields["Tutorial"] = tutorial
    task("DoItTaskConfig", name, who, title, text, rewards, **fields)


def produce(name, who, title, text, source, product, count, rewards, level=1):
    task("DoItWithTaskConfig", name, who, title, text, rewards, FromResource=source, FromResourceLevel=1,
         RequiredResourceId=product, RequiredResourceLevel=level, RequiredResourcesCount=count,
         NeedToTakeResources=False)  # the materials stay for the upgrades that follow


def feed(name, who, title, text, dish, rewards):
    task("DoItWithTaskConfig", name, who, title, text, rewards, FromResource="Pot", FromResourceLevel=1,
         RequiredResourceId=dish, RequiredResourceLevel=1, RequiredResourcesCount=1)


def remove(name, who, title, text, kind, count, remove_type, rewards, level=1):
    task("RemoveTaskConfig", name, who, title, text, rewards, RemoveType=remove_type,
         RequiredResources=[res(kind, count, level)])


def hand_in(name, who, title, text, need, rewards):
    task("AvailableTaskConfig", name, who, title, text, rewards, RequiredResources=need)


def storage_tutorial(name, who, title, text, need):
    # The storage tutorial script finishes the step itself once the item went in and came out again.
    task("StorageTutorialTaskConfig", name, who, title, text, [], IsTutorial=True, RequiredResources=[need],
         Tutorial={"TutorialAction": "None", "TaskInfoType": "None", "DontHideItems": True})


def cook_tutorial(name, who, title, text, need):
    # The cooking tutorial script points at the pot, then at the cook button of a recipe using `need`.
    task("CookTutorialTaskConfig", name, who, title, text, [], IsTutorial=True, RequiredResources=[need],
         Tutorial={"TutorialAction": "None", "TaskInfoType": "ShowTask", "DontHideItems": True})


def reach(name, level, title, text, rewards):
    task("AcheivementTaskConfig", name, "Sheriff", title, text, rewards, RequiredLevel=level)


def upgrade(name, house, grade, need, seconds, min_level, rewards):
    who = HOUSE_CHARACTER[house]
    place = HOUSE_NAME[house]
    titles = {1: "Rebuild " + place, 2: "Extend " + place, 3: "Finish " + place}
    texts = {1: f"Bring the materials and rebuild {place} from its ruins.",
             2: f"Bring better materials to extend {place}.",
             3: f"The finest materials make {place} the pride of the farm."}
    task("UpgradeTaskConfig", name, who, titles[grade], texts[grade], rewards, HouseId=house,
         MinimumPlayerLevel=min_level, NextBuildingLevel=grade, NextLevelStarsCount=0, BuildTimeSeconds=seconds,
         RequiredResources=need)


# --- the story --------------------------------------------------------------------------------------
dialog("D01_Welcome", [
    ("Sheriff", "Left", "Well, howdy! Welcome to Hearthly, partner.", "The storm left our little farm in ruins."),
    ("Dog", "Right", "Woof! Everything is buried in twigs and rubble!", "I couldn't even find my bone."),
    ("Sheriff", "Left", "Easy, Rex. We'll fix it one piece at a time.", "Let's start with those twigs by the fence."),
], first=True)
collect("T01_MergeTwigs", "Sheriff", "Stack the wood", "Merge three small logs into a bigger one.",
        res("Log", 1, 3), [XP(2), COIN(1)],
        tutorial={"TutorialAction": "Merge", "TaskInfoType": "ShowTask", "ShowExecuteArrow": True,
                  "ShowTakeRewardsArrow": True, "BlockUi": True, "TutorialElements": [{"ItemId": "Log", "Level": 2}]})
collect("T02_BigLog", "Sheriff", "A log pile", "Merge the big logs into a log pile.",
        res("Log", 1, 4), [XP(2), ENERGY(1)],
        tutorial={"TutorialAction": "Merge", "TaskInfoType": "ShowTask", "ShowExecuteArrow": True,
                  "DontSelect": True, "BlockUi": True, "TutorialElements": [{"ItemId": "Log", "Level": 3}]})
dialog("D02_Woodcutter", [
    ("Sheriff", "Left", "Look at that pile! Three of those make a woodcutter's block.", ""),
    ("Dog", "Right", "A block that chops wood all by itself? Now that's my kind of work.", ""),
])
collect("T03_Woodcutter", "Sheriff", "Set up the woodcutter", "Merge three log piles into a woodcutter's block.",
        res("LogClearingWorkshop", 1, 1), [XP(3), COIN(2)],
        tutorial={"TutorialAction": "Merge", "TaskInfoType": "ShowTask", "DontHideItems": True,
                  "TutorialElements": [{"ItemId": "Log", "Level": 4}]})
produce("T04_Poles", "Sheriff", "Trim some poles", "Tap the woodcutter's block to make three poles.",
        "LogClearingWorkshop", "ClearLog", 3, [XP(3), ENERGY(1)])
remove("T05_ClearLeaves", "Dog", "Clear the leaves", "Sweep away a heap of fallen leaves.",
       "ObstacleWood1", 1, "Trash", [XP(2), COIN(2)])
reach("T06_Level1", 1, "Reach level 1", "Collect stars to reach level 1 and clear the fog.", [COIN(2, 2), res("ChestWood")])
dialog("D03_SheriffHome", [
    ("Sheriff", "Left", "The fog is lifting! And there's my old house...", "Or what's left of it."),
    ("Dog", "Right", "It's mostly a door now. A nice door, though.", ""),
    ("Sheriff", "Left", "Poles and a few logs, partner. Let's put a roof over my head.", ""),
])
upgrade("T07_SheriffHouse1", "SheriffHouse", 1, [res("ClearLog", 3), res("Log", 2, 3)], 180, 1, [XP(3), COIN(3)])
remove("T08_OpenChest", "Dog", "Open the chest", "There is a wooden chest by the fence. Open it up!",
       "ChestWood", 1, "Unpack", [XP(2), ENERGY(1)])
produce("T09_Quarry", "Sheriff", "Cut some mortar", "Merge boulders into a quarry, then make three bags of mortar.",
        "Cement1Workshop", "Cement1", 3, [XP(3), COIN(2)])
produce("T10_Kiln", "Dog", "Fire some bricks", "Merge clay urns into a kiln, then fire three bricks.",
        "Brick1Workshop", "Brick1", 3, [XP(3), COIN(2)])
dialog("D04_Rex", [
    ("Dog", "Right", "Sheriff, the storage roof caved in. My bones are getting wet!", ""),
    ("Sheriff", "Left", "Can't have wet bones, Rex. Mortar, bricks and poles should do it.", ""),
])
upgrade("T11_StorageHouse1", "Storage", 1, [res("Cement1", 3), res("Brick1", 2), res("ClearLog", 2)], 180, 1,
        [res("Log", 1, 2)])
# The storage stands again: the player learns to keep an item there (the big log just given) and take it back.
storage_tutorial("T11S_StorageTutorial", "Dog", "Use the storage", "Put a big log into the storage, then take it out.",
                 res("Log", 1, 2))
reach("T12_Level2", 2, "Reach level 2", "Keep collecting stars: level 2 opens another row of the farm.",
      [COIN(2, 2), res("ChestStone")])
dialog("D05_Orchard", [
    ("Cow", "Right", "Moo! Is someone finally clearing the orchard?", "I have been dreaming of apples for weeks."),
    ("Sheriff", "Left", "Daisy! Glad to see you safe. Let's get that apple tree going.", ""),
])
# The seeds blow in with the orchard: three of them grow the apple trees it needs.
dialog("D06_Seeds", [
    ("Chicken", "Right", "Bawk! Seeds! The wind is blowing seeds all over the farm!", ""),
    ("Sheriff", "Left", "Catch them, Clucky. Three seeds grow into a young plant.", "Apple trees for Daisy, too."),
    ("Chicken", "Right", "Corn, please. Lots and lots of corn.", ""),
], seeds=True)
produce("T13_Apples", "Cow", "Pick apples", "Merge apple trees into an orchard and pick three apples.",
        "AppleWorkshop", "Apple", 3, [XP(3), COIN(2)])
remove("T14_SellLogs", "Sheriff", "Sell spare logs", "We have more logs than we need. Sell two big logs.",
       "Log", 2, "Sale", [XP(2), COIN(1, 2)], level=2)
produce("T15_Wheat", "Chicken", "Grow wheat", "Grow wheat plants into a granary and gather three sheaves.",
        "WheatWorkshop", "Wheat", 3, [XP(3), ENERGY(1)])
produce("T16_Corn", "Chicken", "Grow corn", "Grow corn plants into a corn field and gather three cobs.",
        "CornWorkshop", "Corn", 3, [XP(3), COIN(2)])
upgrade("T17_ChickenCoop1", "ChickenCoop", 1, [res("Brick1", 2, 2), res("ClearLog", 2, 2), res("Cement1", 2)], 180, 2,
        [XP(3), res("SeedsBag")])
dialog("D07_FirstMeal", [
    ("Chicken", "Right", "My coop! It's beautiful! And I'm starving.", ""),
    ("Sheriff", "Left", "Put some corn in the cooking pot, Clucky will love popcorn.", ""),
])
# The first meal: the player learns the pot's recipes before cooking for Clucky.
cook_tutorial("T18C_CookTutorial", "Chicken", "The cooking pot", "Open the pot's recipes and find popcorn.",
              res("Corn", 1))
feed("T18_FeedChicken", "Chicken", "Popcorn for Clucky", "Cook popcorn in the pot and give it to Clucky.", "PopCorn",
     [XP(3), COIN(2)])
reach("T19_Level3", 3, "Reach level 3", "Level 3 clears the fog from the next row.", [COIN(2, 2), res("Jug")])
upgrade("T20_CowFarm1", "CowFarm", 1, [res("ClearLog", 2, 2), res("Brick1", 3), res("Cement1", 2, 2)], 180, 3,
        [XP(3), COIN(3)])
feed("T21_FeedCow", "Cow", "Juice for Daisy", "Press apple juice in the pot for Daisy.", "AppleJuce", [XP(3), ENERGY(1)])
dialog("D08_Misty", [
    ("Cat", "Right", "Mrrow. So the rumours are true, the farm lives again.", ""),
    ("Sheriff", "Left", "Misty! Your fish farm is next, I promise.", ""),
    ("Cat", "Right", "Promises don't catch fish, Sheriff. Bricks do.", ""),
])
upgrade("T22_FishFarm1", "FishFarm", 1, [res("ClearLog", 3, 2), res("Cement1", 2, 2), res("Brick1", 2, 2)], 180, 3, [])
feed("T23_FeedSheriff", "Sheriff", "Bread for the sheriff", "Bake bread in the pot. The sheriff has earned it.",
     "Bread", [XP(3), COIN(3)])
remove("T24_UnlockCell", "Dog", "Buy a locked cell", "Something is locked behind the fence. Buy the cell free.",
       "LockedCellMarker", 1, "Unpack", [XP(2), COIN(2)])
reach("T25_Level4", 4, "Reach level 4", "Level 4 opens the old quarry rows.", [COIN(1, 3), res("SeedsBag")])
dialog("D09_Sawmill", [
    ("Sheriff", "Left", "Poles, mortar and bricks got us started.", "Now we need real planks, concrete and tiles."),
    ("Dog", "Right", "Three stacks of poles make a sawmill, I heard!", ""),
])
produce("T26_Sawmill", "Sheriff", "Saw planks", "Build a sawmill from pole stacks and saw three planks.",
        "PlankWorkshop", "WoodPlank", 3, [XP(1, 2), COIN(2)])
produce("T27_Mixer", "Dog", "Mix concrete", "Build a mixer from mortar and mix three concrete blocks.",
        "Cement2Workshop", "Cement2", 3, [XP(1, 2), ENERGY(1)])
produce("T28_Brickworks", "Sheriff", "Press roof tiles", "Build brickworks from bricks and press three roof tiles.",
        "Brick2Workshop", "Brick2", 3, [XP(1, 2), COIN(2)])
dialog("D10_Grade2", [
    ("Sheriff", "Left", "With planks and tiles we can build properly.", "My house first, I'm afraid. Rank has privileges."),
    ("Dog", "Right", "Then the storage. Rank has bones.", ""),
])
upgrade("T29_SheriffHouse2", "SheriffHouse", 2, [res("WoodPlank", 3), res("Cement2", 2), res("Brick2", 2)], 420, 4,
        [XP(1, 2), COIN(1, 3)])
upgrade("T30_StorageHouse2", "Storage", 2, [res("WoodPlank", 2), res("Cement2", 3), res("Brick2", 2)], 420, 4,
        [XP(1, 2), res("ChestWood", 1, 2)])
feed("T31_FeedDog", "Dog", "Bread for Rex", "Rex has been a good boy. Bake him some bread.", "Bread", [XP(3), COIN(2)])
hand_in("T32_DeliverEggs", "Chicken", "Bring eggs", "Collect two eggs from the chicken coop's basket.",
        [res("Egg", 2)], [XP(1, 2), COIN(2)])
upgrade("T33_ChickenCoop2", "ChickenCoop", 2, [res("WoodPlank", 2), res("Brick2", 3), res("Cement2", 2)], 420, 4,
        [XP(1, 2), COIN(1, 3)])
feed("T34_FeedCat", "Cat", "Pancakes for Misty", "Make jam pancakes from apples and wheat for Misty.",
     "JamPancakes", [XP(1, 2), ENERGY(1)])
dialog("D11_Daisy", [
    ("Cow", "Right", "The coop has a second floor now? Clucky won't stop bragging.", ""),
    ("Sheriff", "Left", "Your turn, Daisy. And then Misty's fish farm.", ""),
])
upgrade("T35_CowFarm2", "CowFarm", 2, [res("WoodPlank", 3), res("Cement2", 2), res("Brick2", 2)], 420, 4,
        [XP(1, 2), COIN(1, 3)])
hand_in("T36_DeliverMilk", "Cow", "Bring milk", "Collect two bottles of milk from the cow farm's basket.",
        [res("Milk", 2)], [XP(1, 2), COIN(2)])
upgrade("T37_FishFarm2", "FishFarm", 2, [res("WoodPlank", 2), res("Cement2", 2), res("Brick2", 3)], 420, 4,
        [XP(1, 2), res("ChestGold")])
reach("T38_Level5", 5, "Reach level 5", "Level 5 clears the last of the fog.", [COIN(2, 3), res("ChestGold")])
dialog("D12_Finest", [
    ("Cat", "Right", "Now the whole farm is open. Let's make it the finest in the valley.", ""),
    ("Sheriff", "Left", "Painted boards, stone columns and proper walls.", "The best work takes the best tools."),
])
produce("T39_PaintShop", "Cat", "Paint boards", "Build a paint shop from plank stacks and paint two boards.",
        "PlankPaintingWorkshop", "PaintedPlank", 2, [XP(1, 2), COIN(1, 3)])
produce("T40_Columns", "Sheriff", "Cast columns", "Build a builder's yard from concrete and cast two columns.",
        "Cement3Workshop", "Cement3", 2, [XP(1, 2), ENERGY(1, 3)])
produce("T41_Walls", "Dog", "Raise walls", "Build a mason's yard from roof tiles and raise two wall sections.",
        "Brick3Workshop", "Brick3", 2, [XP(1, 2), COIN(1, 3)])
dialog("D13_Grade3", [
    ("Sheriff", "Left", "Partner, look at what we've built together.", "Let's finish the houses in style."),
    ("Dog", "Right", "Storage first this time? Please? Pretty please?", ""),
    ("Sheriff", "Left", "Ha! Fine, right after mine.", ""),
])
upgrade("T42_SheriffHouse3", "SheriffHouse", 3, [res("PaintedPlank", 2), res("Cement3", 2), res("Brick3", 1)], 720, 5,
        [XP(1, 3), COIN(1, 4)])
upgrade("T43_StorageHouse3", "Storage", 3, [res("PaintedPlank", 1), res("Cement3", 2), res("Brick3", 2)], 720, 5,
        [XP(1, 3), res("ChestGold", 1, 2)])
dialog("D14_Coop", [
    ("Chicken", "Right", "Bawk! A golden weathervane for my coop! Can I have one?", ""),
    ("Cow", "Right", "And a bell for the barn. A big shiny bell.", ""),
])
upgrade("T44_ChickenCoop3", "ChickenCoop", 3, [res("PaintedPlank", 2), res("Brick3", 2), res("Cement3", 1)], 720, 5,
        [XP(1, 3), COIN(1, 4)])
upgrade("T45_CowFarm3", "CowFarm", 3, [res("PaintedPlank", 2), res("Cement3", 2), res("Brick3", 1)], 720, 5,
        [XP(1, 3), COIN(1, 4)])
dialog("D15_Fish", [
    ("Cat", "Right", "Only my fish farm is left. I have waited very patiently.", "Mostly."),
    ("Sheriff", "Left", "Bring us a few fish, Misty, and we'll finish it today.", ""),
])
hand_in("T46_DeliverFish", "Cat", "Bring fish", "Collect three fish from the fish farm's basket.",
        [res("Fish", 3)], [XP(1, 2), COIN(2)])
upgrade("T47_FishFarm3", "FishFarm", 3, [res("PaintedPlank", 2), res("Cement3", 1), res("Brick3", 2)], 720, 5,
        [XP(1, 3), res("ChestGold", 1, 2)])
dialog("D16_Finale", [
    ("Sheriff", "Left", "Well, I'll be. Every house standing, every belly full.", ""),
    ("Dog", "Right", "And every bone dry!", ""),
    ("Cat", "Right", "Purr. I suppose it will do.", ""),
    ("Sheriff", "Left", "Thank you, partner. Hearthly is home again.", "Keep the baskets full, y'hear?"),
])


def generate(write):
    # One main line: every node opens the next.
    for node, following in zip(NODES, NODES[1:]):
        node["NextNodes"] = [following["Name"]]
    NODES[-1]["NextNodes"] = []
    write("tasks/" + SCENE + ".json", {"Scene": SCENE, "Nodes": NODES})
    write("config/tutorial.json", {"_inactiveElementColor": "#FFFFFF59", "_handMovingSpeed": 3.0,
                                   "HandSpeedForStorageTutorial": 2.0, "ButtonStoragePosition": [0, 0, 0]})
    return TEXTS
