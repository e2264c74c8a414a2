/*
 * Builds the interface as one widget tree and steers the windows and panels in it. The constructor
 * creates the widgets, Start connects and first refreshes them, and from then on Update advances
 * them and lays them out, while Draw renders and notes the output size for the next layout.
 * Pointer input goes to the canvas, where two separate blocks can hold it back: a veil over the
 * interface and a gate for the heads-up display. The list of registered windows is shared by
 * hiding, the back key and the state dump, and its order matters to the lookups.
 */
#include "UI/UiController.h"

#include "UI/IBackKeyTarget.h"
#include "UI/QuitDialog.h"

#include "GameModel/Grid.h"
#include "Platform/IKeyValueStore.h"
#include "Platform/ILocalisation.h"
#include "Platform/ILog.h"
#include "Platform/IRenderer.h"
#include "Platform/Tween/Tweener.h"
#include "SoundManager/ISoundManager.h"
#include "UI/ButtonStorage.h"
#include "UI/CheatPanel.h"
#include "UI/ControlledPanel.h"
#include "UI/DragImageLayer.h"
#include "UI/EnergyUiElement.h"
#include "UI/FPSDisplay.h"
#include "UI/Fader.h"
#include "UI/GameMessagesPanel.h"
#include "UI/CharacterPanel.h"
#include "UI/CookPanel.h"
#include "UI/GemsUiElement.h"
#include "UI/HouseInfoPanel.h"
#include "UI/IBankWindow.h"
#include "UI/InfoPanel.h"
#include "UI/LevelUpCelebration.h"
#include "UI/LevelUpPopup.h"
#include "UI/Menu.h"
#include "UI/StoreHouseUI.h"
#include "UI/TasksButton.h"
#include "UI/UiCoins.h"
#include "UI/UiStyle.h"
#include "UI/Widgets/Button.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/Panel.h"
#include "UI/Widgets/UiCanvas.h"
#include "UI/StorageTutorialPanel.h"
#include "UI/StorageWindow.h"
#include "UI/XpUiElement.h"

#include <algorithm>

namespace Hearthly::Merge::Ui
{

namespace
{

// Four counters and the settings button share the top row.
constexpr float CounterWidth = 110;
// With a start of 10 and a step of 116 the four counters begin at 10, 126, 242 and 358. The last
// ends at 468, which leaves 72 of the canvas's 540 for the settings button.
constexpr float CounterGap = 6;
constexpr float CountersTop = 12;
// The backing strip reaches past the screen's top by its corner radius, so only its bottom
// corners are rounded; it ends under the energy timer.
constexpr float TopBarRadius = 22;
constexpr float TopBarBottom = 84;

const char* SenderName(GameMessageSender sender)
{
    switch (sender)
    {
    case GameMessageSender::Pot:
        return "Pot";
    case GameMessageSender::Grid:
        return "Grid";
    case GameMessageSender::Gems:
        return "Gems";
    case GameMessageSender::Coins:
        return "Coins";
    case GameMessageSender::Energy:
        return "Energy";
    case GameMessageSender::Storage:
        return "Storage";
    case GameMessageSender::GoldChest:
        return "GoldChest";
    case GameMessageSender::WoodChest:
        return "WoodChest";
    case GameMessageSender::StoneChest:
        return "StoneChest";
    case GameMessageSender::EnergyChest:
        return "EnergyChest";
    case GameMessageSender::JugChest:
        return "JugChest";
    case GameMessageSender::SeedBagChest:
        return "SeedBagChest";
    case GameMessageSender::XP:
        return "XP";
    }
    // Only a value outside the cases above gets here. The switch has no default, so a compiler can
    // warn when a new sender is added without a name.
    return "Unknown";
}

const char* KindName(InfoPanel::ItemKind kind)
{
    switch (kind)
    {
    case InfoPanel::ItemKind::None:
        return "None";
    case InfoPanel::ItemKind::Plain:
        return "Plain";
    case InfoPanel::ItemKind::LockedCell:
        return "LockedCell";
    case InfoPanel::ItemKind::Obstacle:
        return "Obstacle";
    case InfoPanel::ItemKind::Workshop:
        return "Workshop";
    case InfoPanel::ItemKind::Collectable:
        return "Collectable";
    case InfoPanel::ItemKind::FlyingStar:
        return "FlyingStar";
    case InfoPanel::ItemKind::Chest:
        return "Chest";
    case InfoPanel::ItemKind::Sellable:
        return "Sellable";
    }
    return "None";
}

std::string WindowName(const IHidableWindow& window)
{
    // The window interface has no name of its own, so the cast goes across to the widget side of
    // the same object. A window that is not a widget gets the general name below.
    if (const auto* widget = dynamic_cast<const Widget*>(&window))
    {
        return widget->Name();
    }
    return "window";
}

} // namespace

UiController::UiController(Services services) : _s(services)
{
    // The reserved capacity is also the limit that HandlePointer checks before it defers a
    // release, so the list never has to grow while input is handled.
    _deferredReleases.reserve(MaxDeferredReleases);
    Build();
}

UiController::~UiController()
{
    // The handlers capture this controller, so they are disconnected before any of its members are
    // destroyed.
    _subscriptions.Clear();
}

void UiController::Build()
{
    _canvas = std::make_unique<UiCanvas>(540, 960, "ui");

    // The heads-up display: counters and settings along the top on a backing strip, the button
    // bar below.
    _hud = &_canvas->Add<Widget>("hud");
    _hud->Stretch();
    auto& topBar = _hud->Add<Panel>(TopBarName, UiStyle::TopBar);
    topBar.SetAnchors({0, 0}, {1, 0});
    // The strip runs from -22 to 84, so it is 106 high with its upper 22 off the screen.
    topBar.SetOffsets({0, -TopBarRadius}, {0, TopBarBottom});
    topBar.CornerRadius = TopBarRadius;
    topBar.Border = UiStyle::TopBarBorder;
    topBar.BorderThickness = 2;
    // A backing only: taps between the counters reach what they reached before.
    topBar.BlocksPointer = false;
    const auto counterAt = [](int index) {
        return Platform::Vector2{10 + (CounterWidth + CounterGap) * static_cast<float>(index), CountersTop};
    };
    _xp = std::make_unique<XpUiElement>(*_hud, counterAt(0), CounterWidth, _s.PlayerInfo);
    _coins = std::make_unique<UiCoins>(*_hud, counterAt(1), CounterWidth, _s.PlayerInfo);
    _gems = std::make_unique<GemsUiElement>(*_hud, counterAt(2), CounterWidth, _s.PlayerInfo);
    _energy = std::make_unique<EnergyUiElement>(*_hud, counterAt(3), CounterWidth, _s.PlayerInfo);
    // The bar is given this controller as well as the services, so it is created only once the
    // canvas and the heads-up display exist.
    _buttonBar = std::make_unique<StoreHouseUI>(*_hud, _s.Tweens, *this, _s.Storehouse, _s.GameMessages,
                                                _s.Texts, _s.Selection, _s.Board);
    _menu = &_hud->Add<Ui::Menu>(_s.Tweens, _s.Sound, &_s.Texts);
    _subscriptions += _coins->Root().Clicked.Subscribe([this] { ShowBank(BankItemType::Coins); });
    _subscriptions += _gems->Root().Clicked.Subscribe([this] { ShowBank(BankItemType::Gems); });
    _subscriptions += _energy->Root().Clicked.Subscribe([this] { ShowBank(BankItemType::Energy); });

    // Children added later are drawn over earlier ones, so these calls also set the layers:
    // heads-up display, economy windows, sliding panels, veil, overlay.
    BuildEconomyWindows();

    // The sliding panels sit above the button bar.
    InfoPanel::Services info{_s.Loop,         _s.Log,       _s.Texts,          _s.PlayerInfo,
                             _s.GameMessages, _s.Board,     _s.CellsUnlocking, _s.SellingItems,
                             _s.Config,       _s.ItemsInfo, _s.Values,         _s.Prices,
                             _s.MergeChains,  _s.Sprites,   _s.Tutorial};
    _infoPanel = &_canvas->Add<InfoPanel>(_s.Tweens, *this, _s.Selection, info);
    _messagesPanel =
        &_canvas->Add<GameMessagesPanel>(_s.Tweens, *this, _s.Selection, _s.GameMessages, _s.MessagesConfig);
    BuildEconomyPanels();
    // The casts bring the different panel types to one pointer type, as the list needs. A panel
    // that was not created is null and is skipped.
    for (ControlledPanel* panel : {static_cast<ControlledPanel*>(_infoPanel), static_cast<ControlledPanel*>(_messagesPanel),
                                   static_cast<ControlledPanel*>(_houseInfo), static_cast<ControlledPanel*>(_characterPanel),
                                   static_cast<ControlledPanel*>(_cookPanel), static_cast<ControlledPanel*>(_storageTutorial)})
    {
        if (panel == nullptr)
        {
            continue;
        }
        const float height = panel->DeclaredSize().y;
        // Keeps the panel's declared height and leaves a margin of 8 at each side. The offsets are
        // replaced as a whole, so the height has to be read first.
        panel->SetOffsets({8, -height}, {-8, 0});
        panel->ShownY = -StoreHouseUI::BarHeight;
    }

    // While blocked, a dim veil takes every pointer that nothing above it takes.
    auto& blocker = _canvas->Add<Panel>("blocker", UiStyle::Backdrop);
    blocker.Stretch();
    blocker.CornerRadius = 0;
    blocker.BlocksPointer = true;
    // The veil exists from the start but stays hidden until BlockUi shows it; a hidden one takes
    // no pointers.
    blocker.Visible = false;
    _blocker = &blocker;

    // Added after the veil, so what hangs here stays usable while the interface is blocked.
    // IsAboveBlocker tests for this very parent.
    _overBlocker = &_canvas->Add<Widget>("overlay");
    _overBlocker->Stretch();
    // Behind the popup's card: its celebration.
    _levelUpCelebration = &_overBlocker->Add<LevelUpCelebration>();
    _levelUpPopup =
        &_overBlocker->Add<LevelUpPopup>(_s.Tweens, *this, _s.PlayerInfo, _s.LevelupRewards, _s.Sprites,
                                         _s.Board, _s.GameMessages, _s.Texts, _s.Sound);
    _levelUpPopup->SetCelebration(_levelUpCelebration);
    // Over everything of the game: it may be asked for from a blocked interface (Esc, then home).
    _quitDialog = &_overBlocker->Add<QuitDialog>(_s.Tweens, _s.Texts);
    _cheatPanel = &_overBlocker->Add<CheatPanel>(_s.PlayerInfo);
    _dragLayer = &_overBlocker->Add<DragImageLayer>();
    _fps = &_overBlocker->Add<FPSDisplay>();
    _fader = &_overBlocker->Add<Ui::Fader>(_s.Tweens);

    // Put at the front, ahead of anything registered while the economy parts were built. Lookups
    // that walk forwards meet these four first, and the back key's reverse walk meets them last.
    _hidableWindows.insert(_hidableWindows.begin(), {_infoPanel, _messagesPanel, _menu, _quitDialog});
    // Runs after the tree is complete, because the walk subscribes only to the buttons it finds at
    // that moment.
    PlayTapOnButtons(*_canvas);
    // The gate answers true for a widget that may take input. It asks afresh for the widget in
    // question, so BlockHud takes effect without setting the gate again.
    _canvas->SetInputGate([this](const Widget& widget) { return !IsBlockedByHud(widget); });
}

// Walks the tree depth first and gives each button found a tap sound. Calling it twice on the same
// root would subscribe twice and play the sound double.
void UiController::PlayTapOnButtons(Widget& root)
{
    // Sound is optional; without it there is nothing to subscribe and the walk ends at the root.
    if (_s.Sound == nullptr)
    {
        return;
    }
    if (auto* button = dynamic_cast<Button*>(&root))
    {
        _subscriptions += button->Clicked.Subscribe([this] { _s.Sound->PlaySound(SoundEffect::Tap); });
    }
    for (const auto& child : root.Children())
    {
        PlayTapOnButtons(*child);
    }
}

void UiController::Start()
{
    // A second call would add the menu and quit subscriptions again, so only the first one does
    // anything.
    if (_started)
    {
        return;
    }
    _started = true;
    _coins->Start();
    _gems->Start();
    _xp->Start();
    _energy->UpdateValue();
    RefreshBankLinks();
    // The bar is told here whether the recipes and tasks windows exist. These are plain values
    // taken at this moment, so a window set afterwards does not change them.
    _buttonBar->Start(_s.Store, _s.HasTutorial, _recipiesWindow != nullptr, _tasksWindow != nullptr);
    // Leaving is asked once more: a stray tap on the home button must not end the game.
    _subscriptions += _menu->HomePressed.Subscribe(
        [this]
        {
            _menu->Hide();
            _quitDialog->Show();
        });
    // The controller does not end the game itself; it passes the confirmed wish on to whoever
    // listens to QuitRequested.
    _subscriptions += _quitDialog->Confirmed.Subscribe([this] { QuitRequested.Raise(); });
    _menu->Start();
    _infoPanel->Start();
    _messagesPanel->Start();
    StartEconomy();
    _levelUpPopup->Start();
    Layout();
}

// --- frame -----------------------------------------------------------------------------------

void UiController::Update(float dtMs)
{
    // Lifts held back since the last update go first, so the refreshes below already see their
    // effect.
    FlushDeferredReleases();
    // Energy is read again on each update, not only when something reports a change.
    _energy->UpdateValue();
    _coins->Tick(dtMs);
    _gems->Tick(dtMs);
    _energy->Tick(dtMs);
    _xp->Tick(dtMs);
    _levelUpCelebration->Update(dtMs);
    _buttonBar->Refresh();
    _infoPanel->Refresh();
    UpdateEconomy();
    _fps->Tick(dtMs);
    // Layout comes last so that the changes made above are in place before the next Draw.
    Layout();
}

void UiController::Layout()
{
    _canvas->Update(_outputWidth, _outputHeight);
}

void UiController::Draw(Platform::IRenderer& renderer)
{
    // Layout has no renderer to ask, so the size is kept here. A resized output therefore takes
    // effect in the layout that follows this Draw.
    _outputWidth = renderer.OutputWidth();
    _outputHeight = renderer.OutputHeight();
    _canvas->Render(renderer);
}

bool UiController::HandlePointer(const Platform::PointerEvent& event)
{
    // A lifted finger leaves the storage button at once, which would tell the board "not over the
    // button" before the board sees the release: a board gesture's lift reaches the interface only
    // after the board has handled it, with the next update.
    const bool isRelease =
        event.Phase == Platform::PointerPhase::Up || event.Phase == Platform::PointerPhase::Cancel;
    // A touch the canvas has captured is its own gesture and is handled at once, as are mouse
    // releases. Only an uncaptured touch lift is held back.
    if (isRelease && event.Device == Platform::PointerDevice::Touch && !_canvas->IsCaptured(event.PointerId))
    {
        // When the list is full the release is not lost: it falls through and is handled
        // immediately.
        if (_deferredReleases.size() < _deferredReleases.capacity())
        {
            _deferredReleases.push_back(event);
            // False tells the caller that the interface has not taken the release, which leaves it
            // for the board.
            return false;
        }
    }
    return _canvas->HandlePointer(event);
}

void UiController::FlushDeferredReleases()
{
    for (const Platform::PointerEvent& release : _deferredReleases)
    {
        _canvas->HandlePointer(release);
    }
    // Clearing keeps the vector's capacity, on which the limit in HandlePointer rests.
    _deferredReleases.clear();
}

bool UiController::HandleScroll(const Platform::ScrollEvent& event)
{
    return _canvas->HandleScroll(event);
}

bool UiController::HandleKey(const Platform::KeyEvent& event)
{
    // Only the first press counts. A held key sends repeats, and acting on those would close one
    // window after another and then open the menu.
    if (event.Down && !event.Repeat && event.KeyCode == Platform::Key::Escape)
    {
        BackPressed();
        return true;
    }
    return _cheatPanel->HandleKey(event);
}

void UiController::BackPressed()
{
    // The top window goes first (the task strip is not a window to close); with none up, the menu.
    // The storage introduction never counts as the open window, but is one to close.
    if (_storageIntro != nullptr && _storageIntro->IsShowing())
    {
        _storageIntro->Hide();
        return;
    }
    // The topmost open window as drawn (a dialog over the bank goes before the bank), whether
    // registered or not; one that answers the key itself does so.
    if (Widget* top = TopmostOpenWindow(*_canvas))
    {
        // A window with its own answer to the key must not simply be hidden: the test store
        // dialog, for one, has to tell the store that the purchase was cancelled.
        if (auto* target = dynamic_cast<IBackKeyTarget*>(top))
        {
            target->BackPressed();
        }
        else
        {
            // The cast cannot fail here, because TopmostOpenWindow returns only children that
            // passed the same cast.
            dynamic_cast<IHidableWindow*>(top)->Hide();
        }
        return;
    }
    // Covers registered windows that report being open but were not found by the walk, such as one
    // under a hidden parent. The latest registered goes first.
    for (auto it = _hidableWindows.rbegin(); it != _hidableWindows.rend(); ++it)
    {
        if (*it != _rightTasksPanel && (*it)->IsOpen())
        {
            (*it)->Hide();
            return;
        }
    }
    _menu->Show();
}

// Searches depth first with the last child first, which is the reverse of the drawing order. With
// both the level-up popup and the quit dialog open, the quit dialog is returned, since it was
// added to the overlay later.
Widget* UiController::TopmostOpenWindow(Widget& root) const
{
    const auto& children = root.Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
    {
        Widget& child = **it;
        if (!child.Visible)
        {
            // A hidden widget hides its whole subtree, so nothing below it is looked at.
            continue;
        }
        auto* window = dynamic_cast<IHidableWindow*>(&child);
        if (window != nullptr)
        {
            if (window == _rightTasksPanel)
            {
                continue;
            }
            if (window->IsOpen())
            {
                return &child;
            }
            // A closed window is not searched for open windows inside it.
            continue;
        }
        if (Widget* inner = TopmostOpenWindow(child))
        {
            return inner;
        }
    }
    return nullptr;
}

// Presses a widget by its name and returns whether that worked. On failure the reason goes to
// whyNot, which may be null when the caller does not need it.
bool UiController::PressByName(std::string_view name, std::string* whyNot)
{
    const auto fail = [whyNot](std::string reason)
    {
        if (whyNot != nullptr)
        {
            *whyNot = std::move(reason);
        }
        return false;
    };
    // The name lookup does not meet the veil as a pointer would, so the block is checked here. An
    // unknown name passes this test and is left to the canvas to report.
    if (_isBlocked)
    {
        if (Widget* widget = _canvas->FindByName(name); widget != nullptr && !IsAboveBlocker(*widget))
        {
            return fail("\"" + std::string(name) + "\" is blocked: the interface is blocked");
        }
    }
    std::string reason = _canvas->PressByName(name);
    // The canvas reports success as an empty reason.
    if (!reason.empty())
    {
        return fail(std::move(reason));
    }
    return true;
}

// Climbs from the widget through its parents; the overlay itself counts as above the veil too.
bool UiController::IsAboveBlocker(const Widget& widget) const
{
    for (const Widget* w = &widget; w != nullptr; w = w->Parent())
    {
        if (w == _overBlocker)
        {
            return true;
        }
    }
    return false;
}

// Collects the visible state as ordered JSON, so the keys come out in the order they are set here.
// A part that is not up is written as null instead of being left out, which keeps these keys
// present for a reader.
nlohmann::ordered_json UiController::DescribeForDump() const
{
    nlohmann::ordered_json ui;
    // An open level-up popup is named before any registered window, whatever else is open under
    // it.
    if (_levelUpPopup->IsOpen())
    {
        ui["window"] = LevelUpPopup::PopupName;
    }
    else
    {
        ui["window"] = nullptr;
        for (IHidableWindow* window : _hidableWindows)
        {
            // Sliding panels are skipped here because they have a key of their own below. Among
            // the rest the first open one in list order is named.
            if (window->IsOpen() && dynamic_cast<ControlledPanel*>(window) == nullptr)
            {
                ui["window"] = WindowName(*window);
                break;
            }
        }
    }
    const ControlledPanel* panel = PanelUp();
    ui["panel"] = panel != nullptr ? nlohmann::ordered_json(panel->Name()) : nlohmann::ordered_json(nullptr);
    // The messages panel can be up without a last message, and its sender is read from that
    // message, so both conditions are needed.
    if (panel == _messagesPanel && _messagesPanel->LastMessage().has_value())
    {
        nlohmann::ordered_json message;
        message["caption"] = _messagesPanel->CaptionText();
        message["text"] = _messagesPanel->BodyText();
        message["button"] = _messagesPanel->ButtonLabel();
        message["sender"] = SenderName(_messagesPanel->LastMessage()->MessageSender);
        ui["message"] = std::move(message);
    }
    else
    {
        ui["message"] = nullptr;
    }
    if (panel == _infoPanel)
    {
        nlohmann::ordered_json info;
        info["kind"] = KindName(_infoPanel->Kind());
        info["caption"] = _infoPanel->CaptionText();
        info["description"] = _infoPanel->DescriptionText();
        info["action"] = _infoPanel->IsActionShown() ? nlohmann::ordered_json(_infoPanel->ActionLabel())
                                                     : nlohmann::ordered_json(nullptr);
        info["price"] = _infoPanel->PriceText();
        info["priceIcon"] = _infoPanel->PriceIcon();
        info["timer"] = _infoPanel->TimerText();
        ui["info"] = std::move(info);
    }
    else
    {
        ui["info"] = nullptr;
    }
    if (_levelUpPopup->IsOpen())
    {
        nlohmann::ordered_json levelUp;
        levelUp["level"] = _levelUpPopup->LevelText();
        levelUp["rewards"] = _levelUpPopup->RewardSprites();
        ui["levelup"] = std::move(levelUp);
    }
    else
    {
        ui["levelup"] = nullptr;
    }
    DescribeEconomy(ui);
    ui["blocked"] = _isBlocked;
    nlohmann::ordered_json hud;
    hud["level"] = _xp->LevelText();
    hud["xp"] = _xp->ValueText();
    hud["coins"] = _coins->ValueText();
    hud["gems"] = _gems->ValueText();
    hud["energy"] = _energy->ValueText();
    hud["energyTimer"] = _energy->IsTimerVisible() ? nlohmann::ordered_json(_energy->TimerText())
                                                   : nlohmann::ordered_json(nullptr);
    hud["storage"] = _buttonBar->StorageButton().CounterText();
    // The bar's buttons that are shown when the HUD is (the tutorial reveals the pot and the storage).
    nlohmann::ordered_json buttons = nlohmann::ordered_json::array();
    for (const Widget* button : {static_cast<const Widget*>(&_buttonBar->PotButton()),
                                 static_cast<const Widget*>(&_buttonBar->StorageButton()),
                                 static_cast<const Widget*>(&_buttonBar->TasksButton())})
    {
        if (button->Visible)
        {
            buttons.push_back(button->Name());
        }
    }
    hud["buttons"] = std::move(buttons);
    // Where an item must be let go to be stored (screen pixels of the button's centre).
    const auto storage = _buttonBar->StorageButton().ScreenRect();
    // The centre is cut to whole pixels: a left edge of 400 and a width of 75 give 437.5, written
    // as 437.
    hud["storageScreen"] = {static_cast<int>(storage.X + storage.W / 2), static_cast<int>(storage.Y + storage.H / 2)};
    ui["hud"] = std::move(hud);
    return ui;
}

// --- the board -------------------------------------------------------------------------------

void UiController::AttachBoard(const DragImage* dragImage, const Platform::ICamera* camera)
{
    _dragLayer->Attach(dragImage, camera);
}

void UiController::AttachScenesLoader(IScenesLoader& scenesLoader)
{
    _fader->Attach(scenesLoader);
}

// --- windows ---------------------------------------------------------------------------------

void UiController::RegisterWindow(IHidableWindow& window)
{
    // Setting the same window twice leaves one entry, so hiding all windows does not hide it
    // twice. Only the address is kept, so a window has to outlive its entry.
    if (std::find(_hidableWindows.begin(), _hidableWindows.end(), &window) == _hidableWindows.end())
    {
        _hidableWindows.push_back(&window);
    }
}

void UiController::SetBankWindow(IBankWindow* bankWindow)
{
    _bankWindow = bankWindow;
    if (bankWindow != nullptr)
    {
        RegisterWindow(*bankWindow);
    }
    // Also runs for null, so the plus signs disappear when the bank is taken away.
    RefreshBankLinks();
}

void UiController::RefreshBankLinks()
{
    const bool hasBank = _bankWindow != nullptr;
    _coins->SetPlusShown(hasBank);
    _gems->SetPlusShown(hasBank);
    _energy->SetPlusShown(hasBank);
}

void UiController::SetStorageWindow(IHidableWindow* storageWindow)
{
    _storageWindow = storageWindow;
    if (storageWindow != nullptr)
    {
        RegisterWindow(*storageWindow);
    }
}

void UiController::SetTasksWindow(IHidableWindow* tasksWindow)
{
    _tasksWindow = tasksWindow;
    if (tasksWindow != nullptr)
    {
        RegisterWindow(*tasksWindow);
    }
}

void UiController::SetRecipesWindow(IHidableWindow* recipesWindow)
{
    _recipiesWindow = recipesWindow;
    if (recipesWindow != nullptr)
    {
        RegisterWindow(*recipesWindow);
    }
}

void UiController::SetRightTasksPanel(IHidableWindow* rightTasksPanel)
{
    // Unlike the other setters this one does not register the window. The pointer marks the strip
    // that the back key passes over and that HideRightPanel closes.
    _rightTasksPanel = rightTasksPanel;
}

// Sets two things that must agree: the flag is what PressByName and the dump read, and the veil is
// what stops real pointers.
void UiController::BlockUi(bool isBlocked)
{
    _isBlocked = isBlocked;
    _blocker->Visible = isBlocked;
}

// Each call replaces the state of the one before; blocks are not counted, so a single call with
// false lifts them all.
void UiController::BlockHud(bool isBlocked, std::vector<std::string> allowedControls)
{
    _isHudBlocked = isBlocked;
    // An unnamed control is never let through by accident.
    std::erase(allowedControls, std::string());
    // The list is emptied on release, so names allowed during one block do not carry over to the
    // next.
    _allowedWhileHudBlocked = isBlocked ? std::move(allowedControls) : std::vector<std::string>{};
}

// Climbs from the widget towards the root, and the first match decides. An allowed name therefore
// opens everything inside that widget too: a button within an allowed container is let through
// before the climb reaches the heads-up display. A widget outside the display never meets it and
// is not blocked.
bool UiController::IsBlockedByHud(const Widget& widget) const
{
    if (!_isHudBlocked)
    {
        return false;
    }
    for (const Widget* w = &widget; w != nullptr; w = w->Parent())
    {
        // The menu is a child of the heads-up display, so without this exception an open menu
        // could not be used or closed by its own buttons during a block.
        if (w == _menu && _menu->IsOpen())
        {
            return false;
        }
        if (std::find(_allowedWhileHudBlocked.begin(), _allowedWhileHudBlocked.end(), w->Name()) !=
            _allowedWhileHudBlocked.end())
        {
            return false;
        }
        if (w == _hud)
        {
            return true;
        }
    }
    return false;
}

void UiController::ShowHud()
{
    _hud->Visible = true;
}

void UiController::HideHud()
{
    _hud->Visible = false;
}

bool UiController::IsHudShown() const
{
    return _hud->Visible;
}

void UiController::HideRightPanel()
{
    if (_rightTasksPanel != nullptr)
    {
        _rightTasksPanel->Hide();
    }
}

bool UiController::IsStorageShown() const
{
    // This is the button's own flag; it stays true while the whole heads-up display is hidden.
    return _buttonBar->StorageButton().Visible;
}

void UiController::ShowStorage()
{
    // Nothing points to a button the player cannot see yet.
    if (!IsStorageShown())
    {
        return;
    }
    // Through the first-time introduction when there is one.
    if (_storageIntro != nullptr)
    {
        _storageIntro->Show();
        return;
    }
    if (_storageWindow != nullptr)
    {
        _storageWindow->Show();
    }
}

bool UiController::IsStorageWindowOpen() const
{
    return _storageWindow != nullptr && _storageWindow->IsOpen();
}

void UiController::ShowTasksWindow()
{
    // The other windows are hidden even when there is no tasks window to show.
    HideAllWindows();
    if (_tasksWindow != nullptr)
    {
        _tasksWindow->Show();
    }
}

// Leaves other windows as they are, unlike ShowTasksWindow and ShowBank, which hide them first.
void UiController::ShowRecipesWindow()
{
    if (_recipiesWindow != nullptr)
    {
        _recipiesWindow->Show();
    }
}

void UiController::ShowBank(BankItemType bankItemType)
{
    HideAllWindows();
    if (_bankWindow != nullptr)
    {
        // The kind of item is set before Show, so the bank comes up on what was asked for.
        _bankWindow->Init(bankItemType);
        _bankWindow->Show();
    }
}

void UiController::HideAllWindows()
{
    // No registered window has a null address, so null means no exception.
    HideAllWindowsExcept(nullptr);
}

void UiController::HideAllWindowsExcept(const IHidableWindow* window)
{
    // A window may open another while it hides: walk a copy.
    const std::vector<IHidableWindow*> windows = _hidableWindows;
    for (IHidableWindow* w : windows)
    {
        if (w != window)
        {
            // Hide is called on closed windows as well; the walk does not ask IsOpen first.
            w->Hide();
            PutAwayAtOnce(w);
        }
    }
}

void UiController::PutAwayAtOnce(IHidableWindow* window)
{
    // One panel on screen at a time: a panel that something else replaces does not slide out
    // under (or over) what comes up; only a panel the player closes slides down.
    if (auto* panel = dynamic_cast<HidablePanel*>(window); panel != nullptr)
    {
        // Must follow Hide, since it completes the slide that Hide began. For windows that are not
        // sliding panels the cast gives null and nothing is cut short.
        panel->FinishHiding();
    }
}

void UiController::HideAllPanels()
{
    HideAllPanelsExcept(nullptr);
}

// Works like HideAllWindowsExcept but touches only the controlled panels, so an open bank or menu
// stays up. It also walks a copy, for the same reason.
void UiController::HideAllPanelsExcept(const ControlledPanel* panel)
{
    const std::vector<IHidableWindow*> windows = _hidableWindows;
    for (IHidableWindow* w : windows)
    {
        auto* p = dynamic_cast<ControlledPanel*>(w);
        if (p != nullptr && p != panel)
        {
            p->Hide();
            PutAwayAtOnce(p);
        }
    }
}

// Returns the first open window in list order, which need not be the one drawn on top;
// TopmostOpenWindow answers that question.
IHidableWindow* UiController::OpenedWindow() const
{
    for (IHidableWindow* w : _hidableWindows)
    {
        if (w->IsOpen())
        {
            return w;
        }
    }
    return nullptr;
}

// If two panels report being open, the one earlier in the list wins, so the info panel comes
// before the messages panel.
ControlledPanel* UiController::PanelUp() const
{
    for (IHidableWindow* w : _hidableWindows)
    {
        auto* p = dynamic_cast<ControlledPanel*>(w);
        if (p != nullptr && p->IsOpen())
        {
            return p;
        }
    }
    return nullptr;
}

// Turns the button's call into an event, so listeners need only this controller and not the
// button.
void UiController::OnButtonStorageItemEntered()
{
    ButtonStorageItemEntered.Raise();
}

void UiController::OnButtonStorageItemExitedd()
{
    ButtonStorageItemExited.Raise();
}

ButtonStorage& UiController::StorageButton()
{
    return _buttonBar->StorageButton();
}

Widget& UiController::PotButton()
{
    return _buttonBar->PotButton();
}

} // namespace Hearthly::Merge::Ui
