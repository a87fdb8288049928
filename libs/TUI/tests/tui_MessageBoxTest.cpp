/*
 * Checks which button each box answers with, through a presenter that records the content it is
 * given, through the silent box, and with no presenter at all. The presenter is process-wide
 * state, so the test that sets it also clears it.
 */
#include "TUI/tui_MessageBox.h"

#include "GLO/glo_Exception.h"
#include "GUI/gui_AlertPresenter.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{
// Answers every box with the response in the alternate slot.
class AlternatePresenter_t : public gui::AlertPresenterIntf_t
{
public:
    int RunAlert(const gui::AlertContent_t&) override { return 0; }
    int RunTimed(const gui::AlertContent_t& content, double timeout) override
    {
        shown = content;
        this->timeout = timeout;
        return 1;
    }

    gui::AlertContent_t shown;
    double timeout = -1;
};

TEST(MessageBox, TheInteractiveBoxGoesThroughTheDefaultButtonBits)
{
    AlternatePresenter_t presenter;
    gui::SetAlertPresenter(&presenter);
    // The default button takes slot 0, so No stands before Yes; the presenter's answer 1 picks
    // slot 1, which is Yes and comes back as 6.
    tui::MessageBox_t box;
    // 308: a warning with Yes and No, No the default.
    EXPECT_EQ(6, box.Ask(L"Overwrite the map?", 308));
    EXPECT_EQ(L"No", *presenter.shown.titles[0]);
    EXPECT_EQ(L"Yes", *presenter.shown.titles[1]);
    EXPECT_EQ(L"Overwrite the map?", presenter.shown.text);
    EXPECT_EQ(0.0, presenter.timeout);
    // The presenter is a local object, and the last test needs none to be set.
    gui::SetAlertPresenter(nullptr);
}

TEST(MessageBox, TheSilentBoxAnswersTheDefaultButton)
{
    const struct
    {
        std::uint32_t style;
        // 308 is 4 + 48 + 0x100: the last part moves the default from Yes (6) to No (7).
        int answer;
    } cases[] = {{0, 1}, {48, 1}, {308, 7}, {4, 6}, {0x203, 2}, {0x101, 2}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.answer, tui::DummyMessageBox().Ask(L"?", c.style)) << c.style;
        EXPECT_EQ(c.answer, tui::DummyMessageBox_t().Ask(L"?", c.style)) << c.style;
    }
    EXPECT_THROW(tui::DummyMessageBox().Ask(L"?", 2), glo::OutOfRange_t);
    // Differs from the accepted style 4 in the default-button bits alone.
    EXPECT_THROW(tui::DummyMessageBox().Ask(L"?", 0x304), glo::OutOfRange_t);
}

// This program has no QApplication: nothing can be shown, and that is not an answer.
TEST(MessageBox, WithoutAnApplicationTheInteractiveBoxThrows)
{
    tui::MessageBox_t box;
    try
    {
        box.Ask(L"Overwrite the map?", 308);
        FAIL() << "no exception";
    }
    catch (const glo::OutOfRange_t& e)
    {
        EXPECT_FALSE(e.Reason().empty());
    }
}
} // namespace
