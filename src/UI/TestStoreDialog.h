#pragma once

#include "UI/IBackKeyTarget.h"

#include "UI/Widgets/Window.h"

namespace Hearthly::Platform
{
class ILocalisation;
}

namespace Hearthly::Merge
{
class LocalStore;
}

namespace Hearthly::Merge::Ui
{

class Label;

// The desktop test store's purchase dialog: "test store, no real money", with Buy, Cancel and Fail.
// It follows the store: shows while the store asks, and answers through it.
class TestStoreDialog final : public Window, public IBackKeyTarget
{
  public:
    static constexpr const char* WindowName = "store";

    TestStoreDialog(Platform::Tweener& tweener, LocalStore& store, const Platform::ILocalisation& texts);

    const std::string& QuestionText() const;
    // Back is the Cancel button: the store hears the answer.
    void BackPressed() override;

  private:
    void Store_QuestionChanged();

    LocalStore& _store;
    const Platform::ILocalisation& _texts;
    Label* _text;
    Platform::Subscriptions _subscriptions;
};

} // namespace Hearthly::Merge::Ui
