#pragma once
// The column index of one sonar recording: for every channel its columns in order, each with
// the offset of its data in the recording, its time in milliseconds, its data size and its
// kind. Column numbers are positions in a channel's list, counted from 0.

#include "GLO/glo_Optional.h"
#include "SNR/snr_SonarColumnType.h"

#include <cstdint>
#include <deque>
#include <list>
#include <map>

namespace snr
{
class FileIndexEntry_t
{
public:
    FileIndexEntry_t() = default;
    FileIndexEntry_t(std::uint32_t offset, std::uint32_t time, std::uint32_t size,
                     SonarColumnType_t type);

    // The offset of the encoded column header; 0 for a padding column.
    std::uint32_t Offset() const { return mOffset; }
    std::uint32_t Time() const { return mTime; }
    std::uint32_t Size() const { return mSize; }
    SonarColumnType_t Type() const { return mType; }

private:
    std::uint32_t mOffset = 0;
    std::uint32_t mTime = 0;
    std::uint32_t mSize = 0;
    SonarColumnType_t mType = DataColumn;
};

using ChannelEntries_t = std::deque<FileIndexEntry_t>;
using ChannelIndex_t = std::map<std::uint32_t, ChannelEntries_t>;

// Padding columns one recording may get in all. A time jump of a damaged or foreign
// recording could otherwise ask for billions of them; beyond this the gaps stay short.
inline constexpr std::uint32_t gcMaxPaddingColumns = 1u << 20;

class FileIndex_t
{
public:
    // Building. Append notes the data size of an entry made from a chunk (see
    // CommonDataSize) and adds the entry to the channel's list.
    void Append(std::uint32_t channel, const FileIndexEntry_t& entry);
    // Keeps the largest depth in metres (never below 0.0).
    void NoteDrawnBottomDepth(double metres);
    // Aligns the channels in time: start padding, gap fillers, end padding. Leading and
    // trailing gap markers are removed, and a channel left without entries is dropped.
    void AddFillerColumns();
    void InsertStartPaddingColumns();
    void InsertGapFillerColumns();
    void InsertEndPaddingColumns();

    // Filling from a cache file.
    void Assign(ChannelIndex_t channels, double maxDepth, bool uniformSize,
                const glo::Optional_t<std::uint32_t>& commonSize);

    const ChannelIndex_t& Channels() const { return mChannels; }
    // Set while every entry made from a chunk has the same data size, which is then the
    // common size (unknown while no chunk made an entry).
    bool UniformSize() const { return mUniformSize; }
    const glo::Optional_t<std::uint32_t>& CommonDataSize() const { return mCommonSize; }
    double GetMaxDrawnBottomDepth() const { return mMaxDepth; }

    // Queries. GetOffset and GetDataSize (without a common size) throw glo::OutOfRange_t for
    // a channel not in the index and std::out_of_range for a column beyond its count; Time,
    // IsPaddingColumn and IsDataColumn throw glo::OutOfRange_t for both ("Channel ID does not
    // exist" for the channel).
    bool ContainsChannel(std::uint32_t channel) const;
    std::uint32_t ColumnCount(std::uint32_t channel) const;
    std::uint32_t GetOffset(std::uint32_t channel, std::uint32_t column) const;
    std::uint32_t GetDataSize(std::uint32_t channel, std::uint32_t column) const;
    // Appends the channel ids in ascending order.
    void GetChannels(std::list<std::uint32_t>& channels) const;
    // The channel with the most entries, the lowest id among equals; 0 when empty.
    std::uint32_t LongestChannel() const;
    std::uint32_t Time(std::uint32_t column, std::uint32_t channel) const;
    // The time of the channel's last entry; 0 for a channel not in the index.
    std::uint32_t TotalTime(const std::uint32_t& channel) const;
    bool IsPaddingColumn(std::uint32_t channel, std::uint32_t column) const;
    bool IsDataColumn(std::uint32_t channel, std::uint32_t column) const;

    // The same channels with the same column counts.
    bool SameColumns(const FileIndex_t& other) const;

private:
    const FileIndexEntry_t& Entry(std::uint32_t channel, std::uint32_t column) const;
    // How many of n padding columns may still be inserted.
    std::uint32_t PaddingAllowed(std::uint64_t n);

    ChannelIndex_t mChannels;
    double mMaxDepth = 0.0;
    bool mUniformSize = true;
    glo::Optional_t<std::uint32_t> mCommonSize;
    std::uint32_t mPaddingInserted = 0;
};
} // namespace snr
