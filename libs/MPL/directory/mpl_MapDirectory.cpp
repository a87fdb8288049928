#include "MPL/directory/mpl_MapDirectory.h"

#include "MPL/core/mpl_Exception.h"
#include "MPL/directory/mpl_FeatureSearch.h"
#include "MPL/labels/mpl_TitleCase.h"
#include "UNT/MDB/core/mdb_Status.h"

#include "GLO/glo_Assert.h"
#include "GLO/glo_String.h"
#include "UNT/MDB/core/mdb_Hooks.h"
#include "UNT/MDB/index/mdb_MdrCityFind.h"
#include "UNT/MDB/index/mdb_MdrLabels.h"

#include <algorithm>
#include <cstring>
#include <cwctype>

namespace mpl
{
namespace
{
constexpr std::uint16_t gcMapDirectoryDefaultCodePage = 1252;
constexpr std::uint32_t gcMapDirectoryCountryFlag = 0x4000;
constexpr std::uint32_t gcMapDirectoryStreetForm = 0x2;
constexpr std::uint32_t gcMapDirectoryAbbrOptions = 0x10080;
constexpr std::uint32_t gcMapDirectoryTextOptions = 0x10800;
constexpr std::uint32_t gcMapDirectoryCityGroup = 1;

// The name without its extension when it has this one (compared without case): databases list
// "FAMILY.MDR" and "FAMILY.SRT", the engine adds the extension itself.
std::wstring MapDirectoryBaseName(const std::wstring& name, const std::wstring& extension)
{
    if (name.size() <= extension.size() + 1 || name[name.size() - extension.size() - 1] != L'.')
        return name;
    for (std::size_t i = 0; i < extension.size(); ++i)
        if (static_cast<wchar_t>(std::towupper(
                static_cast<wint_t>(name[name.size() - extension.size() + i]))) != extension[i])
            return name;
    return name.substr(0, name.size() - extension.size() - 1);
}

// The sort file of an index: the one named like the index, else the only one, else none.
glo::Optional_t<std::wstring> MapDirectorySortName(const std::vector<std::wstring>& files,
                                                   const std::wstring& mdrBase)
{
    std::vector<std::wstring> names;
    for (const std::wstring& file : files)
        names.push_back(MapDirectoryBaseName(file, L"SRT"));
    if (std::find(names.begin(), names.end(), mdrBase) != names.end())
        return glo::Optional_t<std::wstring>(mdrBase);
    if (names.size() == 1)
        return glo::Optional_t<std::wstring>(names.front());
    return glo::Optional_t<std::wstring>();
}

void MapDirectoryCheck(int status, std::uint16_t line, const char* function)
{
    MdbAssert(status, __FILE__, line, MdbStrict, 0, function);
}
} // namespace

MapDirectory_t::MapDirectory_t() : mWorkArea{}
{
    MDB_init_mdr_work_area(&mWorkArea);
}

MapDirectory_t::MapDirectory_t(std::uint16_t familyId, const MapsDatabase_t& database,
                               const std::wstring& mdrName)
    : MapDirectory_t()
{
    Open(familyId, database, mdrName);
}

MapDirectory_t::~MapDirectory_t()
{
    Close();
}

void MapDirectory_t::Init()
{
    MDB_init_mdr_work_area(&mWorkArea);
}

void MapDirectory_t::Open(std::uint16_t familyId, const MapsDatabase_t& database,
                          const std::wstring& mdrName)
{
    Close();
    const std::wstring mdrBase = MapDirectoryBaseName(mdrName, L"MDR");
    const glo::Optional_t<std::wstring> sortName =
        MapDirectorySortName(database.FindAllSort(), mdrBase);
    const std::string mdr = EngineFileName(mdrBase);
    const std::string sort = sortName.IsKnown() ? EngineFileName(sortName.Value()) : "";

    InstallHostFileHooks();
    mHandle.database = database;
    mHandle.family_id = familyId;
    const int status = !EngineHoldsWhole(mdr) || !EngineHoldsWhole(sort)
                           ? MDB_STATUS_FAILURE
                           : MDB_mdr_open(&mWorkArea, mdr.c_str(),
                                          sortName.IsKnown() ? sort.c_str() : nullptr, &mHandle);
    if (status != MDB_STATUS_SUCCESS)
        MDB_mdr_close(&mWorkArea);
    MdbAssert(status, __FILE__, __LINE__, MdbStrict, 0, "MDB_mdr_open");

    if (mWorkArea.srt_wa.code_page == 0)
        mWorkArea.srt_wa.code_page = gcMapDirectoryDefaultCodePage;
    mLocale = Encoding();

    const std::uint64_t huffmanBytes =
        std::uint64_t(mWorkArea.huff_tbl.rec_size) * mWorkArea.huff_tbl.count;
    if (huffmanBytes != 0)
    {
        // The table lies inside the file (checked at open), which bounds it.
        mHuffman.assign(static_cast<std::size_t>(huffmanBytes), 0);
        mWorkArea.huff_buffer = mHuffman.data();
        const int huffman = MDB_mdr_init_huff_tbl(&mWorkArea);
        if (huffman != 0)
            Close();
        MdbAssert(huffman, __FILE__, __LINE__, MdbStrict, 0, "MDB_mdr_init_huff_tbl");
    }
    AttachSortImage();
}

void MapDirectory_t::AttachSortImage()
{
    MDB_srt_wa_tag_type& srt = mWorkArea.srt_wa;
    if (!MDB_fopen_chk(srt.srt_file))
        return;
    mSortImage = ReadSortImage(srt.srt_file);
    if (mSortImage.empty())
        return;
    srt.image = mSortImage.data();
    srt.image_size = static_cast<std::uint32_t>(mSortImage.size());
}

void MapDirectory_t::Close()
{
    MDB_mdr_close(&mWorkArea);
    mWorkArea.huff_buffer = nullptr;
    mHuffman.clear();
    mHuffman.shrink_to_fit();
    ClearNameTables();
}

bool MapDirectory_t::IsOpen() const
{
    return mWorkArea.mdr_file != nullptr;
}

const MapsDatabase_t& MapDirectory_t::Database() const
{
    return mHandle.database;
}

MDB_mdr_work_area_type& MapDirectory_t::WorkArea() const
{
    return mWorkArea;
}

MDB_srt_wa_tag_type& MapDirectory_t::SortWorkArea() const
{
    return mWorkArea.srt_wa;
}

std::uint16_t MapDirectory_t::FamilyId() const
{
    glo::Assert(IsOpen(), __FILE__, __LINE__);
    return mHandle.family_id;
}

std::uint32_t MapDirectory_t::MapCount() const
{
    return mWorkArea.map_tbl.count;
}

bool MapDirectory_t::HasFeatureTable() const
{
    return mWorkArea.feat_tbl.count != 0;
}

bool MapDirectory_t::HasStreetTable() const
{
    return mWorkArea.city_lloc_tbl.count != 0 || mWorkArea.state_lloc_tbl.count != 0 ||
           mWorkArea.cntry_lloc_tbl.count != 0;
}

bool MapDirectory_t::HasFeatureCityTable() const
{
    std::uint32_t values[2] = {};
    return mWorkArea.feat_hdr_tbl.count != 0 &&
           MDB_mdr_get_feat_hdr_rec(&mWorkArea, values, 1) == 0 &&
           values[0] == gcMapDirectoryCityGroup;
}

bool MapDirectory_t::HasAddressCityTable() const
{
    return mWorkArea.city_tbl.count != 0;
}

std::uint32_t MapDirectory_t::StateOldCount() const
{
    return mWorkArea.state_tbl.count;
}

std::uint32_t MapDirectory_t::StateAlphaCount() const
{
    return mWorkArea.state_alpha_tbl.count;
}

std::uint32_t MapDirectory_t::StateSpellCount() const
{
    return mWorkArea.state_spell_tbl.count;
}

bool MapDirectory_t::HasPostalCodeTable() const
{
    return mWorkArea.pcode_tbl.count != 0;
}

bool MapDirectory_t::HasEuroPostalCodeTable() const
{
    return mWorkArea.pcode_fndr_tbl.count != 0;
}

bool MapDirectory_t::HasLabelTable() const
{
    return mWorkArea.str_tbl.size != 0;
}

std::uint32_t MapDirectory_t::CountryOldCount() const
{
    return mWorkArea.cntry_tbl.count;
}

std::uint32_t MapDirectory_t::CountryAlphaCount() const
{
    return mWorkArea.cntry_alpha_tbl.count;
}

std::uint32_t MapDirectory_t::CountrySpellCount() const
{
    return mWorkArea.cntry_spell_tbl.count;
}

bool MapDirectory_t::HasPlsTable() const
{
    return mWorkArea.pls[MDB_MDR_PLS_STATES].count != 0;
}

bool MapDirectory_t::HasLevelAddressTable() const
{
    return mWorkArea.japan_addr_tbl.count != 0;
}

win::StringEncoding_t MapDirectory_t::Encoding() const
{
    return win::EncodingOfWindowsCodePage(mWorkArea.srt_wa.code_page);
}

win::StringEncoding_t MapDirectory_t::Locale() const
{
    glo::Assert(mLocale.IsKnown(), __FILE__, __LINE__);
    return mLocale.Value();
}

std::uint32_t MapDirectory_t::ConvertMapRNumToId(std::uint32_t mapRNum) const
{
    std::uint32_t id = 0;
    const int status = MDB_mdr_map_rnum_to_id(&mWorkArea, mapRNum, &id);
    const std::wstring record = L"RecNum: " + std::to_wstring(mapRNum) + L"\n";
    if (status != MDB_STATUS_SUCCESS)
        throw MdbException_t(__FILE__, __LINE__, status, record + L"Bad record num\n");
    if (id == 0)
        throw Exception_t(__FILE__, __LINE__, record + L"Bad map id result\n");
    return id;
}

std::uint32_t MapDirectory_t::ConvertMapIdToRNum(std::uint32_t mapId) const
{
    std::uint32_t record = 0;
    const int status = MDB_mdr_map_id_to_rnum(&mWorkArea, mapId, &record);
    if (status != MDB_STATUS_SUCCESS)
        throw MdbException_t(__FILE__, __LINE__, status,
                             L"MapId: " + std::to_wstring(mapId) + L"\nBad map id\n");
    return record;
}

void MapDirectory_t::GetMapIds(std::set<std::uint32_t>& ids) const
{
    ids.clear();
    for (std::uint32_t i = 0; i < MapCount(); ++i)
    {
        const std::uint64_t at =
            mWorkArea.map_tbl.offset + std::uint64_t(i) * mWorkArea.map_tbl.rec_size;
        std::uint8_t bytes[4] = {};
        if (at > 0x7FFFFFFF || mdb_fread(mWorkArea.mdr_file, static_cast<std::int32_t>(at), bytes,
                                         sizeof bytes, nullptr) != 0)
            continue;
        ids.insert(std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 |
                   std::uint32_t(bytes[2]) << 16 | std::uint32_t(bytes[3]) << 24);
    }
}

void MapDirectory_t::GetFeatureInfo(std::uint32_t record, MDB_mdr_ufeat_type& info) const
{
    info = {};
    MapDirectoryCheck(MDB_mdr_get_feat(&mWorkArea, &info, record), __LINE__, "MDB_mdr_get_feat");
}

void MapDirectory_t::GetStreetInfo(std::uint32_t record, MDB_mdr_ustreet_type& info,
                                   std::uint8_t level, std::uint8_t blockMode,
                                   MDB_mdr_city_lloc_blk_info_type* block) const
{
    info = {};
    MapDirectoryCheck(MDB_mdr_get_lloc_rec(&mWorkArea, &info, record, level, blockMode, block),
                      __LINE__, "MDB_mdr_get_lloc_rec");
}

void MapDirectory_t::GetCityInfo(std::uint32_t record, MDB_mdr_ucity_type& info) const
{
    info = {};
    MapDirectoryCheck(MDB_mdr_get_city(&mWorkArea, &info, record), __LINE__, "MDB_mdr_get_city");
}

void MapDirectory_t::GetStateOldInfo(std::uint32_t record, MDB_mdr_ustate_type& info) const
{
    info = {};
    MapDirectoryCheck(MDB_mdr_get_state(&mWorkArea, &info, record), __LINE__, "MDB_mdr_get_state");
}

void MapDirectory_t::GetStateAlphaInfo(std::uint32_t record, MDB_mdr_ustate_alpha_type& info) const
{
    info = {};
    MapDirectoryCheck(MDB_mdr_get_state_alpha(&mWorkArea, &info, record), __LINE__,
                      "MDB_mdr_get_state_alpha");
}

void MapDirectory_t::GetStateSpellInfo(std::uint32_t record,
                                       MDB_mdr_ustate_alpha_spl_type& info) const
{
    info = {};
    MapDirectoryCheck(MDB_mdr_get_state_alpha_spl(&mWorkArea, &info, record), __LINE__,
                      "MDB_mdr_get_state_alpha_spl");
}

void MapDirectory_t::GetPostalCodeInfo(std::uint32_t record, MDB_mdr_upcode_type& info) const
{
    info = {};
    MapDirectoryCheck(MDB_mdr_get_pcode(&mWorkArea, &info, record), __LINE__, "MDB_mdr_get_pcode");
}

void MapDirectory_t::GetCountryOldInfo(std::uint32_t record, MDB_mdr_ucountry_type& info) const
{
    info = {};
    MapDirectoryCheck(MDB_mdr_get_country(&mWorkArea, &info, record), __LINE__,
                      "MDB_mdr_get_country");
}

void MapDirectory_t::GetCountryAlphaInfo(std::uint32_t record,
                                         MDB_mdr_ucntry_alpha_type& info) const
{
    info = {};
    MapDirectoryCheck(MDB_mdr_get_cntry_alpha(&mWorkArea, &info, record), __LINE__,
                      "MDB_mdr_get_cntry_alpha");
}

void MapDirectory_t::GetCountrySpellInfo(std::uint32_t record,
                                         MDB_mdr_ucntry_alpha_spl_type& info) const
{
    info = {};
    MapDirectoryCheck(MDB_mdr_get_cntry_alpha_spl(&mWorkArea, &info, record), __LINE__,
                      "MDB_mdr_get_cntry_alpha_spl");
}

void MapDirectory_t::GetPlsStateInfo(std::uint32_t record, MDB_mdr_pls_ustate_type& info) const
{
    info = {};
    MapDirectoryCheck(MDB_mdr_get_pls_state(&mWorkArea, record, &info), __LINE__,
                      "MDB_mdr_get_pls_state");
}

void MapDirectory_t::GetPlsTownshipInfo(std::uint32_t record,
                                        MDB_mdr_pls_utownship_type& info) const
{
    info = {};
    MapDirectoryCheck(MDB_mdr_get_pls_township(&mWorkArea, record, &info), __LINE__,
                      "MDB_mdr_get_pls_township");
}

void MapDirectory_t::GetPlsRangeInfo(std::uint32_t record, MDB_mdr_pls_urange_type& info) const
{
    info = {};
    MapDirectoryCheck(MDB_mdr_get_pls_range(&mWorkArea, record, &info), __LINE__,
                      "MDB_mdr_get_pls_range");
}

void MapDirectory_t::GetPlsSectionInfo(std::uint32_t record, MDB_mdr_pls_usection_type& info) const
{
    info = {};
    MapDirectoryCheck(MDB_mdr_get_pls_section(&mWorkArea, record, &info), __LINE__,
                      "MDB_mdr_get_pls_section");
}

void MapDirectory_t::GetPlsObjectInfo(std::uint32_t record, MDB_mdr_pls_uobj_type& info) const
{
    info = {};
    MapDirectoryCheck(MDB_mdr_get_pls_obj(&mWorkArea, record, &info), __LINE__,
                      "MDB_mdr_get_pls_obj");
}

std::uint32_t MapDirectory_t::GetCityNumMatches(std::uint32_t city) const
{
    std::uint32_t first = 0xFFFFFFFF;
    std::uint32_t count = 0;
    MapDirectoryCheck(MDB_mdr_find_exact_city_matches(&mWorkArea, city, &first, &count), __LINE__,
                      "MDB_mdr_find_exact_city_matches");
    return count;
}

int MapDirectory_t::GetContainerLabelIds(std::uint32_t mapRNum, std::uint32_t reference,
                                         std::uint32_t& cityLabel, std::uint32_t& stateLabel,
                                         std::uint32_t& countryLabel) const
{
    return MDB_mdr_get_city_st_cntry(&mWorkArea, mapRNum, reference, &cityLabel, &stateLabel,
                                     &countryLabel, false);
}

std::uint32_t MapDirectory_t::GetCountryLabelId(std::uint32_t mapRNum, std::uint32_t country) const
{
    std::uint32_t city = 0;
    std::uint32_t state = 0;
    std::uint32_t countryLabel = 0;
    // The status is of no use here: a failure leaves the label cleared.
    static_cast<void>(GetContainerLabelIds(mapRNum, country | gcMapDirectoryCountryFlag, city,
                                           state, countryLabel));
    return countryLabel;
}

std::uint32_t MapDirectory_t::CityFeatureCount() const
{
    if (mWorkArea.feat_hdr_tbl.count == 0)
        return 0;
    std::uint32_t first[2] = {};
    MapDirectoryCheck(MDB_mdr_get_feat_hdr_rec(&mWorkArea, first, 1), __LINE__,
                      "MDB_mdr_get_feat_hdr_rec");
    if (first[0] != gcMapDirectoryCityGroup)
        return 0;
    if (mWorkArea.feat_hdr_tbl.count == 1)
        return mWorkArea.feat_tbl.count;
    std::uint32_t second[2] = {};
    MapDirectoryCheck(MDB_mdr_get_feat_hdr_rec(&mWorkArea, second, 2), __LINE__,
                      "MDB_mdr_get_feat_hdr_rec");
    return second[1] - first[1];
}

std::uint32_t MapDirectory_t::CityFeatureIndex(std::uint32_t groupRecord) const
{
    std::uint32_t values[2] = {};
    MapDirectoryCheck(MDB_mdr_get_feat_grp_rec(&mWorkArea, values, groupRecord), __LINE__,
                      "MDB_mdr_get_feat_grp_rec");
    const unsigned size = mWorkArea.feat_grp_tbl.rec_size;
    if (size < 2 || size > 5)
        return values[1];
    return values[1] & ~(std::uint32_t(1) << (size * 8 - 9));
}

std::uint32_t MapDirectory_t::CityGroupIndexForString(const std::wstring& name) const
{
    const MdrFilter_t cities(MdrFilterElement_t(std::uint8_t(gcMapDirectoryCityGroup),
                                                MdrFilterElement_t::gcAllSubtypes));
    const FeatureCriteria_t criteria(name, Locale(), Encoding(), cities, CscFilterInfo_t(), {},
                                     MDB_MDR_SPL_MODE_EXACT);
    FeatureSearch_t search;
    search.AcceptCriteria(criteria, SortWorkArea());
    const int status =
        MDB_mdr_splfnd_nrst_feat(&mWorkArea, criteria.Text().c_str(), &search.Record(), 0);
    MdbAssert(status, __FILE__, __LINE__, MdbNotFoundOk, 0, "MDB_mdr_splfnd_nrst_feat");
    if (status != MDB_STATUS_SUCCESS)
        return 0;
    std::uint32_t group = 0;
    std::uint32_t subtype = 0;
    std::uint32_t position = 0;
    MapDirectoryCheck(MDB_mdr_get_grp_stype_for_feat_id(
                          &mWorkArea, static_cast<std::uint32_t>(search.Record().feature), &group,
                          &subtype, &position),
                      __LINE__, "MDB_mdr_get_grp_stype_for_feat_id");
    return position;
}

void MapDirectory_t::SetSearchProgressCallback(MDB_srch_prg_cb_type callback, void* user) const
{
    static_cast<void>(MDB_mdr_set_srch_prg_cb(&mWorkArea, callback, user));
}

std::wstring MapDirectory_t::LabelText(const void* record, std::uint8_t kind, std::uint32_t options,
                                       std::uint16_t line) const
{
    if (!HasLabelTable())
        return {};
    char text[gcMdrLabelBuffer] = {};
    const std::uint32_t engineOptions = (options & ~gcLabelTitleCase) | MDB_MDR_LBL_INDEX_CODE_PAGE;
    MapDirectoryCheck(
        MDB_mdr_get_lbl(&mWorkArea, record, kind, text, gcMdrLabelBuffer, engineOptions), line,
        "MDB_mdr_get_lbl");
    std::wstring label = glo::wstring(std::string(text, ::strnlen(text, sizeof text)), Encoding());
    if (options & gcLabelTitleCase)
        TitleCase(label, Locale());
    return label;
}

std::wstring MapDirectory_t::GetLabel(std::uint32_t labelId, std::uint32_t options) const
{
    return LabelText(&labelId, MDB_MDR_LBL_STRING, options, __LINE__);
}

std::wstring MapDirectory_t::GetLabel(MDB_mdr_ustreet_type street, std::uint32_t options) const
{
    if (options & gcMapDirectoryStreetForm)
        return LabelText(&street, MDB_MDR_LBL_STREET_BODY, options, __LINE__);
    return LabelText(&street.str_offset, MDB_MDR_LBL_STRING, options, __LINE__);
}

std::wstring MapDirectory_t::GetLabelAbbrOrText(std::uint32_t labelId) const
{
    std::wstring text = GetLabel(labelId, gcMapDirectoryAbbrOptions);
    if (text.empty())
        text = GetLabel(labelId, gcMapDirectoryTextOptions);
    return text;
}

std::wstring MapDirectory_t::StateName(std::uint32_t labelId, std::uint32_t options) const
{
    if (options & gcLabelAbbreviation)
        return GetLabelAbbrOrText(labelId);
    return GetLabel(labelId, options);
}

std::wstring MapDirectory_t::CountryName(std::uint32_t labelId, std::uint32_t options) const
{
    if (options == gcLabelAbbreviation)
        return GetLabelAbbrOrText(labelId);
    return GetLabel(labelId, options);
}
} // namespace mpl
