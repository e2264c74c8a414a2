/*
 * Keeps a bounded queue of transaction ids without duplicates and turns it into JSON and back.
 * Write dumps what ToJson builds, and Read checks a text and refills a fresh ledger through Add,
 * so loaded ids obey the same limit as new ones.
 */
#include "PurchaseSystem/PurchaseLedger.h"

#include "Platform/Json.h"

#include <algorithm>

namespace Hearthly::Merge
{

namespace
{
constexpr size_t MaxIdLength = 256;
}

bool PurchaseLedger::Contains(std::string_view transactionId) const
{
    return std::find(_granted.begin(), _granted.end(), transactionId) != _granted.end();
}

void PurchaseLedger::Add(std::string transactionId)
{
    // A repeated id keeps its old place in the queue; adding it again does not make it newer.
    if (Contains(transactionId))
    {
        return;
    }
    _granted.push_back(std::move(transactionId));
    // Ids leave from the front, oldest first: the 201st id pushes out the first.
    while (_granted.size() > MaxRemembered)
    {
        _granted.pop_front();
    }
}

nlohmann::ordered_json PurchaseLedger::ToJson() const
{
    nlohmann::ordered_json json;
    json["Granted"] = nlohmann::ordered_json::array();
    for (const std::string& id : _granted)
    {
        json["Granted"].push_back(id);
    }
    return json;
}

std::string PurchaseLedger::Write(const PurchaseLedger& ledger)
{
    return Platform::Json::Dump(ledger.ToJson());
}

std::optional<PurchaseLedger> PurchaseLedger::Read(std::string_view text, std::string& error)
{
    const auto parsed = Platform::Json::Parse(text, Key, &error);
    if (!parsed)
    {
        return std::nullopt;
    }
    const nlohmann::json& json = *parsed;
    if (!json.is_object())
    {
        error = "not a JSON object";
        return std::nullopt;
    }
    PurchaseLedger ledger;
    const auto granted = json.find("Granted");
    if (granted == json.end() || !granted->is_array())
    {
        error = "\"Granted\" is not an array";
        return std::nullopt;
    }
    for (const auto& id : *granted)
    {
        // One bad id refuses the whole record. The length counts bytes: 256 pass, 257 do not.
        if (!id.is_string() || id.get_ref<const std::string&>().empty() ||
            id.get_ref<const std::string&>().size() > MaxIdLength)
        {
            error = "a granted transaction id is not a short text";
            return std::nullopt;
        }
        ledger.Add(id.get<std::string>());
    }
    return ledger;
}

} // namespace Hearthly::Merge
