#pragma once

#include <string>

namespace Hearthly::Merge::Config
{

class IAudioConfig
{
public:
    virtual ~IAudioConfig() = default;
    // The music file, relative to the content folder; empty for no music.
    virtual const std::string& MusicSource() const = 0;
};

} // namespace Hearthly::Merge::Config
