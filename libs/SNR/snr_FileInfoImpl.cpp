/*
 * Loads one recording while the object is constructed: both constructors open a file and hand it
 * to Initialize, which decodes the header, takes the index from the cache file if that is
 * accepted, and otherwise walks the chunks and writes the cache. The order matters, since the
 * cache name needs the date from the header and the cache check needs mFileSize. The header stays
 * in mHeader, where the gain and frequency queries look up their channel later.
 */
#include "SNR/snr_FileInfoImpl.h"

#include "FIL/fil_Exception.h"
#include "FIL/fil_File.h"
#include "SNR/snr_BadRsdFile.h"
#include "SNR/snr_IndexFile.h"
#include "WIN/win_DiskSpace.h"
#include "WIN/win_FileOperations.h"

#include <fcntl.h>

#include <algorithm>

namespace snr
{
namespace
{
// Bytes of a chunk's data that hold its column header.
constexpr std::uint32_t scColumnHeaderBytes = 96;

// Decides which chunks get a column: a chunk in a state other than 2 or 3 is walked over without
// an index entry.
SonarColumnType_t StateTypeToSonarColumnType(std::uint32_t state)
{
    switch (state)
    {
    case 2:
        return DataColumn;
    case 3:
        return GapColumn;
    default:
        return IgnoredColumn;
    }
}
} // namespace

FileInfoImpl_t::FileInfoImpl_t(const std::wstring& path) : mFilePath(path)
{
    fil::File_t file(mFilePath, fil::FileIntf_t::OpenFor_t(0), fil::FileIntf_t::ShareMode_t(2));
    Initialize(file);
}

FileInfoImpl_t::FileInfoImpl_t(int file, const std::wstring& path) : mFilePath(path)
{
    // A descriptor of its own: the file closes it.
    const int own = ::fcntl(file, F_DUPFD_CLOEXEC, 0);
    // The duplicate shares its file position with the caller's descriptor, so a read that moves
    // the position moves it for both.
    if (own < 0)
        throw fil::FileError_t(__FILE__, __LINE__, path);
    fil::File_t opened;
    opened.Open(own, path, fil::FileIntf_t::eRead);
    Initialize(opened);
}

FileInfoImpl_t::FileHeader_t::~FileHeader_t()
{
    // Runs also after a failed header read; record starts zeroed, so its fields are never
    // indeterminate here.
    rsd_file_header_deinit(&record);
}

void FileInfoImpl_t::Initialize(fil::File_t& file)
{
    mFileSize = file.Size();
    rsd_file_type handle{};
    handle.file = &file;
    if (!rsd_data_file_header_read(&handle, &mHeader.record))
        throw BadRsdFile_t(__FILE__, __LINE__, L"The file header cannot be read.");
    const std::uint32_t date = mHeader.record.file_information.date_time_of_recording;
    // The 32-bit value is taken as signed here, so 0xFFFFFFFF becomes -1, while the cache file
    // name uses it unsigned.
    mRecordingDate = glo::Time_t(static_cast<long>(static_cast<std::int32_t>(date)));
    win::EnsureValidPath(SonarIndexPath());
    mIndexFilePath = IndexFilePath(mFilePath, date);
    if (!ReadIndexFile())
        BuildIndexFile(&handle);
}

bool FileInfoImpl_t::ReadIndexFile()
{
    return snr::ReadIndexFile(mIndexFilePath, mFileSize, mIndex);
}

std::vector<const rsd_channel_information_type*> FileInfoImpl_t::ChannelDescriptions() const
{
    // A count beyond the array's own is not walked: the missing indexes are skipped anyway.
    std::uint32_t count = 0;
    UTL_varray_get_count(&mHeader.record.channel_information_array, &count);
    count = std::min(count, mHeader.record.channel_count);
    std::vector<const rsd_channel_information_type*> descriptions;
    for (std::uint32_t i = 0; i < count; ++i)
    {
        void* element = nullptr;
        if (UTL_varray_get_by_index(&mHeader.record.channel_information_array, i, &element) != 0)
            descriptions.push_back(static_cast<const rsd_channel_information_type*>(element));
    }
    return descriptions;
}

std::vector<rsd_channel_type> FileInfoImpl_t::GetChannelInfo() const
{
    std::vector<rsd_channel_type> channels;
    for (const rsd_channel_information_type* info : ChannelDescriptions())
        channels.push_back(
            {info->data_info, 0, info->first_chunk_offset, info->first_chunk_offset});
    return channels;
}

void FileInfoImpl_t::BuildIndexFile(rsd_file_type* file)
{
    std::vector<rsd_channel_type> channels = GetChannelInfo();
    // One cursor serves all channels: with first chunks at 9000 and 5000 the walk starts at 5000
    // and takes the channel from each chunk header it meets. Without channels there is no walk,
    // and an index without columns is cached.
    const auto start = std::min_element(channels.begin(), channels.end(),
                                        [](const rsd_channel_type& a, const rsd_channel_type& b)
                                        { return a.first_chunk_offset < b.first_chunk_offset; });
    const std::uint64_t fileSize = mFileSize;
    FileIndex_t index;
    if (start != channels.end())
    {
        rsd_channel_type& cursor = *start;
        for (;;)
        {
            const std::int64_t chunk = cursor.current_chunk_offset;
            rsd_chunk_header_type header{};
            if (!get_chunk_header(file, chunk, &header))
            {
                // A header that cannot be read at or past the end of the file ends the walk
                // normally; inside the file it means damage. The exception then skips both the
                // assignment to mIndex and the cache write.
                if (chunk >= 0 && static_cast<std::uint64_t>(chunk) >= fileSize)
                    break;
                throw BadRsdFile_t(__FILE__, __LINE__, L"A chunk header cannot be read.");
            }
            std::uint32_t headerSize = 0;
            rsd_chunk_header_serialized_size(&header, &headerSize);
            // With chunk 5000, a header of 80 bytes and 400 bytes of data, the entry gets offset
            // 5080, and the next chunk starts one footer after 5480. The sum is 64-bit because
            // chunk is, so it does not wrap at 4 GB.
            const std::int64_t next =
                chunk + headerSize + header.data_size + std::int64_t{gcRsdFooterSize};
            const SonarColumnType_t kind = StateTypeToSonarColumnType(header.state_data_info.state);
            if (kind == DataColumn)
            {
                // Just the depth is needed, so the read is limited to the column header; a stored
                // 12500 is noted as 12.5 metres.
                DPS_rsd_sonar_data_type data{};
                if (rsd_data_file_current_chunk_get(file, &cursor, &data, scColumnHeaderBytes,
                                                    &header))
                    index.NoteDrawnBottomDepth(data.drawn_bottom_depth / 1000.0);
            }
            // A column header that does not decode costs that column only: the chunk
            // header was valid, so the walk steps on.
            cursor.current_chunk_offset = next;
            // Tested after the cursor has moved, because continuing earlier would read the same
            // chunk for ever.
            if (kind == IgnoredColumn)
                continue;
            index.Append(header.state_data_info.data_info.channel_id,
                         FileIndexEntry_t(static_cast<std::uint32_t>(chunk + headerSize),
                                          header.recording_time_ms, header.data_size, kind));
        }
    }
    // Filling needs the complete lists of the channels, so it follows the walk; the cached index
    // already contains the fillers.
    index.AddFillerColumns();
    mIndex = std::move(index);
    WriteIndexFile();
}

void FileInfoImpl_t::WriteIndexFile() const
{
    snr::WriteIndexFile(mIndexFilePath, mIndex);
}

std::vector<const rsd_channel_information_type*>
FileInfoImpl_t::Descriptions(std::uint32_t channel) const
{
    std::vector<const rsd_channel_information_type*> found;
    for (const rsd_channel_information_type* info : ChannelDescriptions())
        if (info->data_info.channel_id == channel)
            found.push_back(info);
    return found;
}

std::int32_t FileInfoImpl_t::GainAmp(std::uint32_t channel, std::uint8_t gain) const
{
    // Several descriptions may carry the same channel id; the first whose gain table has an entry
    // at index gain decides, and a table without one is passed over.
    for (const rsd_channel_information_type* info : Descriptions(channel))
    {
        void* element = nullptr;
        if (UTL_varray_get_by_index(&info->prop_chan_info.dps_channel_information.gain_table, gain,
                                    &element) != 0)
            return *static_cast<const std::int32_t*>(element);
    }
    return 0;
}

std::uint32_t FileInfoImpl_t::ChannelFrequency(std::uint32_t channel) const
{
    const auto found = Descriptions(channel);
    return found.empty()
               ? 0
               : found.front()->prop_chan_info.dps_channel_information.transducer_freq.start_freq;
}

bool FileInfoImpl_t::Equals(const FileInfoImpl_t& other) const
{
    // Compares the date as stored in the header; the paths play no part.
    return mHeader.record.file_information.date_time_of_recording ==
               other.mHeader.record.file_information.date_time_of_recording &&
           mIndex.SameColumns(other.mIndex);
}
} // namespace snr
