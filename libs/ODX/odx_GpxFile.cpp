#include "ODX/odx_GpxFile.h"

#include "GLO/glo_Exception.h"
#include "GPXEX/gpxex_Document11.h"
#include "GPXEX/gpxex_DocumentFactory.h"
#include "ODB/database/odb_Database.h"
#include "ODX/odx_WholeRead.h"
#include "OFI/ofi_Database.h"
#include "OFI/ofi_TripExtensions.h"
#include "THR/thr_CancelRequested.h"
#include "THR/thr_Progress.h"
#include "XML/xml_Lib.h"

#include <xercesc/dom/DOMDocument.hpp>

namespace odx
{
void WriteGpxFile(const odb::Database_t& database, const XferTypes_t& types,
                  gpxex::WriteExtensionMode_t mode, const std::wstring& path)
{
    const thr::CancelRequestedFunctor_t never(nullptr);
    WriteGpxFile(database, types, mode, path, never);
}

void WriteGpxFile(const odb::Database_t& database, const XferTypes_t& types,
                  gpxex::WriteExtensionMode_t mode, const std::wstring& path,
                  const thr::CancelRequested_t& cancel)
{
    odb::Database_t chosen(database);
    KeepXferTypes(chosen, types);
    gpxex::WriteDocument(path, chosen, cancel, mode, true, true);
}

void WriteGpxFile(const ofi::Database_t& database, gpxex::WriteExtensionMode_t mode,
                  const std::wstring& path, const thr::CancelRequested_t& cancel)
{
    // The trip documents live in the parser library: it stays up until they are written.
    const xml::Lib_t lib;
    const odb::Database_t& geographic = database.AllData();
    gpxex::Document11_t::RouteDocuments_t routeDocuments;
    try
    {
        ofi::GetTripExtensions(geographic, database, routeDocuments);
    }
    catch (...)
    {
        // Until the writer takes them, the documents are ours.
        for (const auto& [route, document] : routeDocuments)
            document->release();
        throw;
    }
    gpxex::WriteDocument(path, geographic, cancel, gpxex::Document11_t::WaypointDocuments_t(),
                         routeDocuments, gpxex::Document11_t::TrackDocuments_t(), mode, true, true);
}

void ReadGpxFile(thr::Progress_t& progress, const std::wstring& path, const XferTypes_t& types,
                 odb::Database_t& database, const thr::CancelRequested_t& cancel)
{
    ReadWhole(database,
              [&]
              {
                  gpxex::ReadDatabaseFromDocument(path, cancel, database);
                  // The reader stops quietly when cancelled: what it read so far goes too.
                  if (cancel())
                      throw glo::Terminate_t(__FILE__, __LINE__);
              });
    progress.Increment(2);
    KeepXferTypes(database, types);
}

void ReadGpxFile(thr::Progress_t& progress, const std::wstring& path, const XferTypes_t& types,
                 ofi::Database_t& database, const thr::CancelRequested_t& cancel)
{
    ReadGpxFile(progress, path, types, database.AllData(), cancel);
}
} // namespace odx
