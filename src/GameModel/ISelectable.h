#pragma once

namespace Hearthly::Merge
{

// Something the selection service can select (board items, house views).
class ISelectable
{
public:
    virtual ~ISelectable() = default;
};

} // namespace Hearthly::Merge
