#pragma once

#include <string>

namespace Hearthly::Merge
{

// Progress and spending events: a section ("SceneGraph", "Monetization"), an event type and its text.
class IAnalytics
{
public:
    virtual ~IAnalytics() = default;
    virtual void Send(const std::string& sectionName, const std::string& eventType, const std::string& eventText) = 0;
};

} // namespace Hearthly::Merge
