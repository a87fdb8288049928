#pragma once
// One RSD sonar recording: the recording date and channel descriptions of its file header,
// and its column index, read from the cache file of the recording or built by walking its
// chunks (and then cached). Complete when constructed; holds no open file.

#include "GLO/glo_AutoPtr.h"
#include "GLO/glo_Time.h"

#include <cstdint>
#include <list>
#include <string>

namespace snr
{
class FileInfoImpl_t;

class FileInfo_t
{
public:
    // Holds no recording: every query on it halts through glo::Assert.
    FileInfo_t();
    // Opens the recording and reads or builds its index. Throws the file errors of opening
    // (fil::FileError_t), of the cache folder and file (win::FileError_t), and
    // snr::BadRsdFile_t for a damaged recording; no cache file is written then.
    explicit FileInfo_t(const std::wstring& path);
    // As above, reading the recording from the descriptor open for reading, which stays the
    // caller's; the path names the recording (FilePath) and its cache file.
    FileInfo_t(int file, const std::wstring& path);
    ~FileInfo_t();
    FileInfo_t(const FileInfo_t&) = delete;
    FileInfo_t& operator=(const FileInfo_t&) = delete;

    // Nothing when the recording of that exact path is held; otherwise opens it and, when
    // that succeeds, holds it instead.
    void Reset(const std::wstring& path);

    const std::wstring& FilePath() const;
    bool ContainsChannel(std::uint32_t channel) const;
    // 0 for a channel not in the index.
    std::uint32_t ColumnCount(std::uint32_t channel) const;
    // glo::OutOfRange_t for a channel not in the index, std::out_of_range for a column
    // beyond its count (GetDataSize: only without a common size).
    std::uint32_t GetOffset(std::uint32_t channel, std::uint32_t column) const;
    std::uint32_t GetDataSize(std::uint32_t channel, std::uint32_t column) const;
    // Appends the channel ids in ascending order.
    void GetChannels(std::list<std::uint32_t>& channels) const;
    // The channel with the most columns, the lowest id among equals; 0 when none.
    std::uint32_t LongestChannel() const;
    // The channel's gain-table entry for the gain byte; 0 when there is none.
    std::int32_t GainAmp(std::uint32_t channel, std::uint8_t gain) const;
    // The largest drawn bottom depth of the data columns in metres.
    double GetMaxDepth() const;
    // Column first, channel second. glo::OutOfRange_t ("Channel ID does not exist" for the
    // channel) for both.
    std::uint32_t Time(std::uint32_t column, std::uint32_t channel) const;
    // The time of the channel's last column; 0 for a channel not in the index.
    std::uint32_t TotalTime(const std::uint32_t& channel) const;
    glo::Time_t RecordingDate() const;
    // The same recording date and the same channels with the same column counts.
    bool Equals(const FileInfo_t& other) const;
    // glo::OutOfRange_t as Time.
    bool IsPaddingColumn(std::uint32_t channel, std::uint32_t column) const;
    bool IsDataColumn(std::uint32_t channel, std::uint32_t column) const;
    // The channel's start frequency; 0 for a channel without description.
    std::uint32_t ChannelFrequency(std::uint32_t channel) const;

private:
    glo::AutoPtr<FileInfoImpl_t> mImpl;
};

bool operator==(const FileInfo_t& a, const FileInfo_t& b);
} // namespace snr
