/*
 * Keeps one string in a public field and returns it by reference, empty until set.
 */
#pragma once

#include "Config/IAudioConfig.h"

namespace Hearthly::Merge::Config
{

class AudioConfig : public IAudioConfig
{
public:
    std::string _musicSource;

    const std::string& MusicSource() const override { return _musicSource; }
};

} // namespace Hearthly::Merge::Config
