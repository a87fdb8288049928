/*
 * Forwards the calls on a recording to the FileInfoImpl_t that mImpl owns, which reads the header
 * and the index while it is constructed. The default constructor leaves mImpl empty, so Reset has
 * to supply a recording before anything is queried.
 */
#include "SNR/snr_FileInfo.h"

#include "SNR/snr_FileInfoImpl.h"

namespace snr
{
FileInfo_t::FileInfo_t() = default;

FileInfo_t::FileInfo_t(const std::wstring& path) : mImpl(new FileInfoImpl_t(path)) {}

FileInfo_t::FileInfo_t(int file, const std::wstring& path) : mImpl(new FileInfoImpl_t(file, path))
{
}

// Defined here, where FileInfoImpl_t is a complete type, because the pointer has to delete it.
FileInfo_t::~FileInfo_t() = default;

void FileInfo_t::Reset(const std::wstring& path)
{
    // The text of the path is compared, so another spelling of the same file is opened again,
    // while a recording that changed under the same path is not reread.
    if (mImpl.get() != nullptr && mImpl->FilePath() == path)
        return;
    // The new object is complete before reset is called, so an exception while opening leaves the
    // old recording in place.
    mImpl.reset(new FileInfoImpl_t(path));
}

const std::wstring& FileInfo_t::FilePath() const
{
    return mImpl->FilePath();
}

bool FileInfo_t::ContainsChannel(std::uint32_t channel) const
{
    return mImpl->ContainsChannel(channel);
}

std::uint32_t FileInfo_t::ColumnCount(std::uint32_t channel) const
{
    return mImpl->ColumnCount(channel);
}

std::uint32_t FileInfo_t::GetOffset(std::uint32_t channel, std::uint32_t column) const
{
    return mImpl->GetOffset(channel, column);
}

std::uint32_t FileInfo_t::GetDataSize(std::uint32_t channel, std::uint32_t column) const
{
    return mImpl->GetDataSize(channel, column);
}

void FileInfo_t::GetChannels(std::list<std::uint32_t>& channels) const
{
    mImpl->GetChannels(channels);
}

std::uint32_t FileInfo_t::LongestChannel() const
{
    return mImpl->LongestChannel();
}

std::int32_t FileInfo_t::GainAmp(std::uint32_t channel, std::uint8_t gain) const
{
    return mImpl->GainAmp(channel, gain);
}

double FileInfo_t::GetMaxDepth() const
{
    return mImpl->GetMaxDrawnBottomDepth();
}

std::uint32_t FileInfo_t::Time(std::uint32_t column, std::uint32_t channel) const
{
    return mImpl->Time(column, channel);
}

std::uint32_t FileInfo_t::TotalTime(const std::uint32_t& channel) const
{
    return mImpl->TotalTime(channel);
}

glo::Time_t FileInfo_t::RecordingDate() const
{
    return mImpl->RecordingDate();
}

bool FileInfo_t::Equals(const FileInfo_t& other) const
{
    // Dereferences both pointers, so each side has to hold a recording.
    return mImpl->Equals(*other.mImpl);
}

bool FileInfo_t::IsPaddingColumn(std::uint32_t channel, std::uint32_t column) const
{
    return mImpl->IsPaddingColumn(channel, column);
}

bool FileInfo_t::IsDataColumn(std::uint32_t channel, std::uint32_t column) const
{
    return mImpl->IsDataColumn(channel, column);
}

std::uint32_t FileInfo_t::ChannelFrequency(std::uint32_t channel) const
{
    return mImpl->ChannelFrequency(channel);
}

bool operator==(const FileInfo_t& a, const FileInfo_t& b)
{
    return a.Equals(b);
}
} // namespace snr
