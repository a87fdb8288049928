// The first byte chooses the mode; the rest is, with an even first byte, a sonar recording
// imported as a track into a fresh database, and with an odd one the cache file of a valid
// recording (two channels, a gap marker, a late start) which is then opened and imported.
// Only a damaged recording's and the file layer's errors may leave; nothing may crash or hang.
#include "fuzz_Target.h"

#include "FIL/fil_Exception.h"
#include "ODB/database/odb_Database.h"
#include "SNR/snr_BadRsdFile.h"
#include "SNR/snr_IndexFile.h"
#include "SNR/snr_SonarTracks.h"
#include "SNR/tests/snr_TestRecording.h"
#include "TST/tst_ScratchFolder.h"
#include "WIN/win_FileOperations.h"
#include "WIN/win_FsPath.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>

namespace
{
constexpr std::uint32_t gcValidDate = 1000;

struct Folders_t
{
    Folders_t()
    {
        setenv("XDG_CACHE_HOME", cache.Path().c_str(), 1);
        snrtest::Recording_t recording{snrtest::Channels({1, 2}), {}, gcValidDate};
        for (std::uint32_t i = 0; i < 8; ++i)
            recording.pings.push_back(snrtest::Ping(1, i * 1000, i == 4 ? 3u : 2u, 5, 6));
        for (std::uint32_t i = 3; i < 8; ++i)
            recording.pings.push_back(snrtest::Ping(2, i * 1000, 2, 7, 8));
        snrtest::WriteFile(work.Path("valid.RSD").string(), snrtest::RecordingBytes(recording));
    }

    tst::ScratchFolder_t cache;
    tst::ScratchFolder_t work;
};

const Folders_t& Folders()
{
    static const Folders_t folders;
    return folders;
}

void Import(const std::wstring& path)
{
    odb::Database_t database(odb::Name_t(L"Fuzz"), 32);
    try
    {
        snr::AddTrackFromSonar(database, path);
    }
    catch (const snr::BadRsdFile_t&)
    {
    }
    catch (const fil::FileError_t&)
    {
    }
}
} // namespace

KELVANE_FUZZ_TARGET(SonarRecording, data, size)
{
    if (size == 0)
        return 0;
    const Folders_t& folders = Folders();
    const bool cacheMode = (data[0] & 1) != 0;
    const std::wstring recording =
        cacheMode ? folders.work.W("valid.RSD") : folders.work.W("input.RSD");
    const std::string target = cacheMode ? std::string() : folders.work.Path("input.RSD").string();
    if (cacheMode)
    {
        win::EnsureValidPath(snr::SonarIndexPath());
        const std::wstring cache = snr::IndexFilePath(recording, gcValidDate);
        std::ofstream(win::FsPath(cache), std::ios::binary)
            .write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    }
    else
        std::ofstream(target, std::ios::binary)
            .write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    Import(recording);
    // Caches of earlier inputs must not pile up.
    win::RemoveFolderAndContents(snr::SonarIndexPath());
    return 0;
}
