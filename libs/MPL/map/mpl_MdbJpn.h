#pragma once
// Searches of the three levels of Japanese addresses on one open map: prefectures, the cities
// of a prefecture and the housing areas of a city. Each level has a criteria (the typed text
// upper-cased and in the map's encoding, the parent record for the lower two, the search
// mode), a search state (the engine's spell-find record with its own text buffer) and a found
// item (record number, display label, name label). A found prefecture's record is the parent
// of a city criteria, a found city's that of a housing-area criteria. The map drives them
// (Map_t); plain copyable values, one thread.

#include "MPL/core/mpl_SearchType.h"
#include "MPL/core/mpl_SpellRecord.h"

#include "UNT/MDB/search/mdb_JapanFind.h"
#include "WIN/win_Encoding.h"

#include <cstdint>
#include <string>

namespace mpl
{
class Map_t;

// The text and mode shared by the three criteria.
class MdbJpnCriteria_t
{
public:
    // text is upper-cased with locale and converted to encoding.
    MdbJpnCriteria_t(const std::wstring& text, const win::StringEncoding_t& locale,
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

class MdbJpnPrefectureCriteria_t : public MdbJpnCriteria_t
{
public:
    MdbJpnPrefectureCriteria_t(const std::wstring& text, const win::StringEncoding_t& locale,
                               const win::StringEncoding_t& encoding, SearchType_t mode)
        : MdbJpnCriteria_t(text, locale, encoding, mode)
    {
    }
};

class MdbJpnCityCriteria_t : public MdbJpnCriteria_t
{
public:
    MdbJpnCityCriteria_t(const std::wstring& text, const win::StringEncoding_t& locale,
                         const win::StringEncoding_t& encoding, std::uint32_t prefecture,
                         SearchType_t mode)
        : MdbJpnCriteria_t(text, locale, encoding, mode), mPrefecture(prefecture)
    {
    }
    std::uint32_t Prefecture() const { return mPrefecture; }

private:
    std::uint32_t mPrefecture;
};

class MdbJpnHousingAreaCriteria_t : public MdbJpnCriteria_t
{
public:
    MdbJpnHousingAreaCriteria_t(const std::wstring& text, const win::StringEncoding_t& locale,
                                const win::StringEncoding_t& encoding, std::uint32_t city,
                                SearchType_t mode)
        : MdbJpnCriteria_t(text, locale, encoding, mode), mCity(city)
    {
    }
    std::uint32_t City() const { return mCity; }

private:
    std::uint32_t mCity;
};

// The words shared by the three found items.
class FoundMdbJpn_t
{
public:
    FoundMdbJpn_t(unsigned record, unsigned displayLabel, unsigned nameLabel)
        : mRecord(record), mDisplayLabel(displayLabel), mNameLabel(nameLabel)
    {
    }

    unsigned Record() const { return mRecord; }
    unsigned DisplayLabel() const { return mDisplayLabel; }
    unsigned NameLabel() const { return mNameLabel; }
    // The name label as stored (flags are ignored); empty when there is none.
    std::wstring Name(const Map_t& map, unsigned flags) const;
    // The display label in title case; empty when there is none.
    std::wstring DisplayName(const Map_t& map) const;

private:
    unsigned mRecord;
    unsigned mDisplayLabel;
    unsigned mNameLabel;
};

class FoundMdbJpnPrefecture_t : public FoundMdbJpn_t
{
public:
    using FoundMdbJpn_t::FoundMdbJpn_t;
};

class FoundMdbJpnCity_t : public FoundMdbJpn_t
{
public:
    using FoundMdbJpn_t::FoundMdbJpn_t;
};

class FoundMdbJpnHousingArea_t : public FoundMdbJpn_t
{
public:
    using FoundMdbJpn_t::FoundMdbJpn_t;
};

class MdbJpnPrefectureSearch_t
{
public:
    void AcceptCriteria(const MdbJpnPrefectureCriteria_t& criteria, MDB_srt_wa_tag_type& sort);
    // (current record, matched label, nameLabel); the second form names by the matched label.
    void ProduceResult(FoundMdbJpnPrefecture_t*& found, unsigned nameLabel);
    void ProduceResult(FoundMdbJpnPrefecture_t*& found);

    MDB_prefecture_sws_type& Record() { return mRecord.Get(); }
    const MDB_prefecture_sws_type& Record() const { return mRecord.Get(); }

private:
    SpellRecord_t<MDB_prefecture_sws_type> mRecord;
};

class MdbJpnCitySearch_t
{
public:
    // Also restricts the search to the criteria's prefecture.
    void AcceptCriteria(const MdbJpnCityCriteria_t& criteria, MDB_srt_wa_tag_type& sort);
    void ProduceResult(FoundMdbJpnCity_t*& found, unsigned nameLabel);
    void ProduceResult(FoundMdbJpnCity_t*& found);

    MDB_prefecture_city_sws_type& Record() { return mRecord.Get(); }
    const MDB_prefecture_city_sws_type& Record() const { return mRecord.Get(); }

private:
    SpellRecord_t<MDB_prefecture_city_sws_type> mRecord;
};

class MdbJpnHousingAreaSearch_t
{
public:
    // Also restricts the search to the criteria's city.
    void AcceptCriteria(const MdbJpnHousingAreaCriteria_t& criteria, MDB_srt_wa_tag_type& sort);
    void ProduceResult(FoundMdbJpnHousingArea_t*& found, unsigned nameLabel);
    void ProduceResult(FoundMdbJpnHousingArea_t*& found);

    MDB_housing_area_sws_type& Record() { return mRecord.Get(); }
    const MDB_housing_area_sws_type& Record() const { return mRecord.Get(); }

private:
    SpellRecord_t<MDB_housing_area_sws_type> mRecord;
};
} // namespace mpl
