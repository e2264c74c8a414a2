#pragma once

#include "Config/DialogConfig.h"
#include "TaskModel/BaseTaskModel.h"
#include "TaskModel/DialogState.h"

namespace Hearthly::Merge
{

// A dialog: phrases are marked one by one by the dialog window; executing finishes it. Only the
// open and done flags survive a restart, so an interrupted dialog starts again from its first phrase.
class DialogModel : public BaseTaskModel
{
public:
    using BaseTaskModel::BaseTaskModel;

    bool CanBeExecuted() const override { return true; }
    void Init(const Config::TaskConfig& config) override;
    void SetExecuted() override;
    std::unique_ptr<TaskState> LoadTaskState(const std::string& json, std::string& error) override;
    void CreateNewState() override;

    const Config::DialogConfig& DialogConfig() const { return *_dialogConfig; }
    // One flag per phrase; the dialog window sets them.
    std::vector<bool>& CompletedPhrases();
    // Index of the phrase in the record's Phrases, or -1.
    int GetPhraseIndex(const Config::DialogPhrase& phrase) const;
    // The first phrase not completed yet, or nullptr.
    const Config::DialogPhrase* GetNextPhrase() const;
    // Marks the phrase GetNextPhrase() names; executes the dialog after the last one. False when the
    // dialog is not open, already done, or has no phrase left.
    bool CompleteNextPhrase();

protected:
    void StateLoaded() override;
    bool IsDialog() const override { return true; }

private:
    DialogState& Dialog() { return static_cast<DialogState&>(*_taskState); }
    const DialogState& Dialog() const { return static_cast<const DialogState&>(*_taskState); }

    const Config::DialogConfig* _dialogConfig = nullptr;
};

} // namespace Hearthly::Merge
