/*
 * Keeps two notions of being shown: _open flips at once in Show and Hide, while Visible and Alpha
 * follow the fade. Fades carry this window as their target, so a new fade or the destructor can
 * cancel the running one.
 */
#include "UI/Widgets/Window.h"

namespace Hearthly::Merge::Ui
{

Window::Window(std::string name, Platform::Tweener& tweener, Platform::Vector2 contentSize)
    : Widget(name), _tweener(tweener)
{
    BlocksPointer = true;
    Stretch();
    _content = &Add<Panel>(name + ".content");
    _content->Place(Anchor::Center, {0, 0}, contentSize);
    Visible = false;
    Alpha = 0;
}

Window::~Window()
{
    _tweener.KillTarget(this);
}

void Window::Show()
{
    if (_open)
    {
        return;
    }
    _open = true;
    Visible = true;
    // Cancels a fade out still running; its completion would otherwise hide the window just
    // reopened.
    _tweener.KillTarget(this);
    _tweener.Fade(Alpha, 1, FadeMs).SetTarget(this);
    _opened.Raise();
}

void Window::Hide()
{
    if (!_open)
    {
        return;
    }
    _open = false;
    _tweener.KillTarget(this);
    // Visible stays true until the fade ends, or the window would vanish before its fade could be
    // seen.
    _tweener.Fade(Alpha, 0, FadeMs).SetTarget(this).OnComplete([this] { Visible = false; });
    _closed.Raise();
}

void Window::OnPointerUp(const Platform::PointerEvent&, bool inside)
{
    if (HideOnBackdropTap && inside)
    {
        Hide();
    }
}

bool Window::Press()
{
    if (!HideOnBackdropTap)
    {
        return false;
    }
    Hide();
    return true;
}

void Window::DrawSelf(Platform::IRenderer& renderer, float alpha)
{
    if (Backdrop.A > 0)
    {
        renderer.FillRect(ScreenRect(), Backdrop.WithAlpha(alpha));
    }
}

} // namespace Hearthly::Merge::Ui
