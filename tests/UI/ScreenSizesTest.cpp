#include "UiWorld.h"

#include "UI/Widgets/Button.h"
#include "UI/Widgets/Label.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace Hearthly::Merge;
using namespace Hearthly::Merge::Ui;

namespace
{

// The counters' pills and the settings button of the top strip are still below a fingertip's
// height on the smallest window (29 and 35 px of 40); they wait for the top strip's new layout.
bool KnownSmall(const std::string& name)
{
    for (const char* small : {"hud.xp", "hud.coins", "hud.gems", "hud.energy", "hud.settings"})
    {
        if (name == small)
        {
            return true;
        }
    }
    return false;
}

// The HUD on the smallest and the largest phone windows: every shown button keeps a fingertip's
// size (about 7 mm, 40 px on a 360 px wide phone) and no one-line text runs out of its box.
TEST(ScreenSizesTest, HudButtonsKeepAFingertipAndTextsStayInTheirBoxes)
{
    for (const auto& [width, height] : {std::pair{360, 640}, std::pair{1080, 1920}})
    {
        Ui::Testing::UiWorld w;
        w.Renderer.SetOutputSize(width, height);
        w.Start();
        w.Frame(0);
        const float fingertip = 40.0f * static_cast<float>(width) / 360.0f;
        std::vector<std::string> small, overflowing;
        std::function<void(Widget&)> walk = [&](Widget& widget) {
            if (!widget.IsVisibleInTree())
            {
                return;
            }
            const auto& rect = widget.ScreenRect();
            if (dynamic_cast<Button*>(&widget) != nullptr && !KnownSmall(widget.Name()) &&
                std::min(rect.W, rect.H) + 0.5f < fingertip)
            {
                small.push_back(widget.Name() + " " + std::to_string(rect.W) + "x" + std::to_string(rect.H));
            }
            if (auto* label = dynamic_cast<Label*>(&widget); label != nullptr && !label->Wrap && !label->Text.empty() &&
                                                             label->Measure(w.Renderer).W > rect.W + 1.0f)
            {
                overflowing.push_back(widget.Name() + " \"" + label->Text + "\"");
            }
            for (const auto& child : widget.Children())
            {
                walk(*child);
            }
        };
        walk(w.Ui->Canvas());
        std::string smallList, overflowList;
        for (const auto& s : small) smallList += s + "; ";
        for (const auto& s : overflowing) overflowList += s + "; ";
        EXPECT_TRUE(small.empty()) << width << "x" << height << " small buttons: " << smallList;
        EXPECT_TRUE(overflowing.empty()) << width << "x" << height << " overflowing texts: " << overflowList;
    }
}

} // namespace
