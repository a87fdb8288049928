#pragma once
// Reading GPX files of version 1.0, 1.0.1 and 1.1 as validated GPX 1.1 documents, into a
// database if asked, and writing a database as a GPX 1.1 file.

#include "GPXEX/gpxex_Constants.h"
#include "GPXEX/gpxex_Document.h"
#include "GPXEX/gpxex_Document11.h"

#include "GLO/glo_AutoPtr.h"

#include <iosfwd>
#include <string>

namespace gpxex
{
// The file brought up to GPX 1.1 ("GPX101toGPX10.xsl" for a root other than GPX 1.0 and 1.1,
// GPX 1.0 as it streams, gpxex_Gpx10Conversion.h), validated against SupportedNamespaces() and
// bound: always a Document11_t. The file must be a regular file; it is read from its
// descriptor as the steps go, not held in memory, and the parser's messages name it. Its track
// points are read apart from the parsed document as it is parsed (gpxex_PointStream.h), so
// that a track of millions of points stays under the XML runtime's memory cap. A file that
// fails only for characters XML forbids (in either version) is read once more without them.
// Throws InvalidGpxFile_t for any file that cannot be read as GPX (see InvalidGpxFile_t for
// its message), also when the XML runtime runs out of memory on it and for a GPX 1.0 file
// over 32 MB whose elements are out of order; a missing stylesheet or schema resource passes
// through as it is. A GPX 1.0 file is brought up to 1.1 in a temporary file, removed when the
// read ends.
glo::AutoPtr<DocumentIntf_t> ReadDocument(const std::wstring& path);

// ReadDocument, then SendToDatabase; its exceptions pass out, records added stay. The
// waypoints, route points and track points are read into records while the file is parsed
// (gpxex_PointStream.h), not into the tree, each freed once stored, so that a file of millions
// of points reads in about the memory of its records.
void ReadDatabaseFromDocument(const std::wstring& path, const thr::CancelRequested_t& cancel,
                              odb::Database_t& database);
// The same for a file that must be GPX 1.1 already: no stylesheet, no repair.
// InvalidGpxFile_t carries the parser's message, or none when the root is not GPX 1.1 or the
// file is no readable regular file.
void ReadDatabaseFromDocument11(const std::wstring& path, const thr::CancelRequested_t& cancel,
                                odb::Database_t& database);

// The whole database as a GPX 1.1 file (UTF-8), then, unless cancelled, "GeocacheToGPX.xsl"
// (when asked and the database holds a geocache) and "AddPrefixes.xsl" (when asked) over it.
// The file is built in full first and replaces the one at the path only when written whole:
// a cancelled or failing write leaves the old file as it was (or no file). Throws what the
// document and win::SafeReplaceStream throw, and glo::XsltException_t from a stylesheet,
// which leaves the file as written before it.
void WriteDocument(const std::wstring& path, const odb::Database_t& database,
                   const thr::CancelRequested_t& cancel, WriteExtensionMode_t mode,
                   bool geocacheStylesheet, bool prefixStylesheet);
// The same with extension elements per record (see Document11_t), which the call owns.
void WriteDocument(const std::wstring& path, const odb::Database_t& database,
                   const thr::CancelRequested_t& cancel,
                   const Document11_t::WaypointDocuments_t& waypointDocuments,
                   const Document11_t::RouteDocuments_t& routeDocuments,
                   const Document11_t::TrackDocuments_t& trackDocuments, WriteExtensionMode_t mode,
                   bool geocacheStylesheet, bool prefixStylesheet);
// The document into the stream, nothing when cancelled; no stylesheets. Throws Exception_t
// when the stream fails.
void WriteDocument(std::ostream& stream, const odb::Database_t& database,
                   const thr::CancelRequested_t& cancel, WriteExtensionMode_t mode);
} // namespace gpxex
