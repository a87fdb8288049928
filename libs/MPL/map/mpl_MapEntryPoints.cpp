// The extended info of a map's points: the reordered street address and the entry points.
#include "MPL/map/mpl_Map.h"

#include "MPL/core/mpl_Exception.h"
#include "UNT/MDB/core/mdb_Status.h"

#include "GEO/geo_MapEngineTypes.h"
#include "UNT/MDB/tile/mdb_EntryPoint.h"

#include <cstring>
#include <string>

namespace mpl
{
namespace
{
// Neither bit of 0x804 is in gcEntryAddressMapText, so GetEntryPoints takes the system-text branch
// of ExtendedPoint.
constexpr std::uint32_t gcEntryPointInfoOptions = 0x804;
constexpr std::uint32_t gcEntryNumberAfterStreet = 0x1000;
// The point-info options that keep the address in the map's code page.
constexpr std::uint32_t gcEntryAddressMapText = 0x800000 | 0x200000;
} // namespace

bool Map_t::AddrNumberIsAfterStreet() const
{
    return (Info().flags & gcEntryNumberAfterStreet) != 0;
}

// Returns the engine's record by value with the address already put in the map's order, so a
// caller must not swap street and number again. Any status but success throws, with the point's
// ids and the options in the text.
MDB_upinfo_tag_type Map_t::ExtendedPoint(const Point_t& point, unsigned options) const
{
    AssertOpen(__LINE__);
    MDB_upinfo_tag_type info{};
    const int status = MDB_get_pinfo_with_opts(&WorkArea(), &info, &point.main, options);
    if (status != MDB_STATUS_SUCCESS)
        throw MdbException_t(
            __FILE__, __LINE__, status,
            L"Map: " + std::to_wstring(Id()) + L"\nError getting extended point info.\nId: " +
                std::to_wstring(point.main.id) + L" LblId: " + std::to_wstring(point.main.label) +
                L" ExtId: " + std::to_wstring(point.main.info_offset) + L" Opts: " +
                std::to_wstring(options) + L"\n");
    // Only an address with both a house number and a street has two parts to swap. If either
    // length is zero, the engine's text stays as it is.
    if (info.house_len != 0 && info.street_len != 0 && AddrNumberIsAfterStreet())
    {
        // The address is map text when asked for, else system text.
        if ((options & gcEntryAddressMapText) != 0)
        {
            // The search for the end is bounded by the array, as a text that fills it would have
            // no terminator.
            const std::string text(info.address, strnlen(info.address, sizeof info.address));
            const std::string reordered =
                NumberAfterStreet(text, info.house_len, info.addr_len, info.street_len);
            std::memcpy(info.address, reordered.data(), reordered.size());
        }
        else
            PutSystemText(NumberAfterStreet(SystemText(info.address, sizeof info.address),
                                            info.house_len, info.addr_len, info.street_len),
                          info.address, sizeof info.address);
    }
    return info;
}

std::vector<EntryPoint_t> Map_t::GetEntryPoints(const Point_t& point) const
{
    std::vector<EntryPoint_t> entries;
    // An info_offset of -1 gives an empty list before ExtendedPoint is reached, so neither the
    // open check nor an engine error can throw here.
    if (point.main.info_offset == -1)
        return entries;
    const MDB_upinfo_tag_type info = ExtendedPoint(point, gcEntryPointInfoOptions);
    MDB_entry_pnt_sws_type walker{};
    // The walker keeps a pointer to info, so info must live until the loop has ended.
    walker.pinfo = &info;
    // Any status but success ends the walk. The entries gathered up to then are returned and
    // nothing is thrown.
    for (int status = MDB_get_1st_entry_point(&WorkArea(), &walker); status == MDB_STATUS_SUCCESS;
         status = MDB_get_nxt_entry_point(&WorkArea(), &walker))
    {
        EntryPoint_t entry;
        entry.position = scposn_type{walker.lat, walker.lon};
        entry.reference = walker.label;
        entry.flag = walker.flag != 0;
        entry.referenceKind = walker.label_kind;
        entries.push_back(entry);
    }
    return entries;
}
} // namespace mpl
