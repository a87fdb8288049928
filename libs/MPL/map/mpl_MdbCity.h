#pragma once
// A search for cities by name on one open map: the criteria (the typed text upper-cased and
// in the map's encoding, the search mode), the search state (the engine's city spell-find
// record with its own text buffer and point block) and the found city (its index in the map).
// The map drives them (Map_t); plain copyable values, one thread.

#include "MPL/core/mpl_SearchType.h"
#include "MPL/core/mpl_SpellRecord.h"

#include "UNT/MDB/search/mdb_SplfndCity.h"
#include "WIN/win_Encoding.h"

#include <cstdint>
#include <string>

namespace mpl
{
class Map_t;

class MdbCityCriteria_t
{
public:
    // text is upper-cased with locale and converted to encoding.
    MdbCityCriteria_t(const std::wstring& text, const win::StringEncoding_t& locale,
                      const win::StringEncoding_t& encoding, SearchType_t mode);
    // Replaces the text, converted with the stored encoding but not upper-cased.
    void Name(const std::wstring& text);

    const std::string& Text() const { return mText; }
    win::StringEncoding_t Encoding() const { return mEncoding; }
    SearchType_t Mode() const { return mMode; }

private:
    std::string mText;
    win::StringEncoding_t mEncoding;
    SearchType_t mMode;
};

class FoundMdbCity_t
{
public:
    explicit FoundMdbCity_t(unsigned city) : mCity(city) {}

    unsigned City() const { return mCity; }
    // The city's label with Map_t::GetLabel flags; empty when the city has no label.
    std::wstring Name(const Map_t& map, unsigned flags) const;
    // The name in title case.
    std::wstring DisplayName(const Map_t& map) const;

private:
    unsigned mCity;
};

class MdbCitySearch_t
{
public:
    MdbCitySearch_t();
    MdbCitySearch_t(const MdbCitySearch_t& other);
    MdbCitySearch_t& operator=(const MdbCitySearch_t& other);

    // Stores the typed text's collation element count and the mode in the engine record.
    void AcceptCriteria(const MdbCityCriteria_t& criteria, MDB_srt_wa_tag_type& sort);
    // Allocates found when null, else overwrites it, with the record's current city.
    void ProduceResult(FoundMdbCity_t*& found);
    // The label text of the current city as the engine left it.
    std::string Label() const;

    MDB_city_sws_type& Record() { return mRecord.Get(); }
    const MDB_city_sws_type& Record() const { return mRecord.Get(); }

private:
    SpellRecord_t<MDB_city_sws_type> mRecord;
    MDB_upnt_type mPoint;
};
} // namespace mpl
