#pragma once
// A frameless, transparent tool window whose ability to take the keyboard focus (become
// the key window) is decided by a delegate. Window levels are advisory on X11 and
// Wayland: any level above the normal one keeps the window on top.

#include <QWidget>

#include <optional>

namespace gui
{
class GUIGlassWindowDelegate
{
public:
    virtual ~GUIGlassWindowDelegate() = default;
    virtual bool canBecomeKeyWindow() = 0;
};

// The level of the Dock, used when no level is set.
inline constexpr int gcDockWindowLevel = 20;
inline constexpr int gcFloatingWindowLevel = 3;

class GUIGlassWindow : public QWidget
{
public:
    // The requested flags are ignored: the window is always frameless.
    explicit GUIGlassWindow(QWidget* parent = nullptr, Qt::WindowFlags requested = {});

    // Not owned; null answers yes.
    GUIGlassWindowDelegate* glassWindowDelegate() const { return mGlassWindowDelegate; }
    void setGlassWindowDelegate(GUIGlassWindowDelegate* delegate);
    bool canBecomeKeyWindow() const;

    std::optional<int> windowLevel() const { return mWindowLevel; }
    // Applies the level (the Dock's when unset).
    void setWindowLevel(std::optional<int> level);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void applyKeyPolicy();

    GUIGlassWindowDelegate* mGlassWindowDelegate = nullptr;
    std::optional<int> mWindowLevel;
};
} // namespace gui
