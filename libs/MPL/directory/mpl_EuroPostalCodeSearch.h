#pragma once
// A search for postal codes by the postal-code finders of the map directory of a family (the
// codes a user picks by typing them, as in Europe): the criteria and the parts of the found
// item and of the search are the postal-code search's (mpl_PostalCodeSearch.h); the search
// state is the engine's finder spell-find record with its text buffer.
//
// The search keeps its own copy of the criteria's map list, which its engine record points
// into: the criteria may go once the search has accepted it.

#include "MPL/directory/mpl_PostalCodeSearch.h"

#include "UNT/MDB/index/mdb_MdrPcodeFind.h"

#include <cstdint>

namespace mpl
{
using EuroPostalCodeCriteria_t = PostalCodeCriteria_t;

class FoundEuroPostalCode_t : public FoundPostalCodeEntry_t<MDB_mdr_upcode_fndr_type>
{
public:
    FoundEuroPostalCode_t() = default;
    FoundEuroPostalCode_t(std::uint32_t match, std::uint32_t finder,
                          const MDB_mdr_upcode_fndr_type& entry)
        : FoundPostalCodeEntry_t(match, finder, entry)
    {
    }

    // The match is the engine's count of finders whose name equals the typed text.
    std::uint32_t Finder() const { return mRecord; }
};

class EuroPostalCodeSearch_t : public PostalCodeSpellSearch_t<MDB_mdr_pcode_fndr_sws_type>
{
public:
    // The whole finder table, narrowed by the typed text.
    void AcceptCriteria(const EuroPostalCodeCriteria_t& criteria, MDB_srt_wa_tag_type& sort)
    {
        Accept(criteria, sort);
        mRecord.Get().range_owner = -1;
    }
    void ProduceResult(FoundEuroPostalCode_t*& found);
};
} // namespace mpl
