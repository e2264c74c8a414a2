#pragma once

#include <string>
#include <vector>

namespace Hearthly::Merge::Config
{

class ContentPack;

// The bank's own cross-checks: every pack has its texts, gem packs have distinct store products that
// the test store sells, prices and gifts are sane. Problems are appended as "<file>: <place>: <what>".
class BankContentChecker
{
  public:
    BankContentChecker() = delete;

    // Largest count of one gift: the take-bonuses window needs a free cell per unit.
    static constexpr int MaxGiftCount = 20;

    static void Check(const ContentPack& pack, std::vector<std::string>& lines);
};

} // namespace Hearthly::Merge::Config
