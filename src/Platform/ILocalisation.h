#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Hearthly::Platform
{

// Term key ("Category/Term") to text in the current language.
class ILocalisation
{
public:
    virtual ~ILocalisation() = default;
    // The text, or nullptr when the key has no translation.
    virtual const std::string* TryGetTranslation(std::string_view termKey) const = 0;
    // The text, or an empty text when the key has no translation.
    virtual const std::string& GetTranslation(std::string_view termKey) const = 0;
    // The header's name of the language ("En", "De", "Ru").
    virtual const std::string& CurrentLanguage() const = 0;
    // A counted text: the form of termKey ("Key#one", "Key#few", "Key#many", "Key#other") that
    // the current language uses for count, with {0} replaced by the count ("5 монет"). A key
    // without forms gives its plain text, filled the same way; an unknown key an empty text.
    virtual std::string FormatCount(std::string_view termKey, int64_t count) const = 0;
};

} // namespace Hearthly::Platform
