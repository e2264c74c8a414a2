#pragma once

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
    virtual const std::string& CurrentLanguage() const = 0;
};

} // namespace Hearthly::Platform
