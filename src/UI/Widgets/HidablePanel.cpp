/*
 * Slides a bottom-anchored panel by tweening its Translation between a hidden and a shown height.
 * The hidden flag flips as a slide starts, so IsOpen and the events run ahead of the motion, while
 * Visible stays true until a slide down ends. Each slide or snap first kills the tweens targeting
 * this panel.
 */
#include "UI/Widgets/HidablePanel.h"

namespace Hearthly::Merge::Ui
{

// With the default height of 300 the hidden place is 340 down, 40 units past the panel's own
// height.
HidablePanel::HidablePanel(std::string name, Platform::Tweener& tweener, float height)
    : Panel(std::move(name)), HiddenY(height + 40), _tweener(tweener)
{
    SetAnchors({0, 1}, {1, 1});
    SetOffsets({0, -height}, {0, 0});
    SnapHidden();
}

HidablePanel::~HidablePanel()
{
    // A slide must not write into a panel that is gone.
    _tweener.KillTarget(this);
}

void HidablePanel::SnapHidden()
{
    _tweener.KillTarget(this);
    _hidden = true;
    Translation.y = HiddenY;
    Visible = false;
}

void HidablePanel::FinishHiding()
{
    if (_hidden)
    {
        _tweener.KillTarget(this);
        Translation.y = HiddenY;
        Visible = false;
    }
}

void HidablePanel::Show()
{
    if (!_hidden)
    {
        return;
    }
    _hidden = false;
    Visible = true;
    _tweener.KillTarget(this);
    _tweener.To(Translation, Platform::Vector2{Translation.x, ShownY}, SlideMs)
        .SetEase(Platform::Ease::OutQuad)
        .SetTarget(this);
    _opened.Raise();
}

void HidablePanel::Hide()
{
    if (_hidden)
    {
        return;
    }
    _hidden = true;
    _tweener.KillTarget(this);
    _tweener.To(Translation, Platform::Vector2{Translation.x, HiddenY}, SlideMs)
        .SetEase(Platform::Ease::OutQuad)
        .SetTarget(this)
        .OnComplete([this] { Visible = false; });
    _closed.Raise();
}

} // namespace Hearthly::Merge::Ui
