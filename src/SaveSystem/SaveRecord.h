#pragma once

#include "SaveSystem/ISaveRecord.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace Hearthly::Platform
{
class ILog;
}

namespace Hearthly::Merge::Save
{

// What every service's record shares: its fixed key and the event that has it saved, and the two
// ways its text is read (a reader that logs why it refuses a text, or one that returns nothing).
class SaveRecord : public ISaveRecord
{
public:
    std::string Key() const final { return _key; }
    Platform::Event<>& Changed() final { return *_changed; }

protected:
    // Saved whenever the service raises changed.
    SaveRecord(std::string_view key, Platform::Event<>& changed) : _key(key), _changed(&changed) {}
    // Saved whenever the record itself raises OwnChanged().
    explicit SaveRecord(std::string_view key) : _key(key), _changed(&_ownChanged) {}

    Platform::Event<>& OwnChanged() { return _ownChanged; }

    // apply(log) checks the whole text and applies it, or logs why not: the first error it logged
    // is the reason of a refused text.
    static bool ApplyLogged(const std::function<bool(Platform::ILog&)>& apply, std::string& error);

    // A reader's value, or nothing when it refused the text (its error set): use takes the value.
    template <typename Value, typename Use>
    static bool UseRead(std::optional<Value> value, Use&& use)
    {
        if (!value)
            return false;
        std::forward<Use>(use)(std::move(*value));
        return true;
    }

private:
    std::string _key;
    Platform::Event<> _ownChanged;
    Platform::Event<>* _changed;
};

} // namespace Hearthly::Merge::Save
