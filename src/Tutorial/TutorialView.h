#pragma once

#include "Config/TaskResource.h"
#include "Config/TutorialSection.h"
#include "Platform/AsyncScope.h"
#include "Platform/Event.h"
#include "Platform/Task.h"
#include "Tutorial/TutorialHand.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Hearthly::Platform
{
class ICamera;
class IKeyValueStore;
class ILog;
class IRenderer;
class Scheduler;
} // namespace Hearthly::Platform

namespace Hearthly::Merge::Config
{
class IRecipesConfig;
struct TutorialConfig;
} // namespace Hearthly::Merge::Config

namespace Hearthly::Merge
{

class BaseTaskModel;
class Grid;
class ICameraController;
class ICellItem;
class ISelectable;
class ISelectionManager;
class IStorehouse;
class ITutorialInterface;
class Tutorial;
class TutorialSelection;
class TutorialSelectionPool;

// Stages the active tutorial step on screen: the pointing hand, highlight markers on board cells,
// arrows over the task's buttons, the tasks button and other controls, the task and merge-chain
// panels, and the camera following the hand. Small asynchronous scripts wait for the player; the
// storage and cooking steps are scripted completely and finished here. Lives as long as the game
// scene; every wait looks again at the board and the step, so nothing resumes into a gone step.
class TutorialView
{
public:
    static constexpr std::string_view StorageTutorialCompletedKey = "StorageTutorialCompleted_1.07";
    static constexpr std::string_view CookTutorialCompletedKey = "CookTutorialCompleted_1.07";
    // How often a script looks again at what it waits for.
    static constexpr int64_t PollMs = 100;

    struct Services
    {
        Tutorial& TutorialState;
        Grid& Board;
        const Config::TutorialConfig& Config;
        TutorialSelectionPool& Markers;
        ISelectionManager& Selection;
        IStorehouse& Storehouse;
        Platform::IKeyValueStore& Store;
        Platform::Scheduler& Loop;
        Platform::ILog& Log;
        // May be null: the scripts then only stage the board.
        ITutorialInterface* Interface = nullptr;
        ICameraController* Camera = nullptr;
        const Config::IRecipesConfig* Recipes = nullptr;
    };

    explicit TutorialView(Services services);
    ~TutorialView();
    TutorialView(const TutorialView&) = delete;
    TutorialView& operator=(const TutorialView&) = delete;

    // Starts listening to the step and the board, and stages the step that is active now.
    void Show();
    // Every frame: the task arrow goes while no window is open.
    void Update();
    // Hand and arrows over the board and the interface.
    void Draw(Platform::IRenderer& renderer, const Platform::ICamera& camera, float cellSize) const;
    // The hand on the board: drawn with the board, so that a window over the board covers it.
    void DrawHand(Platform::IRenderer& renderer, const Platform::ICamera& camera, float cellSize) const;
    // The arrows at interface controls, over the interface.
    void DrawArrows(Platform::IRenderer& renderer, float cellSize) const;
    // The arrow over the tasks button was tapped: it goes and the tasks window opens.
    void TasksArrowClicked();

    const TutorialHand& Hand() const { return _hand; }
    // The control the task arrow points at (execute or take rewards), or empty.
    const std::string& TaskArrowTarget() const { return _taskArrow; }
    bool IsTasksButtonArrowShown() const { return _tasksButtonArrow; }
    // The control the storage and cooking scripts point at, or empty.
    const std::string& InterfaceArrowTarget() const { return _interfaceArrow; }
    // Markers the view placed, in the order placed.
    const std::vector<TutorialSelection*>& Markers() const { return _spawnedSelections; }
    bool IsStorageTutorialInProgress() const { return _isStorageTutorialInProgress; }
    bool IsCookTutorialInProgress() const { return _isCookTutorialInProgress; }
    // The HUD is blocked for the step (its record's BlockUi, while its hand shows on the board).
    bool IsUiBlocked() const { return _isUiBlocked; }
    // Step stagings started so far (a restart cancels the one before).
    int StagingsStarted() const { return _stagings; }

    // {"hand": {"visible", "action", "from", "to" (each {"cell", "screen"})}, "arrow", "tasks_arrow",
    //  "ui_arrow", "markers", "storage_script", "cook_script", "blocked"}; toScreen turns a world point into pixels.
    nlohmann::ordered_json DescribeForDump(const std::function<Platform::Vector2(Platform::Vector3)>& toScreen) const;

    // The first two items of the list that stand side by side (one cell apart in x or y), or none.
    static std::vector<std::shared_ptr<ICellItem>> GetNeighbourCells(const Grid& board,
                                                                     const std::vector<std::shared_ptr<ICellItem>>& items);

private:
    void Tutorial_Changed();
    void Grid_StateChanged();
    void Restage();
    Platform::Task<void> StepChanged(BaseTaskModel* model);
    Platform::Task<void> ShowMerge(BaseTaskModel* model, Config::ItemElement element, bool fromBoardChange);
    Platform::Task<void> MergePreparation(BaseTaskModel* model, Config::ItemElement element);
    Platform::Task<void> SingleTapScript(BaseTaskModel* model);
    Platform::Task<void> StorageScript(BaseTaskModel* model);
    Platform::Task<void> CookingScript(BaseTaskModel* model);
    // Waits, a poll at a time, until the predicate holds; false when the view or the step went first.
    Platform::Task<bool> WaitUntil(BaseTaskModel* model, std::function<bool()> predicate);
    Platform::Task<void> ShowArrowAfter(BaseTaskModel* model, int64_t delayMs, bool execute);

    bool IsStepStill(const BaseTaskModel* model) const;
    void SubscribeToTask(BaseTaskModel& model);
    void ShowHandOnItem(const std::shared_ptr<ICellItem>& item, TutorialHand::Gesture gesture);
    void MarkItem(const std::shared_ptr<ICellItem>& item);
    void MarkCell(const Platform::CellPosition& cell);
    void RemoveMarkers();
    void MoveCameraToHand();
    std::vector<std::shared_ptr<ICellItem>> BoardItems(ItemId itemId, int32_t level) const;
    void StageBoard(const Config::TutorialSection& section, BaseTaskModel* model, bool fromBoardChange);
    bool HasPair(ItemId itemId, int32_t level) const;
    void FinishScript(BaseTaskModel* model, std::string_view key);
    // Blocks the HUD while the step asks for it and its hand shows, letting through the task strip
    // and what an arrow points at; unblocks otherwise.
    void RefreshBlock();
    void Unblock();

    static float FingerSize(float cellSize);

    Services _s;
    TutorialHand _hand;
    std::string _taskArrow;
    bool _tasksButtonArrow = false;
    std::string _interfaceArrow;
    std::vector<TutorialSelection*> _spawnedSelections;
    std::vector<Platform::CellPosition> _markerCells;
    bool _isDestroyed = false;
    bool _isShown = false;
    bool _isStorageTutorialInProgress = false;
    bool _isCookTutorialInProgress = false;
    BaseTaskModel* _stagedModel = nullptr;
    bool _restagePending = false;
    uint64_t _restageTimer = 0;
    uint64_t _dropTimer = 0;
    int _stagings = 0;
    std::shared_ptr<ISelectable> _lastSelected;
    bool _selectedSinceWait = false;
    bool _isUiBlocked = false;
    std::vector<std::string> _allowedWhileBlocked;

    // The staging of the current step; replaced (the old one cancelled) by the next.
    Platform::Task<void> _stepRun;
    // The wait for two items side by side; a new one cancels the one before.
    Platform::Task<void> _preparation;
    Platform::AsyncScope _arrows;
    Platform::AsyncScope _camera;
    Platform::AsyncScope _scripts;
    Platform::Subscriptions _subscriptions;
    Platform::Subscriptions _taskSubscriptions;
};

} // namespace Hearthly::Merge
