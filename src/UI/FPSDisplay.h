#pragma once

#include "UI/Widgets/Widget.h"

#include <string>

namespace Hearthly::Merge::Ui
{

// A debug overlay with the frames per second, drawn in plain pixels at the top left. The frame
// time is smoothed: d = d + (frame time - d) x 0.1.
class FPSDisplay final : public Widget
{
  public:
    static constexpr float Smoothing = 0.1f;
    static constexpr int TargetFrameRate = 60;

    FPSDisplay();

    // Asks the front end for 60 frames per second.
    bool SetTo60FPS = true;
    // Whether the label is drawn.
    bool Show = false;

    // One frame of dtMs (real time, not scaled by the game).
    void Tick(float dtMs);
    // Seconds.
    float SmoothedFrameTime() const { return _deltaTime; }
    // " (N fps)" with N = 1 / d without decimals; empty before the first frame.
    const std::string& Text() const;

  protected:
    void DrawSelf(Platform::IRenderer& renderer, float alpha) override;

  private:
    float _deltaTime = 0;
    mutable std::string _text;
    mutable float _textFor = -1;
};

} // namespace Hearthly::Merge::Ui
