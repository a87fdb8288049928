#pragma once
// Message boxes run as sheets (window-modal) that report their result to a function.

#include <functional>

class QMessageBox;
class QWidget;

namespace gui
{
// Called with the box's result: the standard button pressed, or the index of a custom
// button.
using AlertCompletion_t = std::function<void(int)>;

// Attaches the completion to the box (replacing one attached before) and opens it modal to
// the window (QMessageBox::open: window-modal, the Linux form of a sheet); the box's
// finished(int) ends it through alertDidEnd. A box without parent becomes a dialog of the
// window; one with a parent keeps it.
void beginSheetModalForWindow(QMessageBox* alert, QWidget* window,
                              const AlertCompletion_t& completion);

// When the ended box is the receiver and a completion is attached: detaches it, then
// calls it with the return code. Otherwise nothing.
void alertDidEnd(QMessageBox* receiver, const QMessageBox* alert, int returnCode);
} // namespace gui
