/*
 * Checks which buttons the alert functions offer and how they turn a presenter's result into an
 * answer. The fixture installs a recording presenter, so no real box appears. A test sets the
 * presenter's result, calls gui::Ask, gui::Tell or gui::MessageBox, and compares both the returned
 * number and the content recorded last. Ask's results are 1, 0 and -1 for the three slots, while
 * MessageBox's responses are 0, 1 and 2, with 3 for a time-out.
 */
#include "GUI/gui_Alert.h"

#include "GLO/glo_Exception.h"
#include "GUI/gui_AlertPresenter.h"
#include "GUI/gui_MessageBoxStyle.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace
{
using Titles_t = std::vector<std::optional<std::wstring>>;

// Answers each box with a fixed result and keeps what it was shown.
class RecordingPresenter_t : public gui::AlertPresenterIntf_t
{
public:
    int RunAlert(const gui::AlertContent_t& content) override
    {
        shown.push_back(content);
        return result;
    }
    // Also notes the timeout, so timeouts grows only with timed boxes.
    int RunTimed(const gui::AlertContent_t& content, double timeout) override
    {
        shown.push_back(content);
        timeouts.push_back(timeout);
        return result;
    }

    // Looks at the last box shown, so at least one must have been recorded. The copy into a vector
    // lets a test compare all slots at once.
    Titles_t Titles() const
    {
        const auto& titles = shown.back().titles;
        return Titles_t(std::begin(titles), std::end(titles));
    }

    int result = 1;
    std::vector<gui::AlertContent_t> shown;
    std::vector<double> timeouts;
};

// Each test gets a fresh fixture and thus empty records. The presenter is taken out again in the
// destructor, before the member it points to is gone.
class Alert : public ::testing::Test
{
protected:
    Alert() { gui::SetAlertPresenter(&presenter); }
    ~Alert() override { gui::SetAlertPresenter(nullptr); }

    RecordingPresenter_t presenter;
};

// An empty slot, as distinct from a title that is an empty string.
const std::optional<std::wstring> none;
const std::wstring ok = L"OK", cancel = L"Cancel", yes = L"Yes", no = L"No";

struct AskCase_t
{
    std::uint32_t style;
    Titles_t titles;
    // For the alert's results 1, 0 and -1.
    int answers[3];
};

TEST_F(Alert, AskPlacesTheButtonsOfEachSetAndMapsTheResults)
{
    // Answers follow the slots, not a fixed order of buttons: style 3 shows yes, cancel, no, so
    // result 1 answers 6, result 0 answers 2 and result -1 answers 7.
    const AskCase_t cases[] = {
        {0, {none, none, none}, {1, 0, 7}},
        {1, {none, cancel, none}, {1, 2, 7}},
        {3, {yes, cancel, no}, {6, 2, 7}},
        {4, {yes, no, none}, {6, 7, 7}},
        // Icon bits are ignored, and so are the default-button bits.
        {0x24, {yes, no, none}, {6, 7, 7}},
        {0x30, {none, none, none}, {1, 0, 7}},
        {0x40, {none, none, none}, {1, 0, 7}},
        {0x104, {yes, no, none}, {6, 7, 7}},
    };
    const int results[] = {1, 0, -1};
    for (const AskCase_t& c : cases)
        for (int i = 0; i < 3; ++i)
        {
            // Style 0 itself is run with result 1 only; 0x30 and 0x40, which show the same empty
            // slots, are run with all three.
            if (c.style == 0 && i > 0)
                continue;
            presenter.result = results[i];
            EXPECT_EQ(c.answers[i], gui::Ask(L"Question?", c.style)) << c.style << " " << i;
            EXPECT_EQ(c.titles, presenter.Titles()) << c.style;
            EXPECT_EQ(L"Question?", presenter.shown.back().text);
            EXPECT_EQ(L"", presenter.shown.back().detail);
        }
}

TEST_F(Alert, TellAndTheTextAloneAreSetsZeroAndOne)
{
    EXPECT_EQ(1, gui::Tell(L"Done"));
    EXPECT_EQ(Titles_t({none, none, none}), presenter.Titles());
    // Result 0 means the second slot, here cancel, hence the answer 2.
    presenter.result = 0;
    EXPECT_EQ(2, gui::Ask(L"Go on?"));
    EXPECT_EQ(Titles_t({none, cancel, none}), presenter.Titles());
}

TEST_F(Alert, UnsupportedStylesThrowBeforeAnythingIsShown)
{
    // 0x32 shows that icon bits do not make the unsupported set 2 acceptable.
    for (const std::uint32_t style : {2u, 5u, 15u, 0x32u})
    {
        EXPECT_THROW(gui::Ask(L"?", style), glo::OutOfRange_t) << style;
        EXPECT_THROW(gui::MessageBox(nullptr, L"?", L"", style, 0), glo::OutOfRange_t) << style;
    }
    // These sets are supported, but the default-button bits are not accepted with them. Only
    // MessageBox is tried, as Ask ignores those bits.
    for (const std::uint32_t style : {0x301u, 0x303u, 0x304u, 0x201u, 0x204u, 0xF03u})
        EXPECT_THROW(gui::MessageBox(nullptr, L"?", L"", style, 0), glo::OutOfRange_t) << style;
    // A throw after the presenter had been called would have left a record here.
    EXPECT_TRUE(presenter.shown.empty());
}

TEST_F(Alert, AResultOutsideTheListedOnesThrows)
{
    presenter.result = 5;
    EXPECT_THROW(gui::Ask(L"?", 4), glo::OutOfRange_t);
    EXPECT_THROW(gui::Ask(L"?", L"", L"A", L"", L""), glo::OutOfRange_t);
    EXPECT_THROW(gui::MessageBox(nullptr, L"?", L"", 4, 0), glo::OutOfRange_t);
    // An empty slot cannot have been pressed.
    presenter.result = 2;
    EXPECT_THROW(gui::MessageBox(nullptr, L"?", L"", 4, 0), glo::OutOfRange_t);
}

TEST_F(Alert, TheThreeTitleFormAnswersThePosition)
{
    const int results[] = {1, 0, -1};
    for (int i = 0; i < 3; ++i)
    {
        presenter.result = results[i];
        // The percent signs must arrive unchanged, which shows that the detail is not used as a
        // format string.
        EXPECT_EQ(i, gui::Ask(L"Save?", L"100% sure? %@ %d", L"Save", L"Discard", L"Later"));
        EXPECT_EQ(Titles_t({L"Save", L"Discard", L"Later"}), presenter.Titles());
        EXPECT_EQ(L"100% sure? %@ %d", presenter.shown.back().detail);
    }
    presenter.result = 1;
    // Empty titles become empty slots, and the first position is still answered as 0, even when
    // all three are empty.
    EXPECT_EQ(0, gui::Ask(L"Note", L"", L"Fine", L"", L""));
    EXPECT_EQ(Titles_t({L"Fine", none, none}), presenter.Titles());
    EXPECT_EQ(0, gui::Ask(L"Note", L"", L"", L"", L""));
    EXPECT_EQ(Titles_t({none, none, none}), presenter.Titles());
}

struct BoxCase_t
{
    std::uint32_t style;
    Titles_t titles;
    // For the responses 0, 1, 2 and 3 (time-out); 0 where a slot is empty.
    int answers[4];
};

TEST_F(Alert, MessageBoxPlacesTheDefaultButtonFirst)
{
    // The default button moves to the front and the others keep their order: 0x103 turns yes, no,
    // cancel into no, yes, cancel, so response 0 answers 7 and response 1 answers 6. A time-out
    // answers as the first slot does, here 7 again.
    const BoxCase_t cases[] = {
        {0, {none, none, none}, {1, 0, 0, 1}},     {0x300, {none, none, none}, {1, 0, 0, 1}},
        {0x30, {none, none, none}, {1, 0, 0, 1}},  {1, {ok, cancel, none}, {1, 2, 0, 1}},
        {0x101, {cancel, ok, none}, {2, 1, 0, 2}}, {3, {yes, no, cancel}, {6, 7, 2, 6}},
        {0x103, {no, yes, cancel}, {7, 6, 2, 7}},  {0x203, {cancel, yes, no}, {2, 6, 7, 2}},
        {4, {yes, no, none}, {6, 7, 0, 6}},        {0x104, {no, yes, none}, {7, 6, 0, 7}},
        {0x134, {no, yes, none}, {7, 6, 0, 7}},
    };
    for (const BoxCase_t& c : cases)
        for (int response = 0; response < 4; ++response)
        {
            // 0 marks a response that this set has no button for.
            if (c.answers[response] == 0)
                continue;
            presenter.result = response;
            EXPECT_EQ(c.answers[response],
                      gui::MessageBox(nullptr, L"Text", L"Caption", c.style, 2.5))
                << c.style << " " << response;
            EXPECT_EQ(c.titles, presenter.Titles()) << c.style;
            EXPECT_EQ(L"Caption", presenter.shown.back().caption);
            // The timeout is recorded by RunTimed alone, so this also shows that MessageBox takes
            // the timed way.
            EXPECT_EQ(2.5, presenter.timeouts.back());
        }
}
} // namespace
