#pragma once
// The map directory of a map family: the family's MDR search index opened through a maps
// database, with its sort file (kept whole in memory), the text encoding of its labels, its
// label huffman table, map record numbers against map ids, its record getters, labels as wide
// text, the queries over its feature groups, and the searches of the find dialogs over it
// (docs/map-search.md). A directory is used by one thread; the table behind MapDirectory()
// keeps one per family and thread.

#include "MPL/directory/mpl_AddressSearch.h"
#include "MPL/directory/mpl_CitySearch.h"
#include "MPL/directory/mpl_CountrySearch.h"
#include "MPL/directory/mpl_EuroPostalCodeSearch.h"
#include "MPL/directory/mpl_FeatureSearch.h"
#include "MPL/directory/mpl_IntersectionSearch.h"
#include "MPL/directory/mpl_PlsSearch.h"
#include "MPL/directory/mpl_PostalCodeSearch.h"
#include "MPL/directory/mpl_StreetSearch.h"
#include "MPL/host/mpl_HostFiles.h"
#include "MPL/host/mpl_MapsDatabase.h"
#include "MPL/map/mpl_Map.h"

#include "GEO/geo_Position.h"
#include "GLO/glo_Optional.h"
#include "GLO/glo_SearchIter.h"
#include "UNT/MDB/index/mdb_Mdr.h"
#include "UNT/MDB/index/mdb_MdrLloc.h"
#include "UNT/MDB/index/mdb_MdrPls.h"
#include "UNT/MDB/index/mdb_MdrRecords.h"
#include "WIN/win_Encoding.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace mpl
{
class MapDirectory_t;

// Where a European postal code lies: its position, its text, the name of the country or
// state that holds it (empty when none is known), the product of its map and the map itself.
struct EuroPostalCodePosition_t
{
    geo::Position_t position;
    std::wstring postalCode;
    std::wstring containerName;
    std::uint32_t productId = 0;
    Map_t map;
};

using FoundAddresses_t =
    glo::FoundItems_t<MDB_mdr_ainfo_type, AddressSearch_t, AddressCriteria_t, MapDirectory_t>;
using FoundEuroAddresses_t =
    glo::FoundItems_t<MDB_mdr_ainfo_type, AddressSearch_t, EuroAddressCriteria_t, MapDirectory_t>;
using FoundCities_t = glo::FoundItems_t<FoundCity_t, CitySearch_t, CityCriteria_t, MapDirectory_t>;
using FoundCountries_t =
    glo::FoundItems_t<FoundCountry_t, CountrySearch_t, CountryCriteria_t, MapDirectory_t>;
using FoundStates_t =
    glo::FoundItems_t<FoundState_t, StateSearch_t, StateCriteria_t, MapDirectory_t>;
using FoundEuroPostalCodes_t = glo::FoundItems_t<FoundEuroPostalCode_t, EuroPostalCodeSearch_t,
                                                 EuroPostalCodeCriteria_t, MapDirectory_t>;
using FoundFeatures_t =
    glo::FoundItems_t<FoundFeature_t, FeatureSearch_t, FeatureCriteria_t, MapDirectory_t>;
using FoundIntersections_t = glo::FoundItems_t<MDB_mdr_iinfo_type, IntersectionSearch_t,
                                               IntersectionCriteria_t, MapDirectory_t>;
using FoundPostalCodes_t =
    glo::FoundItems_t<FoundPostalCode_t, PostalCodeSearch_t, PostalCodeCriteria_t, MapDirectory_t>;
using FoundStreets_t =
    glo::FoundItems_t<FoundStreet_t, StreetSearch_t, StreetCriteria_t, MapDirectory_t>;
using FoundPlsStates_t =
    glo::FoundItems_t<FoundPlsState_t, PlsStateSearch_t, PlsStateCriteria_t, MapDirectory_t>;
using FoundPlsTownships_t = glo::FoundItems_t<FoundPlsTownship_t, PlsTownshipSearch_t,
                                              PlsTownshipCriteria_t, MapDirectory_t>;
using FoundPlsRanges_t =
    glo::FoundItems_t<FoundPlsRange_t, PlsRangeSearch_t, PlsRangeCriteria_t, MapDirectory_t>;
using FoundPlsSections_t =
    glo::FoundItems_t<FoundPlsSection_t, PlsSectionSearch_t, PlsSectionCriteria_t, MapDirectory_t>;
using FoundPlsAreas_t =
    glo::FoundItems_t<FoundPlsArea_t, PlsAreaSearch_t, PlsAreaCriteria_t, MapDirectory_t>;

class MapDirectory_t
{
public:
    // Label option of the host side: the text in title case.
    static constexpr std::uint32_t gcLabelTitleCase = 0x800;
    static constexpr std::uint32_t gcLabelAbbreviation = 0x80;

    // An empty directory, never open.
    MapDirectory_t();
    // Opens at once (see Open); a failing open leaves the constructor.
    MapDirectory_t(std::uint16_t familyId, const MapsDatabase_t& database,
                   const std::wstring& mdrName);
    ~MapDirectory_t();
    MapDirectory_t(const MapDirectory_t&) = delete;
    MapDirectory_t& operator=(const MapDirectory_t&) = delete;

    void Init();
    // Opens mdrName of the database (closing first) with the sort file of the same name, else
    // the database's only sort file, else none (code page 1252). An engine failure throws
    // MdbException_t and leaves the directory closed.
    void Open(std::uint16_t familyId, const MapsDatabase_t& database, const std::wstring& mdrName);
    // Closes the index and drops its huffman table; the sort image and the encoding stay.
    void Close();
    bool IsOpen() const;

    const MapsDatabase_t& Database() const;
    MDB_mdr_work_area_type& WorkArea() const;
    MDB_srt_wa_tag_type& SortWorkArea() const;
    // Halts on a directory that is not open.
    std::uint16_t FamilyId() const;
    std::uint32_t MapCount() const;

    bool HasFeatureTable() const;
    bool HasStreetTable() const;
    bool HasFeatureCityTable() const;
    bool HasAddressCityTable() const;
    std::uint32_t StateOldCount() const;
    std::uint32_t StateAlphaCount() const;
    std::uint32_t StateSpellCount() const;
    bool HasStateSpellTable() const { return StateSpellCount() != 0; }
    bool HasStateTable() const { return StateOldCount() != 0 || StateSpellCount() != 0; }
    bool HasPostalCodeTable() const;
    bool HasEuroPostalCodeTable() const;
    bool HasLabelTable() const;
    std::uint32_t CountryOldCount() const;
    std::uint32_t CountryAlphaCount() const;
    std::uint32_t CountrySpellCount() const;
    bool HasCountrySpellTable() const { return CountrySpellCount() != 0; }
    bool HasCountryTable() const { return CountryOldCount() != 0 || CountrySpellCount() != 0; }
    bool HasPlsTable() const;
    bool HasLevelAddressTable() const;

    // The encoding of the sort file's code page.
    win::StringEncoding_t Encoding() const;
    // The encoding stored by the last Open; halts when the directory was never opened.
    win::StringEncoding_t Locale() const;

    // Map record numbers (1-based, in map id order) and map ids; failures throw.
    std::uint32_t ConvertMapRNumToId(std::uint32_t mapRNum) const;
    std::uint32_t ConvertMapIdToRNum(std::uint32_t mapId) const;
    // The ids of the maps; unreadable records are left out.
    void GetMapIds(std::set<std::uint32_t>& ids) const;

    // Record getters; any engine failure throws MdbException_t.
    void GetFeatureInfo(std::uint32_t record, MDB_mdr_ufeat_type& info) const;
    void GetStreetInfo(std::uint32_t record, MDB_mdr_ustreet_type& info, std::uint8_t level,
                       std::uint8_t blockMode, MDB_mdr_city_lloc_blk_info_type* block) const;
    void GetCityInfo(std::uint32_t record, MDB_mdr_ucity_type& info) const;
    void GetStateOldInfo(std::uint32_t record, MDB_mdr_ustate_type& info) const;
    void GetStateAlphaInfo(std::uint32_t record, MDB_mdr_ustate_alpha_type& info) const;
    void GetStateSpellInfo(std::uint32_t record, MDB_mdr_ustate_alpha_spl_type& info) const;
    void GetPostalCodeInfo(std::uint32_t record, MDB_mdr_upcode_type& info) const;
    void GetCountryOldInfo(std::uint32_t record, MDB_mdr_ucountry_type& info) const;
    void GetCountryAlphaInfo(std::uint32_t record, MDB_mdr_ucntry_alpha_type& info) const;
    void GetCountrySpellInfo(std::uint32_t record, MDB_mdr_ucntry_alpha_spl_type& info) const;
    void GetPlsStateInfo(std::uint32_t record, MDB_mdr_pls_ustate_type& info) const;
    void GetPlsTownshipInfo(std::uint32_t record, MDB_mdr_pls_utownship_type& info) const;
    void GetPlsRangeInfo(std::uint32_t record, MDB_mdr_pls_urange_type& info) const;
    void GetPlsSectionInfo(std::uint32_t record, MDB_mdr_pls_usection_type& info) const;
    void GetPlsObjectInfo(std::uint32_t record, MDB_mdr_pls_uobj_type& info) const;

    // The number of cities that match the city exactly.
    std::uint32_t GetCityNumMatches(std::uint32_t city) const;
    // The engine status, unchecked; the engine clears the three outputs first.
    int GetContainerLabelIds(std::uint32_t mapRNum, std::uint32_t reference,
                             std::uint32_t& cityLabel, std::uint32_t& stateLabel,
                             std::uint32_t& countryLabel) const;
    std::uint32_t GetCountryLabelId(std::uint32_t mapRNum, std::uint32_t country) const;
    std::uint32_t CityFeatureCount() const;
    std::uint32_t CityFeatureIndex(std::uint32_t groupRecord) const;
    // The 1-based place in the city group of the first city feature that begins with the
    // name; 0 when none does.
    std::uint32_t CityGroupIndexForString(const std::wstring& name) const;
    void SetSearchProgressCallback(MDB_srch_prg_cb_type callback, void* user) const;

    // Labels with the engine's options and gcLabelTitleCase; empty without a label table.
    std::wstring GetLabel(std::uint32_t labelId, std::uint32_t options) const;
    // Option 2 takes the street's own label form, else its label reference.
    std::wstring GetLabel(MDB_mdr_ustreet_type street, std::uint32_t options) const;
    // The abbreviation, else the text in title case.
    std::wstring GetLabelAbbrOrText(std::uint32_t labelId) const;
    std::wstring StateName(std::uint32_t labelId, std::uint32_t options) const;
    std::wstring CountryName(std::uint32_t labelId, std::uint32_t options) const;

    // Searches. Every first and next operation halts on a directory that is not open. The list
    // operations run the first search at once; the criteria must outlive the list, whose engine
    // state points into it. Name searches throw SearchException_t (with the searched text) when
    // the engine fails on the first result and MdbException_t on a later one; nothing found is
    // an empty list.
    FoundCities_t FindCities(const CityCriteria_t& criteria) const;
    FoundCity_t* FindFirstCity(CitySearch_t& search, const CityCriteria_t& criteria) const;
    void FindNextCity(FoundCity_t*& current, CitySearch_t& search) const;
    FoundStreets_t FindStreets(const StreetCriteria_t& criteria) const;
    FoundStreet_t* FindFirstStreet(StreetSearch_t& search, const StreetCriteria_t& criteria) const;
    void FindNextStreet(FoundStreet_t*& current, StreetSearch_t& search) const;
    FoundPostalCodes_t FindPostalCodes(const PostalCodeCriteria_t& criteria) const;
    FoundPostalCode_t* FindFirstPostalCode(PostalCodeSearch_t& search,
                                           const PostalCodeCriteria_t& criteria) const;
    void FindNextPostalCode(FoundPostalCode_t*& current, PostalCodeSearch_t& search) const;
    FoundEuroPostalCodes_t FindEuroPostalCodes(const EuroPostalCodeCriteria_t& criteria) const;
    FoundEuroPostalCode_t* FindFirstEuroPostalCode(EuroPostalCodeSearch_t& search,
                                                   const EuroPostalCodeCriteria_t& criteria) const;
    void FindNextEuroPostalCode(FoundEuroPostalCode_t*& current,
                                EuroPostalCodeSearch_t& search) const;
    FoundFeatures_t FindFeatures(const FeatureCriteria_t& criteria) const;
    FoundFeature_t* FindFirstFeature(FeatureSearch_t& search,
                                     const FeatureCriteria_t& criteria) const;
    void FindNextFeature(FoundFeature_t*& current, FeatureSearch_t& search) const;

    // House addresses and crossings run whole in the first operation into the search's slots;
    // the next operation walks the slots. A medium that went away gives an empty list.
    FoundAddresses_t FindAddresses(const AddressCriteria_t& criteria) const;
    MDB_mdr_ainfo_type* FindFirstAddress(AddressSearch_t& search,
                                         const AddressCriteria_t& criteria) const;
    void FindNextAddress(MDB_mdr_ainfo_type*& current, AddressSearch_t& search) const;
    // Houses of the number on the streets of the road nearest to a postal-code finder, within
    // the finder's state or country; the criteria's map set is not used. Its next operation is
    // FindNextAddress.
    FoundEuroAddresses_t FindEuroAddresses(const EuroAddressCriteria_t& criteria) const;
    MDB_mdr_ainfo_type* FindFirstEuroAddress(AddressSearch_t& search,
                                             const EuroAddressCriteria_t& criteria) const;
    // Places each result on its street (a point address on its own point, any other house 512
    // semicircles off the centre line on its side), opening each result's map once for a run
    // of results of one map. False when an extraction fails.
    bool ProcessAddressResults(AddressSearch_t& search) const;
    FoundIntersections_t FindIntersections(const IntersectionCriteria_t& criteria) const;
    MDB_mdr_iinfo_type* FindFirstIntersection(IntersectionSearch_t& search,
                                              const IntersectionCriteria_t& criteria) const;
    void FindNextIntersection(MDB_mdr_iinfo_type*& current, IntersectionSearch_t& search) const;

    // Public Land Survey levels; a parent record of 0 lists nothing.
    FoundPlsStates_t FindPlsStates(const PlsStateCriteria_t& criteria) const;
    FoundPlsState_t* FindFirstPlsState(PlsStateSearch_t& search,
                                       const PlsStateCriteria_t& criteria) const;
    void FindNextPlsState(FoundPlsState_t*& current, PlsStateSearch_t& search) const;
    FoundPlsTownships_t FindPlsTownships(const PlsTownshipCriteria_t& criteria) const;
    FoundPlsTownship_t* FindFirstPlsTownship(PlsTownshipSearch_t& search,
                                             const PlsTownshipCriteria_t& criteria) const;
    void FindNextPlsTownship(FoundPlsTownship_t*& current, PlsTownshipSearch_t& search) const;
    FoundPlsRanges_t FindPlsRanges(const PlsRangeCriteria_t& criteria) const;
    FoundPlsRange_t* FindFirstPlsRange(PlsRangeSearch_t& search,
                                       const PlsRangeCriteria_t& criteria) const;
    void FindNextPlsRange(FoundPlsRange_t*& current, PlsRangeSearch_t& search) const;
    FoundPlsSections_t FindPlsSections(const PlsSectionCriteria_t& criteria) const;
    FoundPlsSection_t* FindFirstPlsSection(PlsSectionSearch_t& search,
                                           const PlsSectionCriteria_t& criteria) const;
    void FindNextPlsSection(FoundPlsSection_t*& current, PlsSectionSearch_t& search) const;
    FoundPlsAreas_t FindPlsAreas(const PlsAreaCriteria_t& criteria) const;
    FoundPlsArea_t* FindFirstPlsArea(PlsAreaSearch_t& search,
                                     const PlsAreaCriteria_t& criteria) const;
    void FindNextPlsArea(FoundPlsArea_t*& current, PlsAreaSearch_t& search) const;

    // Resolves a postal-code finder record to its position, map and container name. False when
    // the record or its map entry cannot be read.
    bool FindEuroPostalCodePosition(std::uint32_t finder, EuroPostalCodePosition_t& position) const;

    // Country and state names, read once into tables and searched there. Name kinds 0 (full
    // names), 0x80 (abbreviations) or 0x10 (both, merged in collation order).
    std::vector<FoundCountry_t> FindCountries(const CountryCriteria_t& criteria) const;
    std::vector<FoundState_t> FindStates(const StateCriteria_t& criteria) const;
    FoundCountry_t* FindFirstCountry(CountrySearch_t& search,
                                     const CountryCriteria_t& criteria) const;
    void FindNextCountry(FoundCountry_t*& current, CountrySearch_t& search) const;
    FoundState_t* FindFirstState(StateSearch_t& search, const StateCriteria_t& criteria) const;
    void FindNextState(FoundState_t*& current, StateSearch_t& search) const;
    // Table walks: 0 found, 3 not found. Mode 0 finds the first name not below the text and
    // goes on to the end; any other mode walks the run of names equal to it.
    int SplfndNearestCountry(MDB_mdr_country_sws_type& record) const;
    int SplfndNextCountry(MDB_mdr_country_sws_type& record) const;
    int SplfndNearestState(MDB_mdr_state_sws_type& record) const;
    int SplfndNextState(MDB_mdr_state_sws_type& record) const;
    // Fill the tables; a build that fails leaves both kinds' tables empty for the next try.
    void BuildCountryTables() const;
    void BuildStateTables() const;
    const std::vector<FoundCountry_t>& CountryNameTable() const { return mCountryNames; }
    const std::vector<FoundCountry_t>& CountryAbbreviationTable() const
    {
        return mCountryAbbreviations;
    }
    const std::vector<FoundState_t>& StateNameTable() const { return mStateNames; }
    const std::vector<FoundState_t>& StateAbbreviationTable() const { return mStateAbbreviations; }

private:
    void ClearNameTables() const;
    std::wstring LabelText(const void* record, std::uint8_t kind, std::uint32_t options,
                           std::uint16_t line) const;
    void AttachSortImage();

    // Handed to the engine as its work area; the engine's reads move its state.
    mutable MDB_mdr_work_area_type mWorkArea;
    MDB_user_hndl_type_struct mHandle;
    glo::Optional_t<win::StringEncoding_t> mLocale;
    std::vector<std::uint8_t> mSortImage;
    std::vector<std::uint8_t> mHuffman;
    // The name tables, filled on first use and emptied by Close().
    mutable std::vector<FoundState_t> mStateNames;
    mutable std::vector<FoundState_t> mStateAbbreviations;
    mutable std::vector<FoundCountry_t> mCountryNames;
    mutable std::vector<FoundCountry_t> mCountryAbbreviations;
};

// The calling thread's directory of the family (of the map id's high 16 bits): opened on first
// use and kept until the family's product is removed; the thread's empty directory of family
// 0 when the family has none or it cannot be opened (the next call tries again). The caller
// shares the directory: a removal of its product drops only the table's share, so a search in
// progress ends on its own object.
std::shared_ptr<MapDirectory_t> MapDirectory(std::uint16_t familyId);
std::shared_ptr<MapDirectory_t> MapDirectory(std::uint32_t mapId);
// Whether the map's family has a directory and a map index that can be searched.
bool MapDirectorySearchSupported(std::uint32_t mapId);
} // namespace mpl
