/*
 * Turns an authored sprite definition into the picture description used for painting. ToPicture
 * copies the fields one by one and leaves colours and the shape to two small converters.
 */
#include "Config/SpriteDefinition.h"

namespace Hearthly::Merge::Config
{

namespace
{
Platform::PictureColor ToPictureColor(const SpriteColor& c)
{
    return {c.R, c.G, c.B, c.A};
}

Platform::PictureShape ToPictureShape(SpriteShape shape)
{
    switch (shape)
    {
    case SpriteShape::Square:
        return Platform::PictureShape::Square;
    case SpriteShape::Frame:
        return Platform::PictureShape::Frame;
    case SpriteShape::Disc:
        break;
    }
    // Disc and any value outside the enumerators end here, so a disc is the fallback.
    return Platform::PictureShape::Disc;
}
} // namespace

Platform::PictureLook ToPicture(const SpriteDefinition& sprite)
{
    Platform::PictureLook picture;
    picture.Name = sprite.Name;
    picture.Glyph = sprite.Glyph;
    // Without a tint the picture keeps PictureLook's own default; the background works the same
    // way.
    if (sprite.Tint)
        picture.Tint = ToPictureColor(*sprite.Tint);
    picture.Scale = sprite.Scale;
    picture.Badge = sprite.Badge;
    picture.BadgeColor = ToPictureColor(sprite.BadgeColor);
    if (sprite.Background)
        picture.Background = ToPictureColor(*sprite.Background);
    picture.Shape = ToPictureShape(sprite.Shape);
    return picture;
}

} // namespace Hearthly::Merge::Config
