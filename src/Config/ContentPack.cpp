/*
 * Fills a ContentPack from a content folder. Load sends the JSON files through one PackLoader,
 * which parses each and hands its root object to a small function that copies named members into
 * the pack's structs. Member names must match the JSON exactly, odd spellings included. Problems
 * go to the caller's list and a file that fails is marked unreadable while loading carries on, so
 * one run reports on many files. Sprites, texts and level maps follow the plain JSON files, and
 * the task graph and animations come last, working on the pack filled so far.
 */
#include "Config/ContentPack.h"
#include "Config/BankConfigReader.h"

#include "Config/AnimationsReader.h"
#include "Config/ContentJsonFile.h"
#include "Config/JsonObjectReader.h"
#include "Config/TaskGraphLoader.h"
#include "Config/TiledMapReader.h"

#include <algorithm>
#include <functional>

namespace Hearthly::Merge::Config
{

namespace
{

using Reader = JsonObjectReader;

// Shared by workshops, obstacle steps and chest grades, so a change here alters all three formats.
// The trailing false makes Level and Chanse optional, while a drop must name its kind and count.
void ReadDrop(Reader& r, DropResource& drop)
{
    r.Kind("ResourceId", drop.ResourceId);
    r.Int("Count", drop.Count);
    r.Int("Level", drop.Level, false);
    r.Float("Chanse", drop.Chanse, false);
}

// Used for both dish rewards and level-up rewards. Only ItemId is required, so a reward can be
// written as just a kind, and Count and Level then rest on the defaults of TaskResource.
void ReadTaskResource(Reader& r, TaskResource& resource)
{
    r.Kind("ItemId", resource.ItemId);
    r.Int("Count", resource.Count, false);
    r.Int("Level", resource.Level, false);
}

// One entry of a merge chain or of the asteroids' locked list. Both Id and Level are required,
// since neither list gives a level by position.
void ReadItem(Reader& r, Item& item)
{
    r.Kind("Id", item.Id);
    r.Int("Level", item.Level);
    // Computed by the chain lookup; tolerated when a tool writes it, never used.
    int32_t ignored = 0;
    r.Int("PositionInChain", ignored, false);
}

void ReadWorkshop(Reader& r, Workshop& workshop)
{
    r.Kind("Id", workshop.Id);
    r.Kind("ResourceId", workshop.ResourceId);
    r.Kind("ProducingResourceId", workshop.ProducingResourceId);
    r.Sprite("ReadySprite", workshop.ReadySprite);
    r.Sprite("ProducingSprite", workshop.ProducingSprite);
    r.Sprite("BrokenSprite", workshop.BrokenSprite);
    // Each list element gets its own Reader, here s. The lambda must read through s, because r
    // still points at the workshop object and would look for the step's members there.
    r.List<WorkshopProductionStep>("ProductionSteps", workshop.ProductionSteps,
                                   [](Reader& s, WorkshopProductionStep& step) {
                                       s.Int("ResourcesCount", step.ResourcesCount);
                                       s.Float("RequiredEnergy", step.RequiredEnergy);
                                       s.Int("ProducingTime", step.ProducingTime);
                                   });
    r.List<DropResource>("DropResources", workshop.DropResources, ReadDrop);
}

// An obstacle is removed in steps, and each step carries its own drops and energy cost.
// DelayMilliseconds is the one member of a step that may be left out.
void ReadObstacle(Reader& r, Obstacle& obstacle)
{
    r.Kind("Id", obstacle.Id);
    r.Sprite("Sprite", obstacle.Sprite);
    r.List<RemoveObstacleStep>("Steps", obstacle.Steps, [](Reader& s, RemoveObstacleStep& step) {
        s.List<DropResource>("DropResources", step.DropResources, ReadDrop);
        s.Int("DelayMilliseconds", step.DelayMilliseconds, false);
        s.Float("RequiredEnergy", step.RequiredEnergy);
    });
}

// Reads the main game file, which holds both single sprites and the lists of workshops, resources,
// mergables, buildings and obstacles. _collectableItems, _unlockCellPrice and Buildings may be
// absent; the other lists must be there.
void ReadGame(Reader& r, GameConfig& game)
{
    r.Sprite("_occupiedCellIndicator", game._occupiedCellIndicator);
    r.KindList("_collectableItems", game._collectableItems, false);
    r.Sprite("_unlockStar", game._unlockStar);
    r.Sprite("_potSprite", game._potSprite);
    r.Sprite("_selectionSprite", game._selectionSprite);
    r.Sprite("_lockerTile", game._lockerTile);
    r.List<CharacterSprite>("_caracterSprites", game._caracterSprites, [](Reader& c, CharacterSprite& sprite) {
        c.Kind("CharacterId", sprite.CharacterId);
        c.Sprite("PortraitSpite", sprite.PortraitSpite);
        c.Sprite("CharacterTile", sprite.CharacterTile, true, true);
    });
    r.Int("_unlockCellPrice", game._unlockCellPrice, false);
    r.List<Workshop>("Workshops", game.Workshops, ReadWorkshop);
    r.List<CollectableResource>("Resources", game.Resources, [](Reader& c, CollectableResource& resource) {
        c.Kind("Id", resource.Id);
        c.Sprite("Sprite", resource.Sprite);
    });
    r.List<MergableSprites>("MergableSprites", game.MergableSprites, [](Reader& m, MergableSprites& sprites) {
        m.Kind("Id", sprites.Id);
        m.SpriteList("Levels", sprites.Levels);
    });
    r.List<Building>("Buildings", game.Buildings, [](Reader& b, Building& building) {
        b.House("Id", building.Id);
        b.Sprite("Destroyed", building.Destroyed);
        b.Sprite("Clear", building.Clear);
        b.SpriteList("Levels", building.Levels);
    }, false);
    r.List<Obstacle>("_obstacles", game._obstacles, ReadObstacle);
}

// Two levels of nesting: a chest kind holds grades, and each grade has its own sprite and drops. A
// grade has no number in the file, so its place in the list is all that tells it from its
// neighbours.
void ReadChests(Reader& r, ScriptableObjectChestsConfig& chests)
{
    r.List<ChestConfig>("_chests", chests._chests, [](Reader& c, ChestConfig& chest) {
        c.Kind("Id", chest.Id);
        c.List<ChestGrade>("Grades", chest.Grades, [](Reader& g, ChestGrade& grade) {
            g.Sprite("Sprite", grade.Sprite);
            g.List<DropResource>("DropResources", grade.DropResources, ReadDrop);
        });
    });
}

// Captions and texts are read as text keys, not as wording, so the words themselves belong in the
// language tables. The info has a key of its own besides the pair for each level.
void ReadItemsInfo(Reader& r, ScriptableObjectItamsInfoConfig& info)
{
    r.List<ItemLevelInfo>("_itemsInfoList", info._itemsInfoList, [](Reader& i, ItemLevelInfo& level) {
        i.Kind("Id", level.Id);
        i.TextKey("ItemInfoKey", level.ItemInfoKey);
        i.List<ItemInfo>("Levels", level.Levels, [](Reader& l, ItemInfo& entry) {
            l.TextKey("CaptionKey", entry.CaptionKey);
            l.TextKey("TextKey", entry.TextKey);
        });
    });
}

// The four tables have the same shape, an object wrapping one list, as in "_coinValues":
// {"Values": [1, 3, 7]}. The helper unwraps it, so a bare array in place of the object does not
// fit the format.
void ReadValues(Reader& r, ScriptableObjectValuesConfig& values)
{
    auto list = [&r](const char* name, LevelsValues& out) {
        r.Object(name, [&out](Reader& v) { v.IntList("Values", out.Values); });
    };
    list("_coinValues", values._coinValues);
    list("_energyValues", values._energyValues);
    list("_xpValues", values._xpValues);
    list("_gemsValues", values._gemsValues);
}

// A component gives a kind and a count but no level, and the result is a kind alone, so this file
// cannot ask for an item of a particular level.
void ReadRecipies(Reader& r, ScriptableObjectRecipiesConfig& recipies)
{
    r.List<Recipe>("_recipies", recipies._recipies, [](Reader& c, Recipe& recipe) {
        c.List<RecipeComponent>("Components", recipe.Components, [](Reader& p, RecipeComponent& component) {
            p.Kind("ItemId", component.ItemId);
            p.Int("Count", component.Count);
        });
        c.Float("CookTime", recipe.CookTime);
        c.Float("Price", recipe.Price);
        c.Kind("Result", recipe.Result);
    });
}

// Dishes belong to one character, so the same food can have a different count and different
// rewards for another character.
void ReadCharacters(Reader& r, ScriptableObjectCharactersConfig& characters)
{
    r.List<CharacterConfig>("Characters", characters.Characters, [](Reader& c, CharacterConfig& character) {
        c.Kind("CharacterId", character.CharacterId);
        c.Int("TimeToStarve", character.TimeToStarve);
        c.List<FoodConfig>("Dishes", character.Dishes, [](Reader& d, FoodConfig& food) {
            d.Kind("ItemId", food.ItemId);
            d.Int("Count", food.Count);
            d.List<TaskResource>("Rewards", food.Rewards, ReadTaskResource);
        });
    });
}

void ReadHouses(Reader& r, HousesConfig& houses)
{
    r.List<HouseConfig>("Houses", houses.Houses, [](Reader& h, HouseConfig& house) {
        h.House("_houseId", house._houseId);
        h.List<Grade>("_levels", house._levels, [](Reader& g, Grade& grade) {
            g.Sprite("Sprite", grade.Sprite);
            g.Int("BuildTime", grade.BuildTime);
            g.List<Subgrade>("StarsTimeConfig", grade.StarsTimeConfig, [](Reader& s, Subgrade& subgrade) {
                s.Int("TimeOfRespawnResource", subgrade.TimeOfRespawnResource);
            });
        });
        // The starting state of the house. The object is optional and so is each member in it, so
        // a house may leave it out or list just the values that differ from the model's defaults.
        h.Object("_buildingModel", [&house](Reader& m) {
            auto& model = house._buildingModel;
            m.Bool("IsBuildCompleted", model.IsBuildCompleted, false);
            m.Bool("IsBuildingInProgress", model.IsBuildingInProgress, false);
            m.Int("CurrentLevel", model.CurrentLevel, false);
            m.Int("RemainingUpgradeTime", model.RemainingUpgradeTime, false);
            m.Float("GenerationProgress1", model.GenerationProgress1, false);
            m.Float("GenerationProgress2", model.GenerationProgress2, false);
            m.Float("GenerationProgress3", model.GenerationProgress3, false);
        }, false);
    });
}

// The zoom limits are read separately for the usual and the portrait view, and all four are
// required. The zoom step, focus time and the auto-drag settings are optional and keep the
// struct's defaults when absent.
void ReadCamera(Reader& r, ScriptableObjectCameraConfig& camera)
{
    r.Float("_minZoomScrollMultiplier", camera._minZoomScrollMultiplier);
    r.Float("_maxZoomScrollMultiplier", camera._maxZoomScrollMultiplier);
    r.Float("_minZoom", camera._minZoom);
    r.Float("_maxZoom", camera._maxZoom);
    r.Float("_minZoomPortrait", camera._minZoomPortrait);
    r.Float("_maxZoomPortrait", camera._maxZoomPortrait);
    r.Object("_bounds", [&camera](Reader& b) {
        b.Vector3("Center", camera._bounds.Center);
        b.Vector3("Extents", camera._bounds.Extents);
    });
    r.Float("_zoomDelta", camera._zoomDelta, false);
    r.Vector3("_initialCamreaPosition", camera._initialCamreaPosition);
    r.Float("_initialCamreaZoom", camera._initialCamreaZoom);
    r.Float("_focusTIme", camera._focusTIme, false);
    r.Float("_autoDragSpeed", camera._autoDragSpeed, false);
    r.Float("_startAutoDragDistanceFromEdge", camera._startAutoDragDistanceFromEdge, false);
}

// The ranges are spelled out, so the answer does not depend on the locale and any byte of a
// non-ASCII letter fails. "house_2.b" passes; "house 2", "a/b" and an empty name do not.
bool IsPlainName(const std::string& name)
{
    if (name.empty())
    {
        return false;
    }
    for (char c : name)
    {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
                  c == '.';
        if (!ok)
        {
            return false;
        }
    }
    return true;
}

// Counts UTF-8 characters by skipping continuation bytes, whose top two bits are 10. "é" is C3 A9:
// C3 masks to C0 and counts, A9 masks to 80 and does not, giving 1. An emoji joined from several
// code points counts as several.
std::size_t CodePoints(const std::string& text)
{
    std::size_t count = 0;
    for (unsigned char c : text)
    {
        if ((c & 0xC0) != 0x80)
        {
            ++count;
        }
    }
    return count;
}

void ReadSprites(Reader& r, std::vector<SpriteDefinition>& sprites)
{
    r.List<SpriteDefinition>("Sprites", sprites, [](Reader& s, SpriteDefinition& sprite) {
        s.String("Name", sprite.Name);
        // IsPlainName also refuses an empty name, so without the Has test a missing Name would be
        // reported a second time as badly spelled.
        if (s.Has("Name") && !IsPlainName(sprite.Name))
        {
            s.Context().Problem(s.MemberPointer("Name"), "sprite name \"" + sprite.Name +
                                                             "\" may hold only letters, digits, '_', '-' and '.'");
        }
        s.String("Glyph", sprite.Glyph, false);
        s.Color("Tint", sprite.Tint);
        s.Float("Scale", sprite.Scale, false);
        // Written as a negated range so that NaN, which fails every comparison, is refused as
        // well. The test runs even when Scale is absent, so the default in SpriteDefinition must
        // itself lie above 0 and at most 2.
        if (!(sprite.Scale > 0.0f && sprite.Scale <= 2.0f))
        {
            s.Context().Problem(s.MemberPointer("Scale"), "scale must be above 0 and at most 2");
        }
        if (const nlohmann::json* badge = s.Member("Badge", false))
        {
            // A badge may be written as 7 or "7" with the same result. A fraction such as 7.5 is a
            // number but not an integer, so it ends in the problem below.
            if (badge->is_string())
            {
                sprite.Badge = badge->get<std::string>();
            }
            else if (badge->is_number_integer())
            {
                sprite.Badge = std::to_string(badge->get<int64_t>());
            }
            else
            {
                s.Context().Problem(s.MemberPointer("Badge"), "expected a short text or a whole number");
            }
            // The limit is in characters, not bytes: "10€" takes 5 bytes but counts as 3 and
            // passes, while the number 12345 becomes 5 characters and is reported. The text stays
            // in the sprite either way.
            if (CodePoints(sprite.Badge) > 4)
            {
                s.Context().Problem(s.MemberPointer("Badge"), "a badge holds at most 4 characters");
            }
        }
        // Read into an optional first, so that BadgeColor is overwritten only when the file gives
        // a colour and otherwise keeps its default.
        std::optional<SpriteColor> badgeColor;
        s.Color("BadgeColor", badgeColor);
        if (badgeColor)
        {
            sprite.BadgeColor = *badgeColor;
        }
        s.Color("Background", sprite.Background);
        std::string shape;
        s.String("Shape", shape, false);
        // "Disc" and a missing Shape both leave the field at its default, so that default has to
        // stay the disc. The match is case-sensitive: "square" is reported as unknown and also
        // leaves the default.
        if (shape == "Square")
        {
            sprite.Shape = SpriteShape::Square;
        }
        else if (shape == "Frame")
        {
            sprite.Shape = SpriteShape::Frame;
        }
        else if (!shape.empty() && shape != "Disc")
        {
            s.Context().Problem(s.MemberPointer("Shape"), "unknown shape \"" + shape +
                                                              "\" (expected \"Disc\", \"Square\" or \"Frame\")");
        }
        // A tint or a badge alone is not enough to pass. The problem points at the sprite object,
        // since neither member is wrong by itself.
        if (sprite.Glyph.empty() && !sprite.Background)
        {
            s.Context().Problem(s.Pointer(), "a sprite needs a glyph or a background");
        }
    });
}

// Carries the pack and the problem list through the loading of one folder. Its methods report
// failures and mark files rather than return a result, so each can be called whatever happened to
// the ones before.
class PackLoader
{
public:
    PackLoader(ContentPack& pack, std::vector<std::string>& lines) : _pack(pack), _problems(lines) {}

    // Reads one JSON file and hands its root object to read; a file that cannot be read is marked so.
    void ReadJsonFile(std::string_view file, const std::function<void(Reader&)>& read)
    {
        std::string name(file);
        auto json = ContentJsonFile::ReadJson(_pack.Directory(), name, _problems);
        if (!json)
        {
            _pack.MarkUnreadable(name);
            return;
        }
        JsonReadContext context{name, _problems, _pack.SpriteReferences, _pack.TextKeyReferences};
        Reader root(context, *json, "");
        if (!root.IsObject())
        {
            _pack.MarkUnreadable(name);
            return;
        }
        read(root);
    }

    // Loads the main table, then the translations. With de.txt, en.txt, fr.txt and notes.md in the
    // folder, the codes are "de" and "fr": "en" is left out by name and notes.md by its extension.
    void ReadTexts()
    {
        ReadTable(std::string(ContentPack::TextsFile), _pack.Texts);
        // Every other table in the folder is a translation, named by its language code.
        std::error_code error;
        const std::filesystem::path folder = _pack.Directory() / ContentPack::TextsFolder;
        std::vector<std::string> codes;
        // Given an error code, the iterator does not throw when the folder cannot be opened; the
        // loop just has nothing to visit.
        for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        {
            const std::filesystem::path& path = entry.path();
            const std::string code = path.stem().string();
            if (path.extension() == ".txt" && code != "en" && entry.is_regular_file(error))
            {
                codes.push_back(code);
            }
        }
        // Directory iteration has no set order, so sorting keeps the order of the reported
        // problems the same from one machine or run to the next.
        std::sort(codes.begin(), codes.end());
        for (const std::string& code : codes)
        {
            // The entry in Translations is made before the table is read, so a language whose file
            // fails still has one. Whether its file could be used is told by the unreadable mark.
            ReadTable(std::string(ContentPack::TextsFolder) + "/" + code + ".txt", _pack.Translations[code]);
        }
    }

    // Two kinds of failure are kept apart. Line problems are reported but the table still counts,
    // and only a table that LoadTable calls unusable, or a file that gives no text, is marked
    // unreadable.
    void ReadTable(const std::string& name, Platform::Localisation& table)
    {
        auto text = ContentJsonFile::ReadText(_pack.Directory(), name, _problems);
        if (!text)
        {
            _pack.MarkUnreadable(name);
            return;
        }
        std::vector<Platform::Localisation::TableProblem> tableProblems;
        bool usable = table.LoadTable(*text, tableProblems);
        for (const auto& problem : tableProblems)
        {
            _problems.Add(name, "line " + std::to_string(problem.Line), problem.What);
        }
        if (!usable)
        {
            _pack.MarkUnreadable(name);
        }
    }

    void ReadSpritesFile()
    {
        std::vector<SpriteDefinition> sprites;
        ReadJsonFile(ContentPack::SpritesFile, [&sprites](Reader& r) { ReadSprites(r, sprites); });
        std::map<std::string, std::size_t> first;
        for (std::size_t i = 0; i < sprites.size(); ++i)
        {
            // Nameless entries are skipped, or two sprites without a name would be reported as
            // duplicates of each other.
            if (sprites[i].Name.empty())
            {
                continue;
            }
            // emplace leaves an existing entry alone, so the map keeps the first index for each
            // name. If one name stands at 2, 5 and 9, the entries at 5 and 9 are both reported as
            // already defined at 2.
            auto [it, inserted] = first.emplace(sprites[i].Name, i);
            if (!inserted)
            {
                _problems.Add(ContentPack::SpritesFile, "/Sprites/" + std::to_string(i) + "/Name",
                              "sprite \"" + sprites[i].Name + "\" is already defined at /Sprites/" +
                                  std::to_string(it->second));
            }
        }
        // Must come after the loop, since the move gives the list away. Repeated and nameless
        // definitions are handed over too; the loop only reports them.
        _pack.Sprites = SpriteDefinitions(std::move(sprites));
    }

    void ReadAudio()
    {
        ReadJsonFile(ContentPack::AudioFile, [this](Reader& r) {
            r.String("_musicSource", _pack.Audio._musicSource);
            const std::string& music = _pack.Audio._musicSource;
            if (music.empty())
            {
                return;
            }
            // This has to come before the file test: joining the folder with an absolute path
            // gives just the absolute path, so the test would look outside the folder. A refused
            // path is cleared so that later code cannot open it.
            if (!ContentJsonFile::IsSafeRelativePath(music))
            {
                r.Context().Problem("/_musicSource", "music path \"" + music +
                                                          "\" must be relative and stay inside the content folder");
                _pack.Audio._musicSource.clear();
                return;
            }
            std::error_code error;
            // A missing music file is only reported. Unlike a refused path, its name stays in the
            // pack, and the audio file is not marked unreadable.
            if (!std::filesystem::is_regular_file(_pack.Directory() / music, error))
            {
                r.Context().Problem("/_musicSource", "music file \"" + music + "\" does not exist");
            }
        });
    }

    void ReadLevels()
    {
        ReadJsonFile(ContentPack::LevelsFile, [this](Reader& r) {
            r.List<SceneConfig>("Scenes", _pack.Levels.Scenes, [](Reader& s, SceneConfig& scene) {
                s.Int("SceneIndex", scene.SceneIndex);
                s.String("Name", scene.Name);
                s.String("Map", scene.Map);
                s.SpriteList("_cloudLevelTiles", scene._cloudLevelTiles);
                // The Has test keeps a missing Map from being judged as a path. A refused path is
                // cleared, which makes the map loop below pass over that scene.
                if (s.Has("Map") && !ContentJsonFile::IsSafeRelativePath(scene.Map))
                {
                    s.Context().Problem(s.MemberPointer("Map"), "map path \"" + scene.Map +
                                                                    "\" must be relative and stay inside the content folder");
                    scene.Map.clear();
                }
            });
        });
        // Map paths are relative to the levels folder, not to the content root. A map that cannot
        // be read is marked under its own path, so the levels file stays readable and the other
        // scenes still load.
        for (auto& scene : _pack.Levels.Scenes)
        {
            if (scene.Map.empty())
            {
                continue;
            }
            std::string file = std::string(ContentPack::LevelsFolder) + "/" + scene.Map;
            if (!TiledMapReader::Read(_pack.Directory(), file, scene.LevelMap, _problems))
            {
                _pack.MarkUnreadable(file);
            }
        }
    }

private:
    // A reference, so the loader must not outlive the pack it fills.
    ContentPack& _pack;
    ContentProblems _problems;
};

} // namespace

// Returns a pack even when loading goes wrong, never null, so callers must look at problems to
// learn whether the content is usable.
std::unique_ptr<ContentPack> ContentPack::Load(const std::filesystem::path& directory,
                                               std::vector<std::string>& problems)
{
    auto pack = std::make_unique<ContentPack>();
    // Set before anything is read, because the loader takes the folder from the pack for every
    // path it builds.
    pack->_directory = directory;
    PackLoader loader(*pack, problems);
    ContentPack& p = *pack;

    std::error_code error;
    // With an error code the test does not throw, and a path that is missing or cannot be examined
    // counts as no folder. Returning here gives one problem in place of one for each file in it.
    if (!std::filesystem::is_directory(directory, error))
    {
        problems.push_back(directory.string() + ": /: not a content folder");
        return pack;
    }

    loader.ReadJsonFile(GameFile, [&p](Reader& r) { ReadGame(r, p.Game); });
    loader.ReadJsonFile(ChestsFile, [&p](Reader& r) { ReadChests(r, p.Chests); });
    // Each chain is an object with its items under "Chain", not a bare array, so the file is a
    // list of objects that each hold a list.
    loader.ReadJsonFile(MergeChainsFile, [&p](Reader& r) {
        r.List<MergeChain>("Chains", p.MergeChains.Chains,
                           [](Reader& c, MergeChain& chain) { c.List<Item>("Chain", chain.Chain, ReadItem); });
    });
    loader.ReadJsonFile(AsteroidsFile, [&p](Reader& r) { r.List<Item>("_lockedList", p.Asteroids._lockedList, ReadItem); });
    loader.ReadJsonFile(ItemsInfoFile, [&p](Reader& r) { ReadItemsInfo(r, p.ItemsInfo); });
    loader.ReadJsonFile(RemoveTypesFile, [&p](Reader& r) {
        r.Sprite("_saleSprite", p.RemoveTypes._saleSprite);
        r.Sprite("_trashSprite", p.RemoveTypes._trashSprite);
        r.Sprite("_unpackSprite", p.RemoveTypes._unpackSprite);
        r.Sprite("_profileSprite", p.RemoveTypes._profileSprite);
        r.Sprite("_storageButton", p.RemoveTypes._storageButton);
    });
    loader.ReadJsonFile(ValuesFile, [&p](Reader& r) { ReadValues(r, p.Values); });
    // A flat list with one price for a kind at a level, so an item with several priced levels
    // needs an entry for each.
    loader.ReadJsonFile(PricesFile, [&p](Reader& r) {
        r.List<ScriptableObjectPricesConfig::ItemPrice>(
            "_itemPrices", p.Prices._itemPrices, [](Reader& i, ScriptableObjectPricesConfig::ItemPrice& price) {
                i.Kind("ItemId", price.ItemId);
                i.Int("Level", price.Level);
                i.Int("Price", price.Price);
            });
    });
    loader.ReadJsonFile(RecipiesFile, [&p](Reader& r) { ReadRecipies(r, p.Recipies); });
    // An entry holds only its rewards and no level number, so the level follows from its place in
    // the list. Inserting or removing an entry shifts all those after it.
    loader.ReadJsonFile(LevelupRewardsFile, [&p](Reader& r) {
        r.List<LevelRewaurd>("LevelsRewards", p.LevelupRewards.LevelsRewards, [](Reader& l, LevelRewaurd& reward) {
            l.List<TaskResource>("Rewards", reward.Rewards, ReadTaskResource);
        });
    });
    loader.ReadJsonFile(CellUnlockFile, [&p](Reader& r) {
        r.Int("_startPrice", p.CellUnlock._startPrice);
        r.Int("_priceStep", p.CellUnlock._priceStep);
    });
    loader.ReadJsonFile(StorehouseFile, [&p](Reader& r) { r.Int("_coefficient", p.Storehouse._coefficient); });
    loader.ReadJsonFile(CharactersFile, [&p](Reader& r) { ReadCharacters(r, p.Characters); });
    // Has to follow the reading of the characters file, as it works on the list just filled. It is
    // called even if that file failed, so it must cope with an empty list.
    p.Characters.LinkCharacters();
    loader.ReadJsonFile(FlyingSeedsFile, [&p](Reader& r) {
        r.Float("_minInSet", p.FlyingSeeds._minInSet);
        r.Float("_maxInSet", p.FlyingSeeds._maxInSet);
        r.Float("_minDelay", p.FlyingSeeds._minDelay);
        r.Float("_maxDelay", p.FlyingSeeds._maxDelay);
        r.Float("_seedSpeed", p.FlyingSeeds._seedSpeed);
    });
    loader.ReadJsonFile(FlyingStarsFile, [&p](Reader& r) {
        r.Float("_minDelay", p.FlyingStars._minDelay, false);
        r.Float("_maxDelay", p.FlyingStars._maxDelay, false);
        r.Float("_speed", p.FlyingStars._speed, false);
        r.Float("_lvl1Chance", p.FlyingStars._lvl1Chance);
        r.Float("_lvl2Chance", p.FlyingStars._lvl2Chance);
        r.Float("_lvl3Chance", p.FlyingStars._lvl3Chance);
        r.Int("_firstAfterTasks", p.FlyingStars._firstAfterTasks, false);
        r.Int("_minFreeCells", p.FlyingStars._minFreeCells, false);
    });
    loader.ReadJsonFile(PlayerStatsFile, [&p](Reader& r) {
        r.Int("_initialCoins", p.PlayerStats._initialCoins);
        r.Float("_initialEnergy", p.PlayerStats._initialEnergy);
        r.Int("_initialGems", p.PlayerStats._initialGems);
        r.Int("_initialXp", p.PlayerStats._initialXp);
    });
    loader.ReadJsonFile(BuildingsFile, [&p](Reader& r) { ReadHouses(r, p.Houses); });
    loader.ReadJsonFile(CameraFile, [&p](Reader& r) { ReadCamera(r, p.Camera); });
    loader.ReadJsonFile(GameMessagesFile, [&p](Reader& r) {
        r.List<MessageConfig>("_messageConfigs", p.GameMessages._messageConfigs, [](Reader& m, MessageConfig& message) {
            m.Sender("Sender", message.Sender);
            m.Sprite("Sprite", message.Sprite);
        });
    });
    loader.ReadJsonFile(BankConfigReader::BankFile, [&p](Reader& r) { BankConfigReader::ReadBank(r, p.Bank); });
    loader.ReadJsonFile(BankConfigReader::TestStoreFile, [&p](Reader& r) { BankConfigReader::ReadTestStore(r, p.TestStore); });
    loader.ReadAudio();
    loader.ReadSpritesFile();
    loader.ReadTexts();
    loader.ReadLevels();
    // These two take the whole pack and write to the same problem list, so they run once the other
    // content has been loaded.
    TaskGraphLoader::Load(p, problems);
    AnimationsReader::Load(p, problems);
    return pack;
}

} // namespace Hearthly::Merge::Config
