#pragma once
// SMX activity files: the maker's activity database document (docs/smx.md), read by turning
// it into GPX 1.1 with the stylesheet "SM2toGPX11.xsl" first.

#include "ODX/odx_XferTypes.h"

#include <string>

namespace odb
{
class Database_t;
}
namespace thr
{
class CancelRequested_t;
class Progress_t;
} // namespace thr

namespace odx
{
// Transforms the file into a temporary GPX file (one progress step), reads that as GPX 1.1
// into the database (one step) and keeps the chosen kinds (KeepXferTypes). The file is read
// only when it is a regular file reached through no link at its end, of at most 128 MiB. A
// file that cannot be read so, that the stylesheet cannot read, strictly, or that is no SMX
// document, is told to the user
// (gui::Tell, table "ODX") and fails with the transformation's glo::XsltException_t; that
// and every other failure (gpxex::InvalidGpxFile_t, a cancellation as glo::Terminate_t) leave
// the database as it was.
void ReadSmxFile(thr::Progress_t& progress, const std::wstring& path, const XferTypes_t& types,
                 odb::Database_t& database, const thr::CancelRequested_t& cancel);
} // namespace odx
