#pragma once

#include "Platform/Event.h"
#include "UI/Widgets/Widget.h"

namespace Hearthly::Platform
{
class Tweener;
}

namespace Hearthly::Merge
{
class IScenesLoader;
}

namespace Hearthly::Merge::Ui
{

// A full-screen black veil over a scene change: it darkens when the change starts and clears
// when the new scene is up. While dark it stops every pointer.
class Fader final : public Widget
{
  public:
    static constexpr float FadeMs = 500;

    explicit Fader(Platform::Tweener& tweener);
    ~Fader() override;

    void Attach(IScenesLoader& scenesLoader);
    void FadeOut();
    void FadeIn();
    float Darkness() const { return Alpha; }

  protected:
    void DrawSelf(Platform::IRenderer& renderer, float alpha) override;

  private:
    Platform::Tweener& _tweener;
    Platform::Subscriptions _subscriptions;
};

} // namespace Hearthly::Merge::Ui
