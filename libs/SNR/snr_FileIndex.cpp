#include "SNR/snr_FileIndex.h"

#include "GLO/glo_Exception.h"

#include <algorithm>
#include <iterator>
#include <vector>

// Times, sums and averages are 32-bit integers as the recordings store them; sums wrap
// instead of overflowing.

namespace snr
{
namespace
{
const wchar_t* const scNoChannel = L"Channel ID does not exist";

FileIndexEntry_t Padding(std::uint32_t time)
{
    return FileIndexEntry_t(0, time, 0, PaddingColumn);
}
} // namespace

FileIndexEntry_t::FileIndexEntry_t(std::uint32_t offset, std::uint32_t time, std::uint32_t size,
                                   SonarColumnType_t type)
    : mOffset(offset), mTime(time), mSize(size), mType(type)
{
}

void FileIndex_t::Append(std::uint32_t channel, const FileIndexEntry_t& entry)
{
    if (mUniformSize)
    {
        if (!mCommonSize.IsKnown())
            mCommonSize.Value(entry.Size());
        else if (mCommonSize.Value() != entry.Size())
        {
            mUniformSize = false;
            mCommonSize.MakeUnknown();
        }
    }
    mChannels[channel].push_back(entry);
}

void FileIndex_t::NoteDrawnBottomDepth(double metres)
{
    mMaxDepth = std::max(mMaxDepth, metres);
}

void FileIndex_t::Assign(ChannelIndex_t channels, double maxDepth, bool uniformSize,
                         const glo::Optional_t<std::uint32_t>& commonSize)
{
    mChannels = std::move(channels);
    mMaxDepth = maxDepth;
    mUniformSize = uniformSize;
    mCommonSize = commonSize;
}

std::uint32_t FileIndex_t::PaddingAllowed(std::uint64_t n)
{
    const std::uint32_t allowed = static_cast<std::uint32_t>(
        std::min<std::uint64_t>(n, gcMaxPaddingColumns - mPaddingInserted));
    mPaddingInserted += allowed;
    return allowed;
}

void FileIndex_t::AddFillerColumns()
{
    InsertStartPaddingColumns();
    InsertGapFillerColumns();
    InsertEndPaddingColumns();
}

void FileIndex_t::InsertStartPaddingColumns()
{
    for (auto channel = mChannels.begin(); channel != mChannels.end();)
    {
        ChannelEntries_t& entries = channel->second;
        while (!entries.empty() && entries.front().Type() == GapColumn)
            entries.pop_front();
        if (entries.empty())
        {
            channel = mChannels.erase(channel);
            continue;
        }
        std::uint32_t sum = 0;
        std::uint32_t count = 0;
        std::uint32_t previous = entries.front().Time();
        for (const FileIndexEntry_t& entry : entries)
        {
            if (entry.Type() == GapColumn)
                break;
            sum += entry.Time() - previous;
            previous = entry.Time();
            ++count;
        }
        const std::uint32_t average = count == 0 ? 0 : sum / count;
        const std::uint32_t first = entries.front().Time();
        if (first > 2 * average)
        {
            const std::uint32_t n = PaddingAllowed(average == 0 ? 0 : first / average);
            std::vector<FileIndexEntry_t> padding;
            padding.reserve(n);
            for (std::uint32_t k = 0; k < n; ++k)
                padding.push_back(Padding((k + 2) * average));
            entries.insert(entries.begin(), padding.begin(), padding.end());
        }
        ++channel;
    }
}

void FileIndex_t::InsertGapFillerColumns()
{
    // The running sum and count carry over from one channel to the next; only a replaced
    // marker resets them. Each channel is copied once into a new list, markers replaced by
    // their padding, so that the work grows with the columns, not with columns x markers.
    std::uint32_t sum = 0;
    std::int32_t count = 0;
    for (auto& [id, entries] : mChannels)
    {
        ChannelEntries_t filled;
        std::size_t previous = 0;
        for (std::size_t current = 0; current < entries.size(); previous = current++)
        {
            sum += entries[current].Time() - entries[previous].Time();
            ++count;
            if (entries[current].Type() != GapColumn || current + 1 >= entries.size())
            {
                filled.push_back(entries[current]);
                continue;
            }
            const std::int64_t average = static_cast<std::int32_t>(sum) / count;
            const std::uint32_t before =
                current == 0 ? entries[current].Time() : entries[current - 1].Time();
            const std::int64_t span =
                static_cast<std::int32_t>(entries[current + 1].Time() - before);
            const std::int64_t n = average == 0 ? 0 : span / average;
            const std::uint32_t inserted =
                n > 0 ? PaddingAllowed(static_cast<std::uint64_t>(n)) : 0;
            for (std::uint32_t k = 1; k <= inserted; ++k)
                filled.push_back(Padding(before + k * static_cast<std::uint32_t>(average)));
            // The entry behind the marker is taken as it stands and only then summed from.
            filled.push_back(entries[++current]);
            sum = 0;
            count = 0;
        }
        entries.swap(filled);
    }
}

void FileIndex_t::InsertEndPaddingColumns()
{
    for (auto channel = mChannels.begin(); channel != mChannels.end();)
    {
        ChannelEntries_t& entries = channel->second;
        while (!entries.empty() && entries.back().Type() == GapColumn)
            entries.pop_back();
        channel = entries.empty() ? mChannels.erase(channel) : std::next(channel);
    }
    std::uint32_t end = 0;
    for (const auto& [id, entries] : mChannels)
        end = std::max(end, entries.back().Time());
    for (auto& [id, entries] : mChannels)
    {
        std::uint32_t sum = 0;
        std::uint32_t previous = entries.front().Time();
        for (const FileIndexEntry_t& entry : entries)
        {
            sum += entry.Time() - previous;
            previous = entry.Time();
        }
        const std::uint32_t average = static_cast<std::uint32_t>(
            static_cast<std::int32_t>(sum) / static_cast<std::int32_t>(entries.size()));
        const std::uint32_t last = entries.back().Time();
        const std::uint32_t n = PaddingAllowed(average == 0 ? 0 : (end - last) / average);
        for (std::uint32_t k = 0; k < n; ++k)
            entries.push_back(Padding(last + k * average));
    }
}

bool FileIndex_t::ContainsChannel(std::uint32_t channel) const
{
    return mChannels.count(channel) != 0;
}

std::uint32_t FileIndex_t::ColumnCount(std::uint32_t channel) const
{
    const auto found = mChannels.find(channel);
    return found == mChannels.end() ? 0 : static_cast<std::uint32_t>(found->second.size());
}

std::uint32_t FileIndex_t::GetOffset(std::uint32_t channel, std::uint32_t column) const
{
    const auto found = mChannels.find(channel);
    if (found == mChannels.end())
        throw glo::OutOfRange_t(__FILE__, __LINE__, std::wstring());
    return found->second.at(column).Offset();
}

std::uint32_t FileIndex_t::GetDataSize(std::uint32_t channel, std::uint32_t column) const
{
    if (mCommonSize.IsKnown())
        return mCommonSize.Value();
    const auto found = mChannels.find(channel);
    if (found == mChannels.end())
        throw glo::OutOfRange_t(__FILE__, __LINE__, std::wstring());
    return found->second.at(column).Size();
}

void FileIndex_t::GetChannels(std::list<std::uint32_t>& channels) const
{
    for (const auto& [id, entries] : mChannels)
        channels.push_back(id);
}

std::uint32_t FileIndex_t::LongestChannel() const
{
    std::uint32_t longest = 0;
    std::size_t most = 0;
    for (const auto& [id, entries] : mChannels)
    {
        if (entries.size() > most)
        {
            longest = id;
            most = entries.size();
        }
    }
    return longest;
}

const FileIndexEntry_t& FileIndex_t::Entry(std::uint32_t channel, std::uint32_t column) const
{
    const auto found = mChannels.find(channel);
    if (found == mChannels.end())
        throw glo::OutOfRange_t(__FILE__, __LINE__, scNoChannel);
    if (column >= found->second.size())
        throw glo::OutOfRange_t(__FILE__, __LINE__, std::wstring());
    return found->second[column];
}

std::uint32_t FileIndex_t::Time(std::uint32_t column, std::uint32_t channel) const
{
    return Entry(channel, column).Time();
}

std::uint32_t FileIndex_t::TotalTime(const std::uint32_t& channel) const
{
    const std::uint32_t count = ColumnCount(channel);
    return count == 0 ? 0 : Time(count - 1, channel);
}

bool FileIndex_t::IsPaddingColumn(std::uint32_t channel, std::uint32_t column) const
{
    return Entry(channel, column).Type() == PaddingColumn;
}

bool FileIndex_t::IsDataColumn(std::uint32_t channel, std::uint32_t column) const
{
    return Entry(channel, column).Type() == DataColumn;
}

bool FileIndex_t::SameColumns(const FileIndex_t& other) const
{
    if (mChannels.size() != other.mChannels.size())
        return false;
    return std::all_of(mChannels.begin(), mChannels.end(),
                       [&other](const auto& channel)
                       {
                           return other.ContainsChannel(channel.first) &&
                                  other.ColumnCount(channel.first) == channel.second.size();
                       });
}
} // namespace snr
