#pragma once
// The crash black box: a text of at most 9,999 characters that the program keeps up to date
// while it runs and that a failed assertion writes out before the program halts.

#include "GLO/glo_NonCopyable.h"
#include "WIN/win_CriticalSection.h"

#include <array>
#include <cstddef>
#include <string>

namespace glo
{
// The text is the history followed by the snapshot note; whatever does not fit is cut.
// Every operation may be called from any thread.
class Blackbox_t : private NonCopyable_t
{
public:
    static constexpr std::size_t gcCapacity = 10000;

    Blackbox_t();

    // Replaces the history.
    void Update(const std::string& text);
    // Appends to the history; dropped when the history already fills the box.
    void Add(const std::string& text);
    // Replaces the snapshot note ("\nSnapshot: " and the text); an empty text removes it.
    void Snapshot(const std::string& text);
    std::string CurrentText();
    // The text read without the lock, for a crash-signal handler, which must not lock: it may
    // be torn while another thread writes. Read at most gcCapacity - 1 characters of it.
    const char* UnlockedText() const noexcept { return mBuffer.data(); }

private:
    void AppendCut(const std::string& text);
    void CutAtHistoryEnd();

    std::array<char, gcCapacity> mBuffer;
    win::CriticalSection_t mLock;
    std::string mSnapshot;
    std::size_t mHistoryEnd = 0;
};

// The process-wide black box, made on first use and kept until the process ends.
Blackbox_t& Blackbox();
} // namespace glo
