#include "UI/RewardsPanel.h"

#include "Config/AchievementTaskConfig.h"
#include "Config/DoItWithTaskConfig.h"
#include "Config/RequiredResourcesTaskConfig.h"
#include "FeedingSystem/CharacterModel.h"
#include "FeedingSystem/IFeedingSystem.h"
#include "GameController/ISpritesConfig.h"
#include "Platform/ILocalisation.h"
#include "Platform/Scheduler.h"
#include "TaskModel/BaseTaskModel.h"
#include "TasksSystem/ITasksSystem.h"
#include "UI/RightPanelSlot.h"
#include "UI/StoreHouseUI.h"
#include "UI/UiStyle.h"
#include "UI/Widgets/Button.h"
#include "UI/Widgets/Image.h"
#include "UI/Widgets/Label.h"

namespace Hearthly::Merge::Ui
{

namespace
{
using Config::TaskConfigKind;
constexpr float SlotSide = 70;

bool TakesResources(const Config::TaskConfig& config)
{
    switch (config.Kind())
    {
    case TaskConfigKind::DoItWithTaskConfig:
        return static_cast<const Config::DoItWithTaskConfig&>(config).NeedToTakeResources;
    case TaskConfigKind::AchievementTaskConfig:
    case TaskConfigKind::DialogConfig: return false;
    default: return static_cast<const Config::RequiredResourcesTaskConfig&>(config).TakeResources;
    }
}
} // namespace

RewardsPanel::RewardsPanel(Platform::Tweener& tweener, UiController& uiController, ISelectionManager& selection,
                           ITasksSystem& tasksSystem, const ISpritesConfig& sprites,
                           const Platform::ILocalisation& texts, Platform::Scheduler& loop)
    : ControlledPanel(PanelName, tweener, uiController, selection, PanelHeight), _tasksSystem(tasksSystem),
      _sprites(sprites), _texts(texts), _loop(loop)
{
    SetOffsets({8, -PanelHeight}, {-8, 0});
    ShownY = -StoreHouseUI::BarHeight;

    _portrait = &Add<Image>("rewards.portrait");
    _portrait->Place(Anchor::TopLeft, {18, 18}, {96, 96});
    _caption = &Add<Label>("rewards.caption");
    _caption->Place(Anchor::Top, {50, 24}, {360, 40});
    _caption->FontSize = UiStyle::CaptionSize;
    _caption->Bold = true;
    _caption->Colour = UiStyle::Ink;
    for (size_t i = 0; i < RewardSlots; ++i)
    {
        _slots[i] = &Add<RightPanelSlot>("rewards.reward" + std::to_string(i), sprites);
        _slots[i]->Visible = false;
    }
    _take = &Add<Button>(TakeName, texts.GetTranslation("UI/Take"));
    _take->Place(Anchor::Bottom, {0, -20}, {240, 64});
    _take->Normal = UiStyle::Green;
    _take->PressedColour = UiStyle::GreenPressed;
    _take->CornerRadius = 32;
    _take->FontSize = UiStyle::ButtonSize;
    _controlEvents += _take->Clicked.Subscribe([this] { TakeRewardsButtonClicked(); });
}

RewardsPanel::~RewardsPanel() = default;

void RewardsPanel::Start()
{
    ControlledPanel::Start();
    _taskEvents.Clear();
    _taskEvents += _tasksSystem.Executed().Subscribe(
        [this](BaseTaskModel* task, const TaskItemList&)
        {
            if (task == nullptr || !task->HasConfig() || task->TaskConfig().Rewards.empty())
            {
                return;
            }
            _scope.Spawn(ShowAfterWait(task, TakesResources(task->TaskConfig()) ? AfterHandInMs : AfterExecutionMs));
        });
    _taskEvents += _tasksSystem.RewardsTaken().Subscribe(
        [this](BaseTaskModel* task)
        {
            if (task == _task)
            {
                Hide();
            }
        });
}

Platform::Task<void> RewardsPanel::ShowAfterWait(BaseTaskModel* task, int64_t waitMs)
{
    co_await _loop.Delay(waitMs);
    // Taken (or finished) meanwhile: nothing is left to offer.
    if (task->IsRewardsTaken() || task->IsDone() || !task->IsExecuted())
    {
        co_return;
    }
    _task = task;
    const Config::TaskConfig& config = task->TaskConfig();
    const bool achievement = config.Kind() == TaskConfigKind::AchievementTaskConfig;
    _caption->Text = _texts.GetTranslation(achievement ? "UI/LevelIncreased" : "UI/TaskCompleted");
    _portrait->Sprite = achievement ? std::string(UiStyle::XpIcon) : _sprites.GetCharacterSprite(config.CharacterId);
    ShowRewards(config.Rewards);
    _forFeeding = false;
    _take->Enabled = true;
    Show();
    // A tutorial step keeps the panel up while the player touches the board.
    PreventAutoHide = config.IsTutorial;
}

void RewardsPanel::ShowRewards(const std::vector<Config::TaskResource>& rewards)
{
    const size_t shown = std::min(rewards.size(), RewardSlots);
    const float total = SlotSide * static_cast<float>(shown) + 12.0f * static_cast<float>(shown > 0 ? shown - 1 : 0);
    for (size_t i = 0; i < RewardSlots; ++i)
    {
        if (i < shown)
        {
            const auto& reward = rewards[i];
            _slots[i]->Init(reward.ItemId, reward.Level, reward.Count, false);
            const float x = 50 - total * 0.5f + (SlotSide + 12) * static_cast<float>(i) + SlotSide * 0.5f;
            _slots[i]->Place(Anchor::Top, {x, 74}, {SlotSide, SlotSide + 16});
        }
        else
        {
            _slots[i]->SetVisible(false);
        }
    }
}

void RewardsPanel::AttachFeeding(IFeedingSystem& feeding)
{
    _feeding = &feeding;
    _feedingEvents.Clear();
    // A feeding raises CharacterFed, then BecameReadyToGiveRewards; a character panel that offers
    // waiting rewards again raises only the second and keeps them on its own take button.
    _feedingEvents += feeding.CharacterFed().Subscribe([this](ItemId character, ItemId, int32_t)
                                                       { _fedCharacter = character; });
    _feedingEvents += feeding.BecameReadyToGiveRewards().Subscribe(
        [this](ItemId character, ItemId, int32_t)
        {
            if (_fedCharacter != character)
            {
                return;
            }
            _fedCharacter.reset();
            // The dishes fly to the character first.
            _scope.Spawn(ShowFeedingAfterWait(character, AfterHandInMs));
        });
    _feedingEvents += feeding.RewardsTaken().Subscribe(
        [this](CharacterModel&)
        {
            if (_forFeeding)
            {
                Hide();
            }
        });
}

Platform::Task<void> RewardsPanel::ShowFeedingAfterWait(ItemId characterId, int64_t waitMs)
{
    co_await _loop.Delay(waitMs);
    const CharacterModel* model = _feeding != nullptr ? _feeding->GetModel(characterId) : nullptr;
    // Taken meanwhile (the character panel's own button), or no dish to pay for.
    if (model == nullptr || model->IsRewardsTaken() || !model->CurrentDish().has_value() ||
        _feeding->ActiveCharacter() != model)
    {
        co_return;
    }
    _task = nullptr;
    _forFeeding = true;
    _caption->Text = _texts.GetTranslation("UI/RewardsPanel_Fed");
    _portrait->Sprite = _sprites.GetCharacterSprite(characterId);
    ShowRewards(model->CurrentDish()->Rewards);
    _take->Enabled = true;
    PreventAutoHide = false;
    Show();
}

void RewardsPanel::Hide()
{
    if (IsHidden())
    {
        return;
    }
    BaseTaskModel* task = _task;
    ControlledPanel::Hide();
    _forFeeding = false;
    PreventAutoHide = false;
    if (task != nullptr && task->IsExecuted() && !task->IsRewardsTaken() && !task->IsDone())
    {
        ClosedUntaken.Raise(task);
    }
}

void RewardsPanel::Forget()
{
    _scope.Clear();
    _task = nullptr;
    Hide();
}

void RewardsPanel::TakeRewardsButtonClicked()
{
    if (_forFeeding)
    {
        // With no room the full-board message says so and the rewards keep waiting.
        if (!IsHidden() && _feeding != nullptr && _feeding->TakeRewards())
        {
            Hide();
        }
        return;
    }
    if (_task == nullptr || IsHidden() || _task->IsRewardsTaken() || !_take->Enabled)
    {
        return;
    }
    // One press pays once: the button waits for the answer.
    _take->Enabled = false;
    _scope.Spawn(
        [](RewardsPanel& panel, ITasksSystem& tasks, BaseTaskModel& task) -> Platform::Task<void>
        {
            const bool taken = co_await tasks.TakeRewards(task);
            if (!taken)
            {
                panel._take->Enabled = true;
            }
        }(*this, _tasksSystem, *_task));
}

const std::string& RewardsPanel::CaptionText() const
{
    return _caption->Text;
}

std::vector<std::string> RewardsPanel::RewardSprites() const
{
    std::vector<std::string> sprites;
    for (const RightPanelSlot* slot : _slots)
    {
        if (slot->Visible)
        {
            sprites.push_back(slot->Sprite());
        }
    }
    return sprites;
}

} // namespace Hearthly::Merge::Ui
