/*
 * Fills a small tutorial panel that pictures an item going into the storage or coming out of it.
 * The constructor builds the fixed layout once and keeps pointers to the parts that change; both
 * public show methods then go through ShowMove, which fills those parts and opens the panel. The
 * two directions differ only in which sprite stands left of the arrow and in the text key.
 */
#include "UI/StorageTutorialPanel.h"

#include "Config/RemoveType.h"
#include "GameController/ISpritesConfig.h"
#include "Platform/ILocalisation.h"
#include "UI/UiStyle.h"
#include "UI/Widgets/Image.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/Panel.h"

namespace Hearthly::Merge::Ui
{

StorageTutorialPanel::StorageTutorialPanel(Platform::Tweener& tweener, UiController& uiController,
                                           ISelectionManager& selection, const Platform::ILocalisation& texts,
                                           const ISpritesConfig& sprites)
    : ControlledPanel(PanelName, tweener, uiController, selection, PanelHeight), _texts(texts), _sprites(sprites)
{
    auto& disc = Add<Panel>("storagetutorial.portraitback", UiStyle::IconDisc);
    disc.Place(Anchor::TopLeft, {18, 18}, {110, 110});
    // Half of the 110 side, which makes the square a circle.
    disc.CornerRadius = 55;
    disc.BlocksPointer = false;
    _portrait = &disc.Add<Image>("storagetutorial.portrait");
    _portrait->Stretch(8, 8, 8, 8);
    _source = &Add<Image>("storagetutorial.source");
    // The row leaves gaps of 8: source 160 to 240, arrow 248 to 288, target from 296.
    _source->Place(Anchor::TopLeft, {160, 30}, {80, 80});
    auto& arrow = Add<Label>("storagetutorial.arrow", "\u2192");
    arrow.Place(Anchor::TopLeft, {248, 50}, {40, 40});
    arrow.FontSize = 32;
    arrow.Colour = UiStyle::SoftInk;
    _target = &Add<Image>("storagetutorial.target");
    _target->Place(Anchor::TopLeft, {296, 30}, {80, 80});
    _text = &Add<Label>("storagetutorial.text");
    _text->SetAnchors({0, 1}, {1, 1});
    // Measured up from the bottom edge: in a panel 200 high the text runs from 130 to 184, just
    // under the portrait disc, which ends at 128.
    _text->SetOffsets({20, -70}, {-20, -16});
    _text->FontSize = UiStyle::BodySize;
    _text->Colour = UiStyle::Ink;
    _text->Wrap = true;
}

// Everything is filled before Show, so the panel never opens with the previous move's pictures.
void StorageTutorialPanel::ShowMove(ItemId characterId, const std::string& source, const std::string& target,
                                    std::string_view textKey)
{
    _portrait->Sprite = _sprites.GetCharacterSprite(characterId);
    _source->Sprite = source;
    _target->Sprite = target;
    // A key without a translation leaves the text empty; the panel still opens with its pictures.
    const std::string* text = _texts.TryGetTranslation(textKey);
    _text->Text = text != nullptr ? *text : std::string();
    Show();
}

void StorageTutorialPanel::ShowMoveToStorage(ItemId characterId, ItemId itemId)
{
    ShowMove(characterId, _sprites.GetTile(itemId, 0), _sprites.GetSpriteForRemoveType(Config::RemoveType::MoveToStorage),
             "UI/StorageTutorial_ToStorage");
}

void StorageTutorialPanel::ShowMoveFromStorage(ItemId characterId, ItemId itemId)
{
    ShowMove(characterId, _sprites.GetSpriteForRemoveType(Config::RemoveType::MoveToStorage), _sprites.GetTile(itemId, 0),
             "UI/StorageTutorial_FromStorage");
}

const std::string& StorageTutorialPanel::SourceSprite() const
{
    return _source->Sprite;
}

const std::string& StorageTutorialPanel::TargetSprite() const
{
    return _target->Sprite;
}

const std::string& StorageTutorialPanel::Text() const
{
    return _text->Text;
}

} // namespace Hearthly::Merge::Ui
