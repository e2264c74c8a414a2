#pragma once

#include "Config/HousesConfig.h"
#include "Config/ScriptableObjectCharactersConfig.h"
#include "Config/ScriptableObjectRecipiesConfig.h"

namespace Hearthly::Merge::Testing
{

// Every house with three grades of six stars, 300 s each.
inline Config::HousesConfig MakeHouses()
{
    Config::HousesConfig config;
    for (HouseId id : Config::HousesConfig::Order)
    {
        Config::HouseConfig house;
        house._houseId = id;
        for (int g = 0; g < 3; ++g)
        {
            Config::Grade grade;
            grade.StarsTimeConfig.assign(6, {300});
            house._levels.push_back(grade);
        }
        config.Houses.push_back(house);
    }
    return config;
}

// The sheriff and the dog, hungry after 100 s, for bread (two coins of level 3) or cheese.
inline Config::ScriptableObjectCharactersConfig MakeCharacters()
{
    Config::ScriptableObjectCharactersConfig config;
    for (ItemId id : {ItemId::Sheriff, ItemId::Dog})
    {
        Config::CharacterConfig character;
        character.CharacterId = id;
        character.TimeToStarve = 100;
        character.Dishes = {{ItemId::Bread, 1, {{ItemId::Coin, 2, 3}}}, {ItemId::Cheese, 2, {}}};
        config.Characters.push_back(character);
    }
    return config;
}

// One recipe: an omelette of two apples and an egg in 90 s.
inline Config::ScriptableObjectRecipiesConfig MakeRecipes()
{
    Config::Recipe omlet;
    omlet.Components = {{ItemId::Apple, 2}, {ItemId::Egg, 1}};
    omlet.CookTime = 90;
    omlet.Price = 16.5f;
    omlet.Result = ItemId::Omlet;
    Config::ScriptableObjectRecipiesConfig recipes;
    recipes._recipies = {omlet};
    return recipes;
}

} // namespace Hearthly::Merge::Testing
