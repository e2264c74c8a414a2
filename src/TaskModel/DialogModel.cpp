/*
 * Steps a dialog through its phrases and finishes it after the last. The flags in the state run
 * parallel to the record's Phrases and are reset to false whenever a state is created, loaded or
 * restored. CompleteNextPhrase sets them in order and ends in SetExecuted, which also marks the
 * task done.
 */
#include "TaskModel/DialogModel.h"

namespace Hearthly::Merge
{

void DialogModel::Init(const Config::TaskConfig& config)
{
    // Must come before the base Init, which reaches StateLoaded and sizes the flags from this
    // record.
    _dialogConfig = dynamic_cast<const Config::DialogConfig*>(&config);
    BaseTaskModel::Init(config);
}

void DialogModel::SetExecuted()
{
    BaseTaskModel::SetExecuted();
    SetDone(0);
}

std::unique_ptr<TaskState> DialogModel::LoadTaskState(const std::string& json, std::string& error)
{
    TaskState stored;
    if (!stored.FromJson(json, error))
    {
        return nullptr;
    }
    // Only open and done survive: an interrupted dialog starts again from its first phrase.
    auto state = std::make_unique<DialogState>();
    state->_isOpen = stored._isOpen;
    state->IsDone = stored.IsDone;
    return state;
}

void DialogModel::CreateNewState()
{
    auto state = std::make_unique<DialogState>();
    state->_isOpen = _taskConfig != nullptr && _taskConfig->IsFirstTask;
    SetState(std::move(state));
    StateLoaded();
}

void DialogModel::StateLoaded()
{
    const std::size_t count = _dialogConfig != nullptr ? _dialogConfig->Phrases.size() : 0;
    Dialog().CompletedPhrases.assign(count, false);
}

std::vector<bool>& DialogModel::CompletedPhrases()
{
    return Dialog().CompletedPhrases;
}

int DialogModel::GetPhraseIndex(const Config::DialogPhrase& phrase) const
{
    if (_dialogConfig == nullptr)
    {
        return -1;
    }
    for (std::size_t i = 0; i < _dialogConfig->Phrases.size(); ++i)
    {
        // Compared by address, so an equal copy of a phrase gives -1; pass a reference into the
        // record itself.
        if (&_dialogConfig->Phrases[i] == &phrase)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

const Config::DialogPhrase* DialogModel::GetNextPhrase() const
{
    if (_dialogConfig == nullptr || _taskState == nullptr)
    {
        return nullptr;
    }
    const auto& flags = Dialog().CompletedPhrases;
    for (std::size_t i = 0; i < _dialogConfig->Phrases.size() && i < flags.size(); ++i)
    {
        if (!flags[i])
        {
            return &_dialogConfig->Phrases[i];
        }
    }
    return nullptr;
}

bool DialogModel::CompleteNextPhrase()
{
    if (!IsOpen() || IsDone() || IsExecuted())
    {
        return false;
    }
    const auto* phrase = GetNextPhrase();
    if (phrase == nullptr)
    {
        // Reached when the dialog has no phrases or all flags were set through CompletedPhrases().
        // With three phrases, the third call marks the last one, executes and returns true; a
        // fourth returns false above.
        SetExecuted();
        return false;
    }
    Dialog().CompletedPhrases[static_cast<std::size_t>(GetPhraseIndex(*phrase))] = true;
    if (GetNextPhrase() == nullptr)
    {
        SetExecuted();
    }
    return true;
}

} // namespace Hearthly::Merge
