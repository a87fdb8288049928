#include "GLO/glo_Blackbox.h"

#include <algorithm>
#include <cstring>

namespace glo
{
namespace
{
constexpr std::size_t gcMaxLength = Blackbox_t::gcCapacity - 1;
} // namespace

Blackbox_t::Blackbox_t()
{
    mBuffer[0] = '\0';
}

void Blackbox_t::AppendCut(const std::string& text)
{
    const std::size_t length = std::strlen(mBuffer.data());
    const std::size_t count = std::min(std::strlen(text.c_str()), gcMaxLength - length);
    std::memcpy(mBuffer.data() + length, text.data(), count);
    mBuffer[length + count] = '\0';
    mBuffer[gcMaxLength] = '\0';
}

void Blackbox_t::CutAtHistoryEnd()
{
    mBuffer[mHistoryEnd] = '\0';
}

void Blackbox_t::Update(const std::string& text)
{
    win::SmartCriticalSection_t lock(mLock);
    mBuffer[0] = '\0';
    AppendCut(text);
    mHistoryEnd = std::strlen(mBuffer.data());
    AppendCut(mSnapshot);
}

void Blackbox_t::Add(const std::string& text)
{
    win::SmartCriticalSection_t lock(mLock);
    CutAtHistoryEnd();
    if (mHistoryEnd == gcMaxLength)
        return;
    AppendCut(text);
    mHistoryEnd = std::strlen(mBuffer.data());
    AppendCut(mSnapshot);
}

void Blackbox_t::Snapshot(const std::string& text)
{
    win::SmartCriticalSection_t lock(mLock);
    CutAtHistoryEnd();
    mSnapshot = text.empty() ? std::string() : "\nSnapshot: " + text;
    AppendCut(mSnapshot);
}

std::string Blackbox_t::CurrentText()
{
    win::SmartCriticalSection_t lock(mLock);
    return mBuffer.data();
}

Blackbox_t& Blackbox()
{
    win::SmartCriticalSection_t lock(SingletonCriticalSection());
    // Never destroyed, so that assertions in late destructors still find it.
    static Blackbox_t* const box = new Blackbox_t;
    return *box;
}
} // namespace glo
