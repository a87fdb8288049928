#include "ODX/odx_SmxFile.h"

#include "GLO/glo_Exception.h"
#include "GPXEX/gpxex_DocumentFactory.h"
#include "GUI/gui_Alert.h"
#include "ODB/odb_Database.h"
#include "ODX/odx_WholeRead.h"
#include "THR/thr_CancelRequested.h"
#include "THR/thr_Progress.h"
#include "WIN/win_ResourceString.h"
#include "WIN/win_SmartTempFile.h"
#include "XSLT/xslt_XmlTransformer.h"
#include "XSLT/xslt_XsltException.h"

namespace odx
{
void ReadSmxFile(thr::Progress_t& progress, const std::wstring& path, const XferTypes_t& types,
                 odb::Database_t& database, const thr::CancelRequested_t& cancel)
{
    const win::SmartTempFile_t gpx(L"smx", L".gpx", 0);
    try
    {
        // Strictly: the recovering reader would take a file cut short for the part before
        // the cut, and a document type declaration's entities would be dropped unread.
        glo::TransformXmlFileStrictly(path, gpx.Path(), win::ResourceId_t(L"SM2toGPX11.xsl"));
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
