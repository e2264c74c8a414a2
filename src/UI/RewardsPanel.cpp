/*
 * Offers the rewards of an executed task or of a fed character and has them paid out when the
 * button is pressed. Events start a delayed coroutine, which checks after the wait that the offer
 * still stands, fills the shared widgets and shows the panel. The panel serves one offer at a
 * time: a task offer has _task set and _forFeeding false, a feeding offer has _task null and
 * _forFeeding true, and the button follows that flag. Payment is done by the tasks or feeding
 * system, whose RewardsTaken event closes the panel.
 */
#include "UI/RewardsPanel.h"

#include "Config/AcheivementTaskConfig.h"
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

// Tells whether executing the task takes items from the player, which decides how long the panel
// waits. The casts are unchecked: a kind without a case of its own must derive from
// RequiredResourcesTaskConfig, so a new kind that does not needs its own case here.
bool TakesResources(const Config::TaskConfig& config)
{
    switch (config.Kind())
    {
    case TaskConfigKind::DoItWithTaskConfig:
        return static_cast<const Config::DoItWithTaskConfig&>(config).NeedToTakeResources;
    case TaskConfigKind::AcheivementTaskConfig:
    case TaskConfigKind::DialogConfig: return false;
    default: return static_cast<const Config::RequiredResourcesTaskConfig&>(config).TakeResources;
    }
}
} // namespace

RewardsPanel::RewardsPanel(Platform::Tweener& tweener, UiController& uiController, ISelectionManager& selection,
                           ITasksSystem& tasksSystem, const ISpritesConfig& sprites,
                           const Platform::ILocalisation& texts, Platform::Scheduler& loop)
    : TaskPanel(Look{.Name = PanelName,
                     .PortraitName = "rewards.portrait",
                     .PortraitSide = 96,
                     .SlotPrefix = "rewards.reward",
                     .Slots = RewardSlots,
                     .ButtonName = TakeName,
                     .ButtonTextKey = "UI/Take",
                     .ButtonAnchor = Anchor::Bottom,
                     .ButtonOffset = {0, -20},
                     .ButtonSize = {240, 64},
                     .ButtonFontSize = UiStyle::ButtonSize},
                tweener, uiController, selection, tasksSystem, sprites, texts, loop)
{
    _caption = &Add<Label>("rewards.caption");
    _caption->Place(Anchor::Top, {50, 24}, {360, 40});
    _caption->FontSize = UiStyle::CaptionSize;
    _caption->Bold = true;
    _caption->Colour = UiStyle::Ink;
    _controlEvents += _button->Clicked.Subscribe([this] { TakeRewardsButtonClicked(); });
}

RewardsPanel::~RewardsPanel() = default;

void RewardsPanel::Start()
{
    ControlledPanel::Start();
    // Clearing first keeps a second Start from handling each event twice.
    _taskEvents.Clear();
    _taskEvents += _tasksSystem.Executed().Subscribe(
        [this](BaseTaskModel* task, const TaskItemList&)
        {
            // The order matters: the configuration is read only once the task is known to exist
            // and to have one.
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
    const bool achievement = config.Kind() == TaskConfigKind::AcheivementTaskConfig;
    _caption->Text = _texts.GetTranslation(achievement ? "UI/LevelIncreased" : "UI/TaskCompleted");
    _portrait->Sprite = achievement ? std::string(UiStyle::XpIcon) : _sprites.GetCharacterCprite(config.CharacterId);
    ShowRewards(config.Rewards);
    // A feeding may have been shown last, so the flag is put back to make the button pay the task.
    // Enabling is needed too, because a successful payment leaves the button disabled.
    _forFeeding = false;
    _button->Enabled = true;
    ShowFor(&config);
}

void RewardsPanel::ShowRewards(const std::vector<Config::TaskResource>& rewards)
{
    const size_t shown = std::min(rewards.size(), RewardSlots);
    // The gaps number one fewer than the slots; the check for zero keeps the unsigned subtraction
    // from wrapping round.
    const float total = SlotSide * static_cast<float>(shown) + 12.0f * static_cast<float>(shown > 0 ? shown - 1 : 0);
    for (size_t i = 0; i < RewardSlots; ++i)
    {
        if (i < shown)
        {
            const auto& reward = rewards[i];
            Slot(i).Init(reward.ItemId, reward.Level, reward.Count, false);
            // Centres the row on 50, the caption's own offset. Two rewards give a total of 152 and
            // positions 9 and 91.
            const float x = 50 - total * 0.5f + (SlotSide + 12) * static_cast<float>(i) + SlotSide * 0.5f;
            Slot(i).Place(Anchor::Top, {x, 74}, {SlotSide, SlotSide + 16});
        }
        else
        {
            // The slots are reused, so those left over from a longer list must be hidden.
            Slot(i).SetVisible(false);
        }
    }
}

void RewardsPanel::AttachFeeding(IFeedingSystem& feeding)
{
    _feeding = &feeding;
    // Attaching again drops the handlers of the service attached before.
    _feedingEvents.Clear();
    // A feeding raises CharacterFed, then BecameReadyToGiveRewards; a character panel that offers
    // waiting rewards again raises only the second and keeps them on its own take button.
    _feedingEvents += feeding.CharacterFed().Subscribe([this](ItemId character, ItemId, int32_t)
                                                       { _fedCharacter = character; });
    _feedingEvents += feeding.BecameReadyToGiveRewards().Subscribe(
        [this](ItemId character, ItemId, int32_t)
        {
            // The remembered character is used up by the first ready event, so a repeated one for
            // the same character stops here until the next feeding.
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
    // A null service gives a null model, so the checks below reach _feeding only when it is set.
    // The last of them drops the offer when another character has become the active one.
    const CharacterModel* model = _feeding != nullptr ? _feeding->GetModel(characterId) : nullptr;
    // Taken meanwhile (the character panel's own button), or no dish to pay for.
    if (model == nullptr || model->IsRewardsTaken() || !model->CurrentDish().has_value() ||
        _feeding->ActiveCharacter() != model)
    {
        co_return;
    }
    // Letting go of the task keeps Hide from reporting an earlier task as closed untaken while a
    // feeding is on show.
    _task = nullptr;
    _forFeeding = true;
    _caption->Text = _texts.GetTranslation("UI/RewardsPanel_Fed");
    _portrait->Sprite = _sprites.GetCharacterCprite(characterId);
    ShowRewards(model->CurrentDish()->Rewards);
    _button->Enabled = true;
    ShowFor(nullptr);
}

void RewardsPanel::Hide()
{
    if (IsHidden())
    {
        return;
    }
    // The task is remembered before the base class hides the panel, so the check below concerns
    // the one that was on show. ClosedUntaken is raised last, with the flags already reset, and
    // only when rewards are still waiting; a feeding has no task and raises nothing.
    BaseTaskModel* task = _task;
    ControlledPanel::Hide();
    _forFeeding = false;
    PreventAutoHide = false;
    if (task != nullptr && task->IsExecuted() && !task->IsRewardsTaken() && !task->IsDone())
    {
        ClosedUntaken.Raise(task);
    }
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
    if (_task == nullptr || IsHidden() || _task->IsRewardsTaken() || !_button->Enabled)
    {
        return;
    }
    // One press pays once: the button waits for the answer.
    _button->Enabled = false;
    // The lambda takes its needs as parameters instead of captures: the coroutine can outlive the
    // lambda object, and captures would go with it, while parameters live in the coroutine's
    // frame. A refusal enables the button for another try; on success the RewardsTaken handler set
    // up in Start does the closing.
    _scope.Spawn(
        [](RewardsPanel& panel, ITasksSystem& tasks, BaseTaskModel& task) -> Platform::Task<void>
        {
            const bool taken = co_await tasks.TakeRewards(task);
            if (!taken)
            {
                panel._button->Enabled = true;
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
    for (const RightPanelSlot* slot : AllSlots())
    {
        // Hidden slots may still hold the sprite of an earlier offer, so only visible ones are
        // listed.
        if (slot->Visible)
        {
            sprites.push_back(slot->Sprite());
        }
    }
    return sprites;
}

} // namespace Hearthly::Merge::Ui
