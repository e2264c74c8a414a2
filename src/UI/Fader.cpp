/*
 * Drives a full-screen veil by tweening this widget's own Alpha. Both fades register the widget as
 * the tween's target, so a new fade or the destructor can first kill the one still running.
 */
#include "UI/Fader.h"

#include "Platform/Tween/Tweener.h"
#include "ScenesLoader/IScenesLoader.h"

namespace Hearthly::Merge::Ui
{

Fader::Fader(Platform::Tweener& tweener) : Widget("fader"), _tweener(tweener)
{
    Stretch();
    Alpha = 0;
    Visible = false;
    BlocksPointer = true;
}

Fader::~Fader()
{
    _tweener.KillTarget(this);
}

void Fader::Attach(IScenesLoader& scenesLoader)
{
    _subscriptions.Clear();
    _subscriptions += scenesLoader.SceneChangeStarted().Subscribe([this] { FadeOut(); });
    _subscriptions += scenesLoader.SceneChangeFinished().Subscribe([this] { FadeIn(); });
}

void Fader::FadeOut()
{
    // A fade-in still under way must go first: its completion sets Visible to false and would hide
    // the veil as it darkens.
    _tweener.KillTarget(this);
    Visible = true;
    _tweener.Fade(Alpha, 1.0f, FadeMs).SetTarget(this);
}

void Fader::FadeIn()
{
    _tweener.KillTarget(this);
    _tweener.Fade(Alpha, 0.0f, FadeMs).SetTarget(this).OnComplete([this] { Visible = false; });
}

void Fader::DrawSelf(Platform::IRenderer& renderer, float alpha)
{
    renderer.FillRect(ScreenRect(), Platform::Color::Black().WithAlpha(alpha));
}

} // namespace Hearthly::Merge::Ui
