#include "POI/poi_OpfBuild.h"

#include "BIN/bin_ofstream.h"
#include "FIL/fil_File.h"
#include "POI/poi_Category.h"
#include "POI/poi_CategoryDatabase.h"
#include "POI/poi_CsvReader.h"
#include "POI/poi_Exception.h"
#include "POI/poi_GpxSource.h"
#include "POI/poi_OpfFormat.h"
#include "POI/poi_SourceFiles.h"

#include <filesystem>
#include <system_error>

namespace poi
{
namespace
{
const std::size_t gcChunkBytes = 64 * 1024;

std::uint64_t SizeOf(const std::wstring& path)
{
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    return error ? 0 : size;
}

std::wstring FileName(const std::wstring& path)
{
    return std::filesystem::path(path).filename().wstring();
}

// Reads the whole source through the CSV reader, chunk by chunk, adding each chunk's bytes
// to done (in bytes) and reporting done in KiB.
void ReadCsvSource(const std::wstring& path, PointListIntf_t& points, std::uint64_t& done,
                   thr::Progress_t& progress, const thr::CancelRequested_t& cancel)
{
    fil::File_t file;
    try
    {
        file.Open(path, fil::File_t::eRead, fil::File_t::eShareRead);
    }
    catch (const glo::Exception_t&)
    {
        throw SourceError_t(__FILE__, __LINE__, path, 0, L"the file cannot be read");
    }
    CsvReader_t reader(path, points);
    std::vector<char> chunk(gcChunkBytes);
    for (;;)
    {
        if (cancel())
            throw glo::Terminate_t(__FILE__, __LINE__);
        std::uint64_t read = 0;
        try
        {
            read = file.Read(chunk.data(), chunk.size());
        }
        catch (const glo::Exception_t&)
        {
            throw SourceError_t(__FILE__, __LINE__, path, 0, L"the file cannot be read");
        }
        if (read == 0)
            break;
        reader.Feed(chunk.data(), read);
        done += read;
        progress.Completed(static_cast<std::uint32_t>(done / 1024));
    }
    reader.Finish();
}

Category_t ReadSource(const FileInfo_t& info, std::uint64_t& done, thr::Progress_t& progress,
                      const thr::CancelRequested_t& cancel, BuildResult_t& result)
{
    Category_t category;
    category.mName = CategoryName(info.mPath);
    category.mAlert = AlertOf(info);
    auto database = std::make_unique<CategoryDatabase_t>(category.mName);
    if (IsGpxFile(info.mPath))
    {
        ReadGpxSource(info.mPath, *database);
        done += SizeOf(info.mPath);
        progress.Completed(static_cast<std::uint32_t>(done / 1024));
    }
    else
        ReadCsvSource(info.mPath, *database, done, progress, cancel);
    database->Complete();
    category.mPoints = std::move(database);
    category.mSymbol = ReadSymbol(info.mPath);
    category.mSound = ReadSound(info.mPath);
    if (category.mSound.IsKnown() && !IsPlayableWav(category.mSound.Value()))
        result.mSoundsThatMayNotPlay.push_back(PathWithoutExtension(info.mPath) + L".wav");
    result.mPoints += category.mPoints->Count();
    return category;
}
} // namespace

BuildResult_t BuildOpfFile(const std::vector<FileInfo_t>& files, const std::wstring& path,
                           thr::PhasedProgress_t<BuildPhase_t>& progress,
                           const thr::CancelRequested_t& cancel, const BuildMessage_t& message)
{
    if (files.empty())
        throw Exception_t(__FILE__, __LINE__, L"No CSV or GPX files were found.");
    std::uint64_t total = 0;
    for (const FileInfo_t& info : files)
        total += SizeOf(info.mPath);
    progress.Phase(BuildPhase_t::eReading, static_cast<std::uint32_t>(total / 1024));
    BuildResult_t result;
    std::vector<Category_t> categories;
    std::uint64_t done = 0;
    for (const FileInfo_t& info : files)
    {
        message(L"Reading " + FileName(info.mPath));
        categories.push_back(ReadSource(info, done, progress, cancel, result));
    }
    message(L"Writing the POI file");
    progress.Phase(BuildPhase_t::eWriting, result.mPoints);
    bin::ofstream out(path, fil::FileIntf_t::eShareNone);
    WriteOpfFile(out, categories, progress, cancel);
    const bool written = !out.fail();
    out.close();
    if (!written || out.bad())
        throw Exception_t(__FILE__, __LINE__, L"The POI file could not be written.");
    return result;
}
} // namespace poi
