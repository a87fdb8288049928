#pragma once
// The map directory of a map family: the family's MDR search index opened through a maps
// database, with its sort file (kept whole in memory), the text encoding of its labels, its
// label huffman table, map record numbers against map ids, its record getters, labels as wide
// text and the queries over its feature groups. A directory is used by one thread; the
// table behind MapDirectory() keeps one per family and thread.

#include "MPL/mpl_HostFiles.h"
#include "MPL/mpl_MapsDatabase.h"

#include "GLO/glo_Optional.h"
#include "UNT/MDB/mdb_Mdr.h"
#include "UNT/MDB/mdb_MdrLloc.h"
#include "UNT/MDB/mdb_MdrPls.h"
#include "UNT/MDB/mdb_MdrRecords.h"
#include "WIN/win_Encoding.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace mpl
{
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

private:
    std::wstring LabelText(const void* record, std::uint8_t kind, std::uint32_t options,
                           std::uint16_t line) const;
    void AttachSortImage();

    // Handed to the engine as its work area; the engine's reads move its state.
    mutable MDB_mdr_work_area_type mWorkArea;
    MDB_user_hndl_type_struct mHandle;
    glo::Optional_t<win::StringEncoding_t> mLocale;
    std::vector<std::uint8_t> mSortImage;
    std::vector<std::uint8_t> mHuffman;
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
