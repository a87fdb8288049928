/*
 * Holds the conversions that do not depend on one mapping: storing a waypoint under a key that may
 * be taken, turning a symbol name into a symbol number, and making a link text into a valid URI.
 * Storing first settles the name, then looks for an entry under that key, and the types of the two
 * waypoints decide how they are compared and which one keeps the key. The symbol lookup keeps a
 * small cache per thread; the other two keep no state of their own.
 */
#include "GPXEX/gpxex_Document.h"

#include "GPXEX/gpxex_Symbols.h"
#include "XML/xml_XercesString.h"

#include "GLO/glo_NoCaseCompare.h"
#include "GLO/glo_Uri.h"

#include <xercesc/util/XMLUri.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <unordered_map>

namespace gpxex
{
namespace
{
constexpr odb::Symbol_t scUnnamedSymbol = 18;
constexpr std::size_t scKeptSymbolAnswers = 256;
constexpr double scSamePlaceAltitudeMetres = 1.0;

// Relies on the map types having consecutive values from MapPoint to MapLine; a type added between
// them counts as a map type too.
bool IsMapType(const odb::WaypointType_t& type)
{
    return type.Value() >= odb::WaypointType_t::MapPoint &&
           type.Value() <= odb::WaypointType_t::MapLine;
}

// Loose equality of a waypoint read against a stored one of another kind.
bool SamePlace(const odb::Waypoint_t& a, const odb::Waypoint_t& b)
{
    // Coordinates must match exactly; only the altitude has a tolerance.
    if (a.Position().Lat().Value() != b.Position().Lat().Value() ||
        a.Position().Lon().Value() != b.Position().Lon().Value())
        return false;
    if (a.Description() != b.Description() || a.Symbol() != b.Symbol())
        return false;
    if (a.Altitude().IsKnown() != b.Altitude().IsKnown())
        return false;
    // A difference of exactly 1 metre still counts as the same place: 100 and 101 match, 100 and
    // 101.5 do not. Two unknown altitudes match as well.
    if (a.Altitude().IsKnown() &&
        std::fabs(a.Altitude().Value() - b.Altitude().Value()) > scSamePlaceAltitudeMetres)
        return false;
    return a.Links() == b.Links();
}

bool IsValidUri(const std::wstring& text)
{
    // The first argument says that a base URI exists, which lets relative references pass; the
    // last one refuses spaces.
    return xercesc::XMLUri::isValidURI(true, xml::WideToXerces(text).c_str(), false);
}

odb::Database_t::wpt_const_iterator InsertNumbered(odb::Database_t& database,
                                                   const WaypointRecord_t& record)
{
    // wpt_unique_key changes the key it is given, so it works on a copy and the record stays as it
    // was.
    odb::WaypointId_t key(record.first);
    database.wpt_unique_key(key);
    return database.wpt_insert(key, record.second);
}
} // namespace

odb::Database_t::wpt_const_iterator
Document_t::SaveWaypointToDB(odb::Database_t& database, const WaypointRecord_t& record) const
{
    WaypointRecord_t named(record);
    if (named.first.Name().empty())
        database.wpt_unique_key(named.first);
    const odb::WaypointId_t& key = named.first;
    const auto stored = database.wpt_find(key);
    if (stored == database.wpt_end())
        return database.wpt_insert(key, named.second);

    const odb::WaypointType_t& newType = key.Type();
    const odb::WaypointType_t storedType = stored->first.Type();
    if (newType.IsUser() && storedType.IsUser())
    {
        if (stored->second.Equals(named.second))
            return stored;
        return InsertNumbered(database, named);
    }
    const bool mapPointReplaced = newType.IsUser() && IsMapType(storedType);
    if (SamePlace(stored->second, named.second))
    {
        // The stored content stays in either case. When a user waypoint replaces a map point only
        // the key changes, and the entry is looked up again under the new key.
        if (!mapPointReplaced)
            return stored;
        database.wpt_change_key(stored->first, key);
        return database.wpt_find(key);
    }
    if (mapPointReplaced)
    {
        // The map point has to move away first, because the new waypoint is then inserted under
        // the very key it occupied.
        odb::WaypointId_t numbered(stored->first);
        database.wpt_unique_key(numbered);
        database.wpt_change_key(stored->first, numbered);
        return database.wpt_insert(key, named.second);
    }
    return InsertNumbered(database, named);
}

odb::Symbol_t Document_t::SymbolFromName(const std::wstring& name) const
{
    // A file names a few symbols over and over, and each comparison with the table collates:
    // the answers for the texts last asked are kept, per thread as the collator is.
    thread_local std::unordered_map<std::wstring, odb::Symbol_t> answers;
    if (const auto known = answers.find(name); known != answers.end())
        return known->second;
    const glo::WNoCaseEqualTo_t equal(win::AsciiEncoding());
    const SymbolTable_t& table = Symbols();
    const auto found = std::find_if(table.begin(), table.end(),
                                    [&](const auto& entry) { return equal(name, entry.second); });
    // An unknown name is cached with its fallback as well, so it does not cost a full table scan
    // each time.
    const odb::Symbol_t symbol = found == table.end() ? scUnnamedSymbol : found->first;
    // The whole cache is dropped at 256 answers, before the insert, so it never holds more than
    // that.
    if (answers.size() >= scKeptSymbolAnswers)
        answers.clear();
    answers.emplace(name, symbol);
    return symbol;
}

glo::Optional_t<std::wstring> Document_t::GetLinkAsUrl(const std::wstring& text) const
{
    if (text.empty())
        return {};
    if (IsValidUri(text))
        return text;
    // Reached only by texts that are not valid as they stand, so a valid address is not encoded a
    // second time. For example "photos\a b.jpg" becomes "photos/a b.jpg" and then
    // "photos/a%20b.jpg".
    std::wstring slashed(text);
    std::replace(slashed.begin(), slashed.end(), L'\\', L'/');
    const std::wstring encoded = glo::EncodeUri(slashed);
    if (IsValidUri(encoded))
        return encoded;
    return {};
}
} // namespace gpxex
