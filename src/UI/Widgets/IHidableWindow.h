#pragma once

#include "Platform/Event.h"

namespace Hearthly::Merge::Ui
{

// Everything the interface controller can show and hide: windows and sliding panels.
class IHidableWindow
{
  public:
    virtual ~IHidableWindow() = default;
    virtual bool IsOpen() const = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual Platform::Event<>& Opened() = 0;
    virtual Platform::Event<>& Closed() = 0;
};

} // namespace Hearthly::Merge::Ui
