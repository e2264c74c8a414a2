#pragma once

#include "GameLoader/IClipboard.h"

namespace Hearthly::Merge::App
{

// The system clipboard through SDL (kept inside SDL on the offscreen driver).
class SdlClipboard final : public IClipboard
{
public:
    void SetText(const std::string& text) override;
};

} // namespace Hearthly::Merge::App
