#pragma once

#include <cstdint>
#include <string>

namespace tk {
class Component;
}

namespace mivo {

/// What the window root and the managers know of a window.
class IUI {
public:
    virtual ~IUI() = default;

    /// Name of the UI package the window is built from ("Game").
    virtual std::string PkgName_() const = 0;
    /// Name of the window's component in that package ("MainWnd").
    virtual std::string WndName_() const = 0;
    /// True while the window's component exists (built and not disposed).
    virtual bool Exist_() const = 0;
    /// True while the component exists and is visible.
    virtual bool IsShow_() const = 0;
    /// The window's component; null before the first opening and after closing.
    virtual tk::Component* Wnd_() const = 0;

    /// Makes the window invisible without closing it.
    virtual void Hide() = 0;
    /// Builds the window if needed and shows it on top.
    virtual void Open() = 0;
    /// Animates the window out and destroys its component.
    virtual void Close() = 0;
    /// Shows a new coin count on the window's coin button.
    virtual void RefashCoin(int value) = 0;
    /// Applies the texts of the current language again.
    virtual void ChangeLge() = 0;
};

/// Banner mask bits of the ads controller: which banners may show over a window.
class IAdsStatus {
public:
    virtual ~IAdsStatus() = default;
    /// The window's banner mask; 255 makes the window transparent to the banner choice.
    virtual std::uint8_t CanShowAdsBanner_() const = 0;
};

} // namespace mivo
