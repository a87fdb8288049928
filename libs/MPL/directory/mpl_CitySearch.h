#pragma once
// A search for cities in the map directory of a family: the criteria (the typed text
// upper-cased in the directory's encoding, the country/state restriction, the map set, the
// mode and whether only cities with streets count), the search state (the engine's city
// spell-find record with its three text buffers: the city's, its state's and its country's
// name) and the found city. The directory drives them.
//
// The search keeps its own copy of the criteria's map list, which its engine record points
// into: the criteria may go once the search has accepted it.

#include "MPL/core/mpl_CscFilterInfo.h"
#include "MPL/core/mpl_SearchType.h"
#include "MPL/core/mpl_SpellRecord.h"

#include "UNT/MDB/index/mdb_MdrCityFind.h"
#include "WIN/win_Encoding.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace mpl
{
class MapDirectory_t;

class CityCriteria_t
{
public:
    CityCriteria_t(const std::wstring& text, const CscFilterInfo_t& filter,
                   const win::StringEncoding_t& locale, const win::StringEncoding_t& encoding,
                   const std::set<unsigned>& maps, SearchType_t mode, bool withStreets);
    // Replaces the text, converted with the stored encoding but not upper-cased.
    void Name(const std::wstring& text);

    const std::string& Text() const { return mText; }
    win::StringEncoding_t Encoding() const { return mEncoding; }
    const CscFilterInfo_t& Filter() const { return mFilter; }
    const std::vector<unsigned>& Maps() const { return mMaps; }
    SearchType_t Mode() const { return mMode; }
    bool WithStreets() const { return mWithStreets; }

private:
    std::string mText;
    win::StringEncoding_t mEncoding;
    CscFilterInfo_t mFilter;
    std::vector<unsigned> mMaps;
    SearchType_t mMode;
    bool mWithStreets;
};

class FoundCity_t
{
public:
    FoundCity_t() = default;
    FoundCity_t(std::uint32_t city, std::uint32_t primaryCity, bool hasReference)
        : mCity(city), mPrimaryCity(primaryCity), mHasReference(hasReference)
    {
    }

    std::uint32_t City() const { return mCity; }
    std::uint32_t PrimaryCity() const { return mPrimaryCity; }
    bool HasReference() const { return mHasReference; }
    // The city's label with MapDirectory_t::GetLabel flags; empty when it has none.
    std::wstring Name(const MapDirectory_t& directory, unsigned flags) const;
    std::wstring DisplayName(const MapDirectory_t& directory) const;

private:
    std::uint32_t mCity = gcMdrNone;
    std::uint32_t mPrimaryCity = gcMdrNone;
    bool mHasReference = false;
};

class CitySearch_t
{
public:
    CitySearch_t();
    CitySearch_t(const CitySearch_t& other);
    CitySearch_t& operator=(const CitySearch_t& other);

    void AcceptCriteria(const CityCriteria_t& criteria, MDB_srt_wa_tag_type& sort);
    // Allocates found when null, else overwrites it, with the engine's current city.
    void ProduceResult(FoundCity_t*& found);

    MDB_mdr_city_sws_type& Record() { return mRecord.Get(); }
    const MDB_mdr_city_sws_type& Record() const { return mRecord.Get(); }

private:
    void AimNames();

    SpellRecord_t<MDB_mdr_city_sws_type> mRecord;
    char mStateName[gcSpellTextBytes];
    char mCountryName[gcSpellTextBytes];
};
} // namespace mpl
