#pragma once
// The work of snr::FileInfo_t: the file header and the column index of one recording.

#include "GLO/glo_Time.h"
#include "SNR/impl/RSD/rsd_data_file.h"
#include "SNR/snr_FileIndex.h"

#include <cstdint>
#include <list>
#include <string>
#include <vector>

namespace fil
{
class File_t;
}

namespace snr
{
class FileInfoImpl_t
{
public:
    using FileIndexEntry_t = snr::FileIndexEntry_t;

    // Reads the header and reads or builds the index (see snr::FileInfo_t).
    explicit FileInfoImpl_t(const std::wstring& path);
    // From the open descriptor, which stays the caller's.
    FileInfoImpl_t(int file, const std::wstring& path);
    FileInfoImpl_t(const FileInfoImpl_t&) = delete;
    FileInfoImpl_t& operator=(const FileInfoImpl_t&) = delete;

    const std::wstring& FilePath() const { return mFilePath; }
    bool ContainsChannel(std::uint32_t channel) const { return mIndex.ContainsChannel(channel); }
    std::uint32_t ColumnCount(std::uint32_t channel) const { return mIndex.ColumnCount(channel); }
    std::uint32_t GetOffset(std::uint32_t channel, std::uint32_t column) const
    {
        return mIndex.GetOffset(channel, column);
    }
    std::uint32_t GetDataSize(std::uint32_t channel, std::uint32_t column) const
    {
        return mIndex.GetDataSize(channel, column);
    }
    void GetChannels(std::list<std::uint32_t>& channels) const { mIndex.GetChannels(channels); }
    std::uint32_t LongestChannel() const { return mIndex.LongestChannel(); }
    std::int32_t GainAmp(std::uint32_t channel, std::uint8_t gain) const;
    double GetMaxDrawnBottomDepth() const { return mIndex.GetMaxDrawnBottomDepth(); }
    std::uint32_t Time(std::uint32_t column, std::uint32_t channel) const
    {
        return mIndex.Time(column, channel);
    }
    std::uint32_t TotalTime(const std::uint32_t& channel) const
    {
        return mIndex.TotalTime(channel);
    }
    const glo::Time_t& RecordingDate() const { return mRecordingDate; }
    bool Equals(const FileInfoImpl_t& other) const;
    bool IsPaddingColumn(std::uint32_t channel, std::uint32_t column) const
    {
        return mIndex.IsPaddingColumn(channel, column);
    }
    bool IsDataColumn(std::uint32_t channel, std::uint32_t column) const
    {
        return mIndex.IsDataColumn(channel, column);
    }
    std::uint32_t ChannelFrequency(std::uint32_t channel) const;

private:
    // Reads the header and reads or builds the index from the open recording.
    void Initialize(fil::File_t& file);
    bool ReadIndexFile();
    void BuildIndexFile(rsd_file_type* file);
    std::vector<rsd_channel_type> GetChannelInfo() const;
    void WriteIndexFile() const;
    // The descriptions of the channel in the header, in header order.
    std::vector<const rsd_channel_information_type*> Descriptions(std::uint32_t channel) const;

    // The decoded file header, its arrays released with it (also when the constructor
    // throws).
    struct FileHeader_t
    {
        FileHeader_t() = default;
        ~FileHeader_t();
        FileHeader_t(const FileHeader_t&) = delete;
        FileHeader_t& operator=(const FileHeader_t&) = delete;
        rsd_file_header_type record{};
    };

    // The header's channel descriptions that its array holds.
    std::vector<const rsd_channel_information_type*> ChannelDescriptions() const;

    std::wstring mFilePath;
    std::uint64_t mFileSize = 0;
    FileHeader_t mHeader;
    FileIndex_t mIndex;
    std::wstring mIndexFilePath;
    glo::Time_t mRecordingDate{0L};
};
} // namespace snr
