/*
 * Plays a run of Escape key events through HandleKey and checks which window reacts to each; every
 * step starts from the state the last one left, so their order matters.
 */
#include "UiWorld.h"

#include "UI/Menu.h"

#include <gtest/gtest.h>

using namespace Hearthly::Merge;
using namespace Hearthly::Merge::Ui;

namespace
{

Hearthly::Platform::KeyEvent Esc(bool down = true, bool repeat = false)
{
    Hearthly::Platform::KeyEvent key;
    key.KeyCode = Hearthly::Platform::Key::Escape;
    key.Down = down;
    key.Repeat = repeat;
    return key;
}

TEST(BackKeyTest, EscClosesTheTopWindowFirstThenOpensAndClosesTheSettingsMenu)
{
    Ui::Testing::UiWorld w;
    w.Start();
    w.Ui->ShowBank(BankItemType::Coins);
    ASSERT_TRUE(w.Bank.Open);

    EXPECT_TRUE(w.Ui->HandleKey(Esc()));
    EXPECT_FALSE(w.Bank.Open) << "the window on top goes";
    EXPECT_FALSE(w.Ui->SettingsMenu().IsOpen()) << "and nothing else happens on that press";

    // The false result means the release was not consumed. The menu must still be closed
    // afterwards, or the next press would close it instead of opening it.
    EXPECT_FALSE(w.Ui->HandleKey(Esc(false))) << "a release does nothing";
    EXPECT_TRUE(w.Ui->HandleKey(Esc()));
    EXPECT_TRUE(w.Ui->SettingsMenu().IsOpen()) << "with no window up, the menu opens";
    w.Ui->HandleKey(Esc(true, true));
    EXPECT_TRUE(w.Ui->SettingsMenu().IsOpen()) << "a held key does not repeat the back press";
    w.Ui->HandleKey(Esc());
    EXPECT_FALSE(w.Ui->SettingsMenu().IsOpen()) << "the menu is a window too: back closes it";
}

} // namespace
