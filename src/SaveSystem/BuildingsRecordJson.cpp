/*
 * Turns the house models into a JSON array and back. Writing stamps each live model before
 * serialising it; reading gathers the problems of the whole array in one list and lets
 * RecordReading::Accept decide whether the models are returned. Apply joins reading to the houses
 * service, which is touched only after the list was accepted.
 */
#include "SaveSystem/BuildingsRecordJson.h"

#include "Buildings/BuildingConfig.h"
#include "Buildings/IBuildingsService.h"
#include "Platform/Json.h"
#include "Platform/JsonReader.h"
#include "SaveSystem/RecordReading.h"

#include <cmath>

namespace Hearthly::Merge::Save
{

using Json = nlohmann::ordered_json;

std::string BuildingsRecordJson::Write(const std::vector<BuildingConfig*>& houses, const Platform::LocalDateTime& now)
{
    Json list = Json::array();
    for (auto* house : houses)
    {
        // Must come before ToJson, which writes SaveTime; the other way round the text would carry
        // the time of the previous save.
        house->Model().SaveTime = now;
        list.push_back(ToJson(house->Model()));
    }
    return Platform::Json::Dump(list);
}

Json BuildingsRecordJson::ToJson(const BuildingModel& model)
{
    Json object = Json::object();
    object["_houseId"] = static_cast<int32_t>(model._houseId);
    object["IsBuildCompleted"] = model.IsBuildCompleted;
    object["IsBuildingInProgress"] = model.IsBuildingInProgress;
    object["CurrentLevel"] = model.CurrentLevel;
    object["RemainingUpgradeTime"] = model.RemainingUpgradeTime;
    object["SaveTime"] = model.SaveTime.ToIsoString();
    object["GenerationProgress1"] = Platform::Json::FloatValue(model.GenerationProgress1);
    object["GenerationProgress2"] = Platform::Json::FloatValue(model.GenerationProgress2);
    object["GenerationProgress3"] = Platform::Json::FloatValue(model.GenerationProgress3);
    return object;
}

std::optional<std::vector<BuildingModel>> BuildingsRecordJson::Read(std::string_view text, Platform::ILog& log)
{
    auto parsed = RecordReading::Parse(text, Key, log);
    if (!parsed.has_value())
    {
        return std::nullopt;
    }
    std::vector<std::string> problems;
    Platform::JsonReader root(*parsed, Key, problems);
    std::vector<BuildingModel> models;
    for (const auto& element : root.Elements())
    {
        if (!element.ExpectObject())
        {
            // Goes on to the next element, so that one bad entry does not hide problems in later
            // ones.
            continue;
        }
        BuildingModel model;
        const int32_t house = element["_houseId"].Int32(0);
        // Ids 0 to 4 are houses. Reporting does not stop the loop: an id of 5 is still cast below,
        // and Accept judges the list afterwards.
        if (house < 0 || house > 4)
        {
            element["_houseId"].Report("not a house");
        }
        model._houseId = static_cast<HouseId>(house);
        model.IsBuildCompleted = element["IsBuildCompleted"].Bool(false);
        model.IsBuildingInProgress = element["IsBuildingInProgress"].Bool(false);
        model.CurrentLevel = element["CurrentLevel"].Int32(0);
        model.RemainingUpgradeTime = element["RemainingUpgradeTime"].Int32(0);
        model.SaveTime = RecordReading::Date(element["SaveTime"]);
        // Names and target fields are paired by index, so both arrays must keep the same order: i
        // = 1 reads GenerationProgress2 into its own field.
        const char* baskets[] = {"GenerationProgress1", "GenerationProgress2", "GenerationProgress3"};
        float* values[] = {&model.GenerationProgress1, &model.GenerationProgress2, &model.GenerationProgress3};
        for (int i = 0; i < 3; ++i)
        {
            const auto member = element[baskets[i]];
            const float value = member.Float(0.0f);
            // The finiteness test is needed as well, because NaN < 0 is false: -0.5 and NaN are
            // reported, 0 and 2.5 pass.
            if (!std::isfinite(value) || value < 0.0f)
            {
                member.Report("expected a progress of 0 or more");
            }
            *values[i] = value;
        }
        models.push_back(std::move(model));
    }
    if (!RecordReading::Accept(problems, Key, log))
    {
        return std::nullopt;
    }
    return models;
}

bool BuildingsRecordJson::Apply(std::string_view text, IBuildingsService& houses, Platform::ILog& log)
{
    auto models = Read(text, log);
    if (!models.has_value())
    {
        return false;
    }
    houses.SetModels(*models);
    return true;
}

} // namespace Hearthly::Merge::Save
