#pragma once
// Modal questions and notices for code without a window of its own, callable from any
// thread: the box is built and run on the main thread while the caller waits, so the main
// thread's Qt event loop has to be running (with gui::MainRunLoopDriver_t installed).
// Style words and answers use the Windows message-box numbering: bits 0-3 the button set
// (0 OK; 1 OK, Cancel; 3 Yes, No, Cancel; 4 Yes, No), bits 8-11 the default button
// (gui::MessageBox only); answers 1 OK, 2 Cancel, 6 Yes, 7 No. Every other bit is ignored.
// An unsupported style throws glo::OutOfRange_t (empty reason) before anything is shown;
// without a QApplication nothing can be shown and glo::OutOfRange_t is thrown with a reason.

#include <cstdint>
#include <string>

namespace gui
{
// OK and Cancel: 1 or 2.
int Ask(const std::wstring& text);
// Set 0 answers 1; set 1 answers 1 or 2; set 3 shows Yes (default), Cancel and No; set 4 Yes
// (default) and No. The default-button bits are not read.
int Ask(const std::wstring& text, std::uint32_t style);
// The position of the pressed button: 0, 1 or 2. An empty title leaves its button out, an
// empty first title shows the standard OK button. The detail is shown literally.
int Ask(const std::wstring& text, const std::wstring& detail, const std::wstring& title1,
        const std::wstring& title2, const std::wstring& title3);
// One OK button: 1.
int Tell(const std::wstring& text);
// The default-button field picks the default slot (see gui_MessageBoxStyle.h); a time-out
// (seconds; none when not above 0) ends the box with the default slot's answer. The owner
// is not used.
int MessageBox(void* owner, const std::wstring& text, const std::wstring& caption,
               std::uint32_t style, double timeout);
} // namespace gui
