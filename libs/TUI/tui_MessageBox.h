#pragma once
// The question box that device and transfer code receive. Styles and answers are those of
// gui::MessageBox: 0 an OK button; 48 a warning with an OK button; 308 a warning with Yes
// and No, No the default; answers 1 OK, 2 Cancel, 6 Yes, 7 No.

#include <cstdint>
#include <string>

namespace tui
{
// An OK button alone, and a warning with an OK button.
inline constexpr std::uint32_t gcStyleOk = 0;
inline constexpr std::uint32_t gcStyleWarning = 48;

class MessageBoxIntf_t
{
public:
    virtual ~MessageBoxIntf_t() = default;
    // Throws glo::OutOfRange_t for an unsupported style.
    virtual int Ask(const std::wstring& text, std::uint32_t style) = 0;
};

// Shows the question on the main thread, without time-out, and waits for the answer.
class MessageBox_t : public MessageBoxIntf_t
{
public:
    int Ask(const std::wstring& text, std::uint32_t style) override;
};

// Shows nothing and answers with the style's default button.
class DummyMessageBox_t : public MessageBoxIntf_t
{
public:
    int Ask(const std::wstring& text, std::uint32_t style) override;
};

// The process-wide silent box.
DummyMessageBox_t& DummyMessageBox();
} // namespace tui
