/*
 * Sends two analytics events through a capturing log and expects one information line for each, in
 * sending order, with the first two arguments before the colon, and nothing logged as an error.
 */
#include "Analytics/LogAnalytics.h"

#include "Platform/CapturingLog.h"

#include <gtest/gtest.h>

using namespace Hearthly::Merge;

TEST(LogAnalyticsTest, WritesEachEventAsOneInformationLine)
{
    Hearthly::Platform::CapturingLog log;
    LogAnalytics analytics(log);
    analytics.Send("SceneGraph", "Open", "T1_open");
    analytics.Send("Monetization", "Storehouse", "slot_6_unlocked");
    EXPECT_EQ(log.Infos(), (std::vector<std::string>{"Analytics SceneGraph Open: T1_open",
                                                     "Analytics Monetization Storehouse: slot_6_unlocked"}));
    EXPECT_TRUE(log.Errors().empty());
}
