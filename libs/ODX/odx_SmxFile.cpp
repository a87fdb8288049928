#include "ODX/odx_SmxFile.h"

#include "GLO/glo_Exception.h"
#include "GPXEX/gpxex_DocumentFactory.h"
#include "GUI/gui_Alert.h"
#include "ODB/database/odb_Database.h"
#include "ODX/odx_WholeRead.h"
#include "THR/thr_CancelRequested.h"
#include "THR/thr_Progress.h"
#include "WIN/win_Descriptor.h"
#include "WIN/win_RegularFile.h"
#include "WIN/win_ResourceString.h"
#include "WIN/win_SafeReplace.h"
#include "WIN/win_SmartTempFile.h"
#include "XSLT/xslt_XmlTransformer.h"
#include "XSLT/xslt_XsltException.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <string>

namespace odx
{
namespace
{
// An activity history of years of daily activities holds some tens of MB; the document tree
// the stylesheet works on is several times the file.
constexpr std::uint64_t gcMaxSmxBytes = std::uint64_t{128} << 20;

glo::XsltException_t Unreadable(const char* file, std::uint16_t line, const std::wstring& path,
                                const std::wstring& why)
{
    return glo::XsltException_t(file, line, path, glo::XsltError_t{path, 0, why});
}

// The whole file, read through the descriptor that was checked: a regular file reached
// through no link at its end (a named pipe would block the reader for ever), of at most
// gcMaxSmxBytes. A file that cannot be read fails as the transformation would.
std::string SmxBytes(const std::wstring& path)
{
    std::uint64_t size = 0;
    const win::Descriptor_t file(win::OpenRegularFile(path, size, O_NOFOLLOW));
    if (file.Get() < 0)
        throw Unreadable(__FILE__, __LINE__, path,
                         L"The file cannot be opened, or is a link or no regular file.");
    if (size > gcMaxSmxBytes)
        throw Unreadable(__FILE__, __LINE__, path, L"The file is too large.");
    std::string bytes(static_cast<std::size_t>(size), '\0');
    std::size_t got = 0;
    while (got < bytes.size())
    {
        const ::ssize_t n = ::read(file.Get(), bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw Unreadable(__FILE__, __LINE__, path, L"The file cannot be read.");
        got += static_cast<std::size_t>(n);
    }
    return bytes;
}
} // namespace

void ReadSmxFile(thr::Progress_t& progress, const std::wstring& path, const XferTypes_t& types,
                 odb::Database_t& database, const thr::CancelRequested_t& cancel)
{
    const win::SmartTempFile_t gpx(L"smx", L".gpx", 0);
    try
    {
        // Strictly: the recovering reader would take a file cut short for the part before
        // the cut, and a document type declaration's entities would be dropped unread.
        const glo::TransformedXml_t transformed =
            glo::TransformXmlStrictly(SmxBytes(path), path, win::ResourceId_t(L"SM2toGPX11.xsl"));
        win::SafeReplaceBytes(gpx.Path(), transformed.bytes);
    }
    catch (const glo::XsltException_t&)
    {
        const win::WResourceString_t text(
            win::ResourceId_t(L"There was a problem communicating with the Orvelt "
                              L"device.\n\nAn error occurred while transferring the following "
                              L"file(s):\n\n%1$@",
                              L"ODX"),
            __FILE__, __LINE__);
        gui::Tell(text.Replace(path, __FILE__, __LINE__));
        throw;
    }
    progress.Increment(1);
    ReadWhole(database,
              [&]
              {
                  gpxex::ReadDatabaseFromDocument11(gpx.Path(), cancel, database);
                  // The reader stops quietly when cancelled: what it read so far goes too.
                  if (cancel())
                      throw glo::Terminate_t(__FILE__, __LINE__);
              });
    progress.Increment(1);
    KeepXferTypes(database, types);
}
} // namespace odx
