#pragma once

#include "Config/TaskConfigKind.h"
#include "Config/TaskResource.h"
#include "Config/TaskText.h"
#include "Config/TutorialSection.h"
#include "Core/ItemId.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Hearthly::Merge::Config
{

// The base of every graph record: a task of one of eight kinds or a dialog. Records are read-only
// at run time and owned by their graph; NextNodes point at records of the same graph.
struct TaskConfig
{
    TaskConfig() = default;
    TaskConfig(const TaskConfig&) = default;
    TaskConfig& operator=(const TaskConfig&) = default;
    virtual ~TaskConfig() = default;

    virtual TaskConfigKind Kind() const = 0;
    // Does nothing in every kind; kept for the graph editor.
    virtual void Clear() {}

    void AddNextOpenTask(const TaskConfig* task) { NextNodes.push_back(task); }
    void RemoveNextOpenTask(const TaskConfig* task);

    // The record's identity: unique in the graph, the base of its saved-state key.
    std::string Name;
    // Opened when this record is done; null entries are skipped.
    std::vector<const TaskConfig*> NextNodes;
    // The names NextNodes were authored with (filled by the graph loader).
    std::vector<std::string> NextNodeNames;
    bool AutoComplete = false;
    bool IsFirstTask = false;
    bool IsLastTask = false;
    int32_t NextSceneIndex = 0;
    bool IsTutorial = false;
    TutorialSection Tutorial;
    std::string TaskName;
    Merge::ItemId CharacterId = Merge::ItemId::Sheriff;
    TaskText TextOfTask;
    // Empty: the task is done as soon as it becomes executable.
    std::vector<TaskResource> Rewards;
};

} // namespace Hearthly::Merge::Config
