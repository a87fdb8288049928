/*
 * Turns channel and column numbers into decoded columns: the recording's index gives the kind and
 * offset, the one shared stream is moved there, and the column is decoded and completed with gain
 * and time. The position lookup runs through the same path, one header per channel, until a
 * position turns up.
 */
#include "SNR/snr_SonarRecordingReader.h"

#include "FIL/fil_Exception.h"
#include "GLO/glo_Exception.h"
#include "SNR/snr_BadRsdFile.h"
#include "SNR/snr_Column.h"
#include "SNR/snr_FileInfo.h"

#include <list>

namespace snr
{
SonarRecordingReader_t::SonarRecordingReader_t(const FileInfo_t& info)
    : mFileInfo(info), mStream(info.FilePath(), fil::FileIntf_t::ShareMode_t{})
{
}

SonarRecordingReader_t::SonarRecordingReader_t(const FileInfo_t& info, int file) : mFileInfo(info)
{
    mStream.open(file, info.FilePath());
}

void SonarRecordingReader_t::ReadColumnHeaders(unsigned long first, unsigned long count,
                                               unsigned int channel, ColumnList_t& columns)
{
    ReadColumns(first, count, channel, columns, true);
}

void SonarRecordingReader_t::ReadColumnsByIndex(unsigned long first, unsigned long count,
                                                unsigned int channel, ColumnList_t& columns)
{
    ReadColumns(first, count, channel, columns, false);
}

void SonarRecordingReader_t::ReadColumns(unsigned long first, unsigned long count,
                                         unsigned int channel, ColumnList_t& columns,
                                         bool headersOnly)
{
    const std::uint32_t n = mFileInfo.ColumnCount(channel);
    if (first >= n || mStream.fail())
        return;
    // Comparing i - first with the count, instead of i with first + count, cannot wrap round: with
    // 5 columns, first 3 and the largest possible count, columns 3 and 4 are read.
    for (unsigned long i = first; i < n && i - first < count; ++i)
    {
        const auto column = static_cast<std::uint32_t>(i);
        glo::SmartPtr_t<Column_t> read(new Column_t);
        if (mFileInfo.IsPaddingColumn(channel, column))
            read->Type(PaddingColumn);
        else if (mFileInfo.IsDataColumn(channel, column))
        {
            // Each column needs its own seek, because a header read leaves the stream in front of
            // the samples, not at the next column.
            mStream.seekg(mFileInfo.GetOffset(channel, column));
            if (headersOnly)
                read->ReadHeader(mStream);
            else
                read->Read(mStream);
            // The gain offset comes from the header, so this must follow the read.
            read->GainAmp(mFileInfo.GainAmp(channel, read->GainOffset()));
            read->Time(mFileInfo.Time(column, channel));
        }
        else
            continue;
        columns.push_back(read);
    }
}

glo::Optional_t<geo::Position_t> SonarRecordingReader_t::Position(unsigned int column)
{
    if (mStream.bad())
        return {};
    std::list<std::uint32_t> channels;
    mFileInfo.GetChannels(channels);
    try
    {
        // The try block surrounds the whole loop, so a damaged column in one channel ends the
        // search without trying the remaining ones.
        for (const std::uint32_t channel : channels)
        {
            if (column > mFileInfo.ColumnCount(channel))
                continue;
            ColumnList_t work;
            ReadColumnHeaders(column, 1, channel, work);
            if (work.empty())
                continue;
            // A latitude beyond the poles throws like a damaged header.
            const glo::Optional_t<geo::Position_t> position = work.front()->Position();
            // Padding has no position; the next channel may hold a ping under the same number.
            if (position.IsKnown())
                return position;
        }
    }
    catch (const fil::FileError_t&)
    {
    }
    catch (const BadRsdFile_t&)
    {
    }
    catch (const glo::OutOfRange_t&)
    {
    }
    return {};
}
} // namespace snr
