/*
 * Loads the skeleton rigs and the item animation lists from two JSON files into the content pack,
 * noting problems by file and place and reading on where it can. Load calls ReadFile for each
 * file; ReadFile parses it, marks it unreadable if it yields no JSON object, and otherwise passes
 * a root reader to the callback that fills the pack. A rig goes through RigReader, where the order
 * matters: slots refer to bones, and timelines refer to both by index. The item lists are stored
 * as written, without looking their clip names up in a rig. Because reading goes on after a
 * problem, the pack can hold incomplete entries.
 */
#include "Config/AnimationsReader.h"

#include "Config/ContentJsonFile.h"
#include "Config/ContentPack.h"
#include "Config/JsonObjectReader.h"

#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <utility>

namespace Hearthly::Merge::Config
{

namespace
{

using Reader = JsonObjectReader;
namespace Anim = Platform::Animation;

// Names are compared exactly, including case. ReadKey's error message repeats this list by hand,
// so a new ease has to be added in both places. Stepped is missing here because it sets a flag on
// the key and is not an easing.
constexpr std::array<std::pair<std::string_view, Platform::Ease>, 12> Eases{{
    {"Linear", Platform::Ease::Linear},
    {"InQuad", Platform::Ease::InQuad},
    {"OutQuad", Platform::Ease::OutQuad},
    {"InOutQuad", Platform::Ease::InOutQuad},
    {"InCubic", Platform::Ease::InCubic},
    {"OutCubic", Platform::Ease::OutCubic},
    {"InOutCubic", Platform::Ease::InOutCubic},
    {"InSine", Platform::Ease::InSine},
    {"OutSine", Platform::Ease::OutSine},
    {"InOutSine", Platform::Ease::InOutSine},
    {"OutBack", Platform::Ease::OutBack},
    {"OutBounce", Platform::Ease::OutBounce},
}};

// The count must equal the number of rows: a spare element would have an empty name, and a
// timeline without a Property would then match it. The message in ReadTimeline repeats the names.
constexpr std::array<std::pair<std::string_view, Anim::Property>, 8> Properties{{
    {"X", Anim::Property::X},
    {"Y", Anim::Property::Y},
    {"Rotation", Anim::Property::Rotation},
    {"ScaleX", Anim::Property::ScaleX},
    {"ScaleY", Anim::Property::ScaleY},
    {"Alpha", Anim::Property::Alpha},
    {"Tint", Anim::Property::Tint},
    {"Picture", Anim::Property::Picture},
}};

// Decides whether a timeline names its target in "Bone" or in "Slot". A new property that moves
// bones must be added here, or its target would be looked up among the slots.
bool IsBoneProperty(Anim::Property property)
{
    return property == Anim::Property::X || property == Anim::Property::Y || property == Anim::Property::Rotation ||
           property == Anim::Property::ScaleX || property == Anim::Property::ScaleY;
}

Platform::Color ToColor(const SpriteColor& colour)
{
    return {colour.R, colour.G, colour.B, colour.A};
}

// A picture: a sprite name (checked to exist), the item's own picture, or "" for none.
void ReadPicture(Reader& r, std::string_view name, std::string& out, bool required)
{
    // When the member is absent, out keeps the value it had, so an optional picture falls back to
    // the default of its owner.
    const nlohmann::json* member = r.Member(name, required);
    if (member == nullptr)
    {
        return;
    }
    // These two values are not sprite names, so they must be taken before the Sprite call, which
    // requires an existing sprite. The type is tested first because get throws on a JSON value
    // that is not a string.
    if (member->is_string() && (member->get<std::string>() == Anim::OwnPicture || member->get<std::string>().empty()))
    {
        out = member->get<std::string>();
        return;
    }
    r.Sprite(name, out, required, true);
}

std::string Where(const Reader& r, std::string_view member)
{
    return r.MemberPointer(member);
}

// Fills one rig from one JSON object. Read is meant to run once for a rig, since it appends to
// DrawOrder without clearing it.
class RigReader
{
public:
    RigReader(Reader& r, Anim::RigData& rig) : _r(r), _rig(rig) {}

    // Bones, slots and clips are read in this order whatever their order in the JSON, because each
    // step looks names up in the lists filled before it.
    void Read()
    {
        _r.String("Name", _rig.Name);
        // The Has test limits this message to a name that is present but empty; an absent one is
        // left to the String call above.
        if (_rig.Name.empty() && _r.Has("Name"))
        {
            _r.Context().Problem(Where(_r, "Name"), "a rig needs a name");
        }
        _r.List<Anim::BoneData>("Bones", _rig.Bones, [this](Reader& b, Anim::BoneData& bone) { ReadBone(b, bone); });
        if (_rig.Bones.empty() && _r.Has("Bones"))
        {
            _r.Context().Problem(Where(_r, "Bones"), "a rig needs at least one bone");
        }
        _r.List<Anim::SlotData>("Slots", _rig.Slots, [this](Reader& s, Anim::SlotData& slot) { ReadSlot(s, slot); });
        // The draw order starts out as the order of the list: three slots give 0, 1, 2.
        for (size_t i = 0; i < _rig.Slots.size(); ++i)
        {
            _rig.DrawOrder.push_back(static_cast<int32_t>(i));
        }
        _r.List<Anim::ClipData>("Clips", _rig.Clips, [this](Reader& c, Anim::ClipData& clip) { ReadClip(c, clip); });
        // Maps each clip name to the index where it first appears. Empty names enter the map too
        // but are not reported as duplicates.
        std::map<std::string, size_t, std::less<>> clips;
        for (size_t i = 0; i < _rig.Clips.size(); ++i)
        {
            const auto [it, inserted] = clips.emplace(_rig.Clips[i].Name, i);
            if (!inserted && !_rig.Clips[i].Name.empty())
            {
                _r.Context().Problem(Where(_r, "Clips") + "/" + std::to_string(i) + "/Name",
                                     "clip \"" + _rig.Clips[i].Name + "\" is already defined at " +
                                         Where(_r, "Clips") + "/" + std::to_string(it->second));
            }
        }
    }

private:
    // Both lookups in here rely on the bone not yet being in _rig.Bones while it is read.
    // Otherwise every named bone would find itself and be reported as a duplicate.
    void ReadBone(Reader& b, Anim::BoneData& bone)
    {
        b.String("Name", bone.Name);
        std::string parent;
        b.String("Parent", parent, false);
        if (!parent.empty())
        {
            // Parents come first, so the pose is worked out in one pass.
            bone.Parent = _rig.FindBone(parent);
            // A bone that names itself or a later bone as its parent ends up here as well. The
            // negative index stays in Parent after the problem is noted.
            if (bone.Parent < 0)
            {
                b.Context().Problem(b.MemberPointer("Parent"),
                                    "bone \"" + parent + "\" is not defined before this bone");
            }
        }
        if (!bone.Name.empty() && _rig.FindBone(bone.Name) >= 0)
        {
            b.Context().Problem(b.MemberPointer("Name"), "bone \"" + bone.Name + "\" is already defined");
        }
        b.Float("X", bone.X, false);
        b.Float("Y", bone.Y, false);
        b.Float("Rotation", bone.Rotation, false);
        b.Float("ScaleX", bone.ScaleX, false);
        b.Float("ScaleY", bone.ScaleY, false);
    }

    void ReadSlot(Reader& s, Anim::SlotData& slot)
    {
        s.String("Name", slot.Name);
        // As with bones, this works because the slot being read is not in the list yet.
        if (!slot.Name.empty() && _rig.FindSlot(slot.Name) >= 0)
        {
            s.Context().Problem(s.MemberPointer("Name"), "slot \"" + slot.Name + "\" is already defined");
        }
        std::string bone;
        s.String("Bone", bone);
        // Slots keep the index of their bone, not its name, so the order of the bones must not
        // change after this point.
        slot.Bone = _rig.FindBone(bone);
        if (slot.Bone < 0 && s.Has("Bone"))
        {
            s.Context().Problem(s.MemberPointer("Bone"), "bone \"" + bone + "\" is not defined");
        }
        ReadPicture(s, "Picture", slot.Picture, false);
        // The optional tells an absent tint from a given one; without a Tint the slot keeps its
        // default colour.
        std::optional<SpriteColor> tint;
        s.Color("Tint", tint);
        if (tint)
        {
            slot.Tint = ToColor(*tint);
        }
        s.Float("Alpha", slot.Alpha, false);
        s.Float("Size", slot.Size, false);
        // Written as a negation so that a value that is not a number would fail too. With no Size
        // in the file, the slot's default is what gets tested.
        if (!(slot.Size > 0.0f))
        {
            s.Context().Problem(s.MemberPointer("Size"), "a slot's size must be above 0");
        }
    }

    // Duration must be read before the timelines, because ReadTimeline measures the key times
    // against it.
    void ReadClip(Reader& c, Anim::ClipData& clip)
    {
        c.String("Name", clip.Name);
        c.Float("Duration", clip.Duration);
        // A looping clip of no length would report cycles without end.
        if (c.Has("Duration") && !(clip.Duration > 0.0f))
        {
            c.Context().Problem(c.MemberPointer("Duration"), "a clip lasts more than 0 seconds");
        }
        c.List<Anim::Timeline>("Timelines", clip.Timelines,
                               [this, &clip](Reader& t, Anim::Timeline& timeline) { ReadTimeline(t, clip, timeline); });
    }

    // Works from the property to the kind of target, then to its index, then to the keys. Each
    // step needs the one before: the property decides which member names the target and which
    // member holds a key's value.
    void ReadTimeline(Reader& t, const Anim::ClipData& clip, Anim::Timeline& timeline)
    {
        std::string property;
        t.String("Property", property);
        bool known = false;
        for (const auto& [name, value] : Properties)
        {
            if (name == property)
            {
                timeline.What = value;
                known = true;
            }
        }
        if (!known)
        {
            if (t.Has("Property"))
            {
                t.Context().Problem(t.MemberPointer("Property"),
                                    "unknown property \"" + property +
                                        "\" (expected X, Y, Rotation, ScaleX, ScaleY, Alpha, Tint or Picture)");
            }
            // The keys are left unread, since without a property it is unknown whether they carry
            // a number, a colour or a picture. The index -1 leaves the timeline without a target.
            timeline.Target = -1;
            return;
        }
        // For example, "Rotation" reads its target from "Bone", and "Alpha" reads it from "Slot".
        const bool onBone = IsBoneProperty(timeline.What);
        const std::string_view targetMember = onBone ? "Bone" : "Slot";
        std::string target;
        t.String(targetMember, target);
        timeline.Target = onBone ? _rig.FindBone(target) : _rig.FindSlot(target);
        if (timeline.Target < 0 && t.Has(targetMember))
        {
            t.Context().Problem(t.MemberPointer(targetMember),
                                std::string(onBone ? "bone" : "slot") + " \"" + target + "\" is not defined");
        }
        // timeline.What is already final here, and ReadKey chooses the member to read by it.
        t.List<Anim::Key>("Keys", timeline.Keys,
                          [&timeline](Reader& k, Anim::Key& key) { ReadKey(k, timeline.What, key); });
        if (timeline.Keys.empty() && t.Has("Keys"))
        {
            t.Context().Problem(t.MemberPointer("Keys"), "a timeline needs at least one key");
        }
        for (size_t i = 0; i < timeline.Keys.size(); ++i)
        {
            const float time = timeline.Keys[i].Time;
            const std::string place = t.MemberPointer("Keys") + "/" + std::to_string(i) + "/Time";
            // The small margin forgives rounding in the file: in a clip of 0.5 seconds a key at
            // 0.50005 passes and one at 0.501 does not. Times below 0 get no margin.
            if (!(time >= 0.0f) || time > clip.Duration + 1e-4f)
            {
                t.Context().Problem(place, "a key lies within its clip's duration");
            }
            else if (i > 0 && time < timeline.Keys[i - 1].Time)
            {
                // Only the neighbour before is compared, and equal times are allowed: 0, 0.2, 0.2
                // passes, while 0, 0.3, 0.2 is reported at key 2. A key outside the duration gets
                // that message alone.
                t.Context().Problem(place, "keys are in time order");
            }
        }
        if (timeline.Keys.empty())
        {
            // A timeline without keys has nothing to apply, so it loses its target even if the
            // bone or slot was found.
            timeline.Target = -1;
        }
    }

    // Reads the time, then the one value member that suits the property, then how the key eases.
    // Pictures leave before the last part.
    static void ReadKey(Reader& k, Anim::Property property, Anim::Key& key)
    {
        k.Float("Time", key.Time);
        switch (property)
        {
        case Anim::Property::Tint:
        {
            std::optional<SpriteColor> colour;
            k.Color("Color", colour);
            // The Color call above takes no required flag, so a missing colour has to be reported
            // by hand. The key then keeps its default colour.
            if (!k.Has("Color"))
            {
                k.Context().Problem(k.MemberPointer("Color"), "missing required member");
            }
            if (colour)
            {
                key.Colour = ToColor(*colour);
            }
            break;
        }
        case Anim::Property::Picture:
            // Pictures swap: always a step.
            ReadPicture(k, "Picture", key.Picture, true);
            // The return skips the Ease member, so a picture key is stepped without having to say
            // so.
            key.Stepped = true;
            return;
        default:
            k.Float("Value", key.Value);
            break;
        }
        std::string ease;
        k.String("Ease", ease, false);
        // With no ease given, the key keeps its default easing.
        if (ease.empty())
        {
            return;
        }
        if (ease == "Stepped")
        {
            key.Stepped = true;
            return;
        }
        // A match returns from the function, so the problem after the loop is reached only by a
        // name that is not in the table. Such a key also keeps its default easing.
        for (const auto& [name, value] : Eases)
        {
            if (name == ease)
            {
                key.Easing = value;
                return;
            }
        }
        k.Context().Problem(k.MemberPointer("Ease"),
                            "unknown ease \"" + ease +
                                "\" (expected Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, "
                                "InSine, OutSine, InOutSine, OutBack, OutBounce or Stepped)");
    }

    Reader& _r;
    Anim::RigData& _rig;
};

// Copies the lists as they stand. Whether the clips exist in the rig is left to AnimationsChecker,
// which can compare both files once they are loaded.
void ReadItemsAnimations(Reader& r, ItemsAnimationsConfig& config)
{
    r.String("_rig", config._rig);
    r.List<WorkshopItemAnimations>("_workshopItemsAnimations", config._workshopItemsAnimations,
                                   [](Reader& w, WorkshopItemAnimations& entry) {
                                       // All clip names of a workshop are optional at this stage;
                                       // AnimationsChecker later insists on the three Start clips.
                                       w.Kind("ItemId", entry.ItemId);
                                       w.String("ProducingStart", entry.ProducingStart, false);
                                       w.String("ProducingIdle", entry.ProducingIdle, false);
                                       w.String("ReadyStart", entry.ReadyStart, false);
                                       w.String("ReadyIdle", entry.ReadyIdle, false);
                                       w.String("BrokenStart", entry.BrokenStart, false);
                                       w.String("BrokenIdle", entry.BrokenIdle, false);
                                   });
    r.List<MergableItemAnimations>("_mergableItemsAnimations", config._mergableItemsAnimations,
                                   [](Reader& m, MergableItemAnimations& entry) {
                                       m.Kind("ItemId", entry.ItemId);
                                       // The elements are plain strings, not objects with members,
                                       // so they are walked by hand instead of through List.
                                       const nlohmann::json* levels = m.Array("Levels", true);
                                       if (levels == nullptr)
                                       {
                                           return;
                                       }
                                       for (size_t i = 0; i < levels->size(); ++i)
                                       {
                                           if (!(*levels)[i].is_string())
                                           {
                                               m.Context().Problem(m.MemberPointer("Levels") + "/" + std::to_string(i),
                                                                   "expected a clip name");
                                               // The empty name keeps the later clips at their own
                                               // level: "a", 5, "c" becomes "a", "", "c", and "c"
                                               // stays at index 2.
                                               entry.Levels.emplace_back();
                                               continue;
                                           }
                                           entry.Levels.push_back((*levels)[i].get<std::string>());
                                       }
                                   });
    r.List<SingleItemAnimation>("_singleItemAnimations", config._singleItemAnimations,
                                [](Reader& s, SingleItemAnimation& entry) {
                                    s.Kind("ItemId", entry.ItemId);
                                    s.String("Animation", entry.Animation);
                                });
    r.Object("_potAnimations", [&config](Reader& p) { p.String("CookAnimation", config._potAnimations.CookAnimation); });
    r.Object("_clearBuildingAnimations", [&config](Reader& b) {
        b.String("ClearBuildingAnimations", config._clearBuildingAnimations.ClearBuildingAnimations);
    });
    r.List<ChestsOpenedAnimations>("_chestOpenAnimations", config._chestOpenAnimations,
                                   [](Reader& c, ChestsOpenedAnimations& entry) {
                                       c.Kind("ItemId", entry.ItemId);
                                       c.List<ChestAnimations>("Levels", entry.Levels,
                                                               [](Reader& l, ChestAnimations& level) {
                                                                   l.String("OpenAnimation", level.OpenAnimation);
                                                                   l.String("OpenedAnimation", level.OpenedAnimation);
                                                               });
                                   });
    r.List<CellLockAnimations>("_cellLockAnimations", config._cellLockAnimations,
                               [](Reader& l, CellLockAnimations& entry) {
                                   l.String("Idle", entry.Idle);
                                   l.String("Destroy", entry.Destroy);
                               });
}

// Reads one file and calls read only if its root is a JSON object. Both ways of failing mark the
// file unreadable, which is how AnimationsChecker knows to skip the checks that depend on it.
void ReadFile(ContentPack& pack, ContentProblems& problems, std::string_view file,
              const std::function<void(Reader&)>& read)
{
    std::string name(file);
    auto json = ContentJsonFile::ReadJson(pack.Directory(), name, problems);
    if (!json)
    {
        pack.MarkUnreadable(name);
        return;
    }
    // Problems found through this context are noted under this file's name, and sprite and text
    // key references are collected in the pack. The parsed JSON is local, so the callback must not
    // keep a reader, or a pointer into the JSON, after it returns.
    JsonReadContext context{name, problems, pack.SpriteReferences, pack.TextKeyReferences};
    Reader root(context, *json, "");
    if (!root.IsObject())
    {
        pack.MarkUnreadable(name);
        return;
    }
    read(root);
}

} // namespace

// The two files are read independently: a failure in the skeletons does not stop the item
// animations from loading, and neither read looks at the other's data.
void AnimationsReader::Load(ContentPack& pack, std::vector<std::string>& lines)
{
    ContentProblems problems(lines);
    ReadFile(pack, problems, SkeletonsFile, [&pack](Reader& r) {
        r.List<Anim::RigData>("Rigs", pack.Skeletons.Rigs, [](Reader& rig, Anim::RigData& data) {
            RigReader(rig, data).Read();
        });
    });
    ReadFile(pack, problems, ItemsAnimationsFile, [&pack](Reader& r) { ReadItemsAnimations(r, pack.ItemsAnimations); });
}

} // namespace Hearthly::Merge::Config
