#pragma once

namespace Hearthly::Merge::Ui
{

// A window that answers the back key itself instead of being hidden: a dialog that must tell its
// owner it was cancelled, a screen whose closing is a choice (an advertisement's skip).
class IBackKeyTarget
{
  public:
    virtual ~IBackKeyTarget() = default;
    virtual void BackPressed() = 0;
};

} // namespace Hearthly::Merge::Ui
