#pragma once
// The window in which the user chooses a waypoint symbol: a grid of the images of all
// symbols (the 254 built-in symbols, then the custom symbols with an image in ascending
// order, then disabled cells up to the end of the last row), shown window-modal on a parent
// window with the current symbol highlighted. A click on an enabled cell makes its symbol the
// picker's symbol, closes the window and tells the listener; Cancel, Escape and the window's
// close button close it and tell the listener without changing the symbol.
//
// Main thread only. The picker takes its images from the main thread's waypoint image list
// (odb::ImageBroadcaster) and rebuilds its grid on every cCustomWaypointSymbolChanged posted
// on gui::NotificationCenter() while it exists. Each cell's tag (Qt::UserRole of its item)
// is the image index of the symbol it shows.
//
// The window is built on the first showWindow: the dialog "WaypointSymbolPicker" with the
// table "mSymbolMatrix" (gcSymbolPickerColumns columns) and the button "mCancelButton".

#include "ODB/symbols/odb_Symbol.h"

#include "GUI/gui_NotificationCenter.h"

#include <QPointer>

#include <string>

class QDialog;
class QObject;
class QPushButton;
class QTableWidget;
class QWidget;

namespace odb
{
// The notification after which open pickers rebuild their grids; whoever changes the custom
// symbols posts it.
extern const std::wstring cCustomWaypointSymbolChanged;

inline constexpr int gcSymbolPickerColumns = 12;

class ODBSymbolPickerListener_t
{
public:
    virtual ~ODBSymbolPickerListener_t() = default;
    // The user chose a symbol; the picker's symbol() gives it. The sender is the grid.
    virtual void waypointSymbolSelected(QObject* sender) = 0;
    // The user cancelled; the sender is the Cancel button or the window.
    virtual void waypointSymbolCancelled(QObject* sender) = 0;
};

class ODBWaypointSymbolPicker
{
public:
    // Neither the listener nor the parent window is owned. Throws glo::OutOfRange_t for a
    // symbol that verifySymbolRange refuses.
    ODBWaypointSymbolPicker(ODBSymbolPickerListener_t& delegate, QWidget* parentWindow,
                            Symbol_t symbol);
    // The same with symbol 141.
    ODBWaypointSymbolPicker(ODBSymbolPickerListener_t& delegate, QWidget* parentWindow);
    ~ODBWaypointSymbolPicker();
    ODBWaypointSymbolPicker(const ODBWaypointSymbolPicker&) = delete;
    ODBWaypointSymbolPicker& operator=(const ODBWaypointSymbolPicker&) = delete;

    // Fills the grid from the main thread's image list; adds rows as needed, never removes
    // one. Nothing happens before the window is built. Throws gdi::InvalidImage_t when the list
    // cannot be built.
    void rebuildSymbolList();
    // Builds the window on first use, opens it window-modal (without waiting) and highlights
    // the current symbol's cell, scrolled into view. Throws gdi::InvalidImage_t when the image
    // list cannot be built; the window is not opened then.
    void showWindow();

    // The actions of the grid (its current cell) and of the Cancel button.
    void symbolSelected(QObject* sender);
    void cancelClicked(QObject* sender);

    // Throws glo::OutOfRange_t, leaving the symbol unchanged, when verifySymbolRange refuses.
    void setSymbol(Symbol_t symbol);
    Symbol_t symbol() const { return mSymbol; }

    // Throws glo::OutOfRange_t (empty text) for a value above 563 taken as unsigned: every
    // negative value fails, and the values 254 to 499 pass (they show as symbol 141).
    static void verifySymbolRange(Symbol_t symbol);

    // The window, null before the first showWindow.
    QDialog* window() const;

private:
    void loadWindow();
    void awakeFromNib();
    void addRow();
    void setHighlighted(bool highlighted);

    QPointer<QWidget> mParentWindow;
    QPointer<QDialog> mWindow;
    QPointer<QTableWidget> mSymbolMatrix;
    QPointer<QPushButton> mCancelButton;
    Symbol_t mSymbol;
    ODBSymbolPickerListener_t* mDelegate;
    int mHighlightedRow = 0;
    int mHighlightedCol = 0;
    gui::NotificationCenter_t::ObserverId_t mObserver = 0;
};
} // namespace odb
