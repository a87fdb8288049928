#pragma once
// One GPX document and its conversion to and from a geographic database.

#include "GLO/glo_NonCopyable.h"
#include "GLO/glo_Optional.h"
#include "ODB/database/odb_Database.h"
#include "WIN/win_Encoding.h"

#include <string>
#include <utility>

namespace thr
{
class CancelRequested_t;
}

namespace gpxex
{
// A waypoint with its key, as the mappings build it before it is stored.
using WaypointRecord_t = std::pair<odb::WaypointId_t, odb::Waypoint_t>;

class DocumentIntf_t : private glo::NonCopyable_t
{
public:
    virtual ~DocumentIntf_t() = default;

    // Replaces the content by one built from the database, polling cancel before each
    // record; a cancelled build is incomplete and is not to be written.
    virtual void GetFromDatabase(const odb::Database_t& database,
                                 const thr::CancelRequested_t& cancel) = 0;
    // Adds the content to the database, polling cancel before each record. Exceptions of the
    // records and of the database pass out; records added before stay.
    virtual void SendToDatabase(odb::Database_t& database,
                                const thr::CancelRequested_t& cancel) const = 0;
    // The string encoding of the document's texts.
    virtual win::StringEncoding_t Encoding() const = 0;

protected:
    virtual void SendToDatabaseImpl(odb::Database_t& database,
                                    const thr::CancelRequested_t& cancel) const = 0;
};

// The base of the documents of one GPX version.
class Document_t : public DocumentIntf_t
{
public:
    // Stores the record under its name, or finds the stored waypoint that stands for it:
    // an empty name gets the database's next automatic name; a taken name is kept when the
    // stored waypoint equals the new one (both user types, odb::Waypoint_t::Equals) or is
    // the same place (otherwise); a user waypoint at the place of a stored map point takes
    // the map point's entry under its own key, a different one pushes the map point to a
    // numbered key; anything else is stored under the name followed by the first free
    // number. Returns the entry that stands for the record.
    odb::Database_t::wpt_const_iterator SaveWaypointToDB(odb::Database_t& database,
                                                         const WaypointRecord_t& record) const;
    // The symbol whose GPX name equals the text ignoring case (the text is not trimmed);
    // 18 ("Waypoint") when none does.
    odb::Symbol_t SymbolFromName(const std::wstring& name) const;
    // The link address of a stored link: the text when it is a valid URI reference, else
    // the text with slashes for backslashes, percent-encoded, when that is valid; unknown
    // for an empty text or one that cannot be made valid.
    glo::Optional_t<std::wstring> GetLinkAsUrl(const std::wstring& text) const;
};
} // namespace gpxex
