#include "MPL/directory/mpl_PlsSearch.h"

#include "MPL/core/mpl_Exception.h"
#include "MPL/directory/mpl_MapDirectory.h"
#include "MPL/factory/mpl_MapFactory.h"
#include "MPL/factory/mpl_MapIndex.h"

#include "GLO/glo_Assert.h"
#include "WIN/win_ResourceString.h"

namespace mpl
{
namespace
{
// Localized texts, made once for the life of the process.
struct PlsTexts_t
{
    static win::WResourceString_t Make(const wchar_t* text, const wchar_t* table)
    {
        return win::WResourceString_t(win::ResourceId_t(text, table), __FILE__, __LINE__);
    }

    win::WResourceString_t state = Make(L"%1$@, %2$@ meridian", L"MPL");
    win::WResourceString_t unit = Make(L"%1$@%2$@%3$@ %4$@", L"MPL");
    win::WResourceString_t section = Make(L"Section %1$@", L"MPL");
    win::WResourceString_t alternate = Make(L"Alt.", L"MPL");
    win::WResourceString_t fractions[3] = {Make(L"\u00bc", L"MPL"), Make(L"\u00bd", L"MPL"),
                                           Make(L"\u00be", L"MPL")};
    win::WResourceString_t north = Make(L"N", L"GEO");
    win::WResourceString_t south = Make(L"S", L"GEO");
    win::WResourceString_t east = Make(L"E", L"GEO");
    win::WResourceString_t west = Make(L"W", L"GEO");
};

const PlsTexts_t& PlsTexts()
{
    static const PlsTexts_t texts;
    return texts;
}

std::wstring PlsFraction(std::uint8_t fraction)
{
    if (fraction < 1 || fraction > 3)
        return L"";
    return PlsTexts().fractions[fraction - 1].Str();
}

std::wstring PlsUnitName(std::uint32_t number, std::uint8_t fraction, const std::wstring& direction,
                         const std::wstring& alternate)
{
    return PlsTexts().unit.Replace(
        {std::to_wstring(number), PlsFraction(fraction), direction, alternate}, __FILE__, __LINE__);
}

std::uint32_t PlsAuxValue(const MDB_aux_info_tag_type& aux, unsigned at)
{
    return std::uint32_t(aux.block[at]) | std::uint32_t(aux.block[at + 1]) << 8 |
           std::uint32_t(aux.block[at + 2]) << 16 | std::uint32_t(aux.block[at + 3]) << 24;
}

geo::Box_t PlsObjectBox(const MDB_mdr_pls_uobj_type& object)
{
    MDB_bbox_type box{};
    box.north = static_cast<std::int32_t>(object.box[0]);
    box.east = static_cast<std::int32_t>(object.box[1]);
    box.south = static_cast<std::int32_t>(object.box[2]);
    box.west = static_cast<std::int32_t>(object.box[3]);
    return geo::Box_t(geo::Position_t(geo::Semicircle_t(box.north), geo::Semicircle_t(box.east)),
                      geo::Position_t(geo::Semicircle_t(box.south), geo::Semicircle_t(box.west)));
}

template <class Found, class Info>
Found& PlsProduce(Found*& found, std::uint32_t record, const Info& info)
{
    if (found == nullptr)
        found = new Found();
    found->record = record;
    found->info = info;
    return *found;
}
} // namespace

bool PlsAreaMatches(const MDB_aux_info_tag_type& aux, const MDB_pls_info_input_type& description)
{
    // The kind-19 block: region, meridian, township direction, fraction and number, range
    // direction, fraction and number, section (32-bit each), then the alternate flag.
    if (aux.cls != gcPlsAuxKind)
        return false;
    return PlsAuxValue(aux, 0) == description.state_id &&
           PlsAuxValue(aux, 4) == description.meridian &&
           PlsAuxValue(aux, 8) == description.township_direction &&
           PlsAuxValue(aux, 12) == description.township_fraction &&
           PlsAuxValue(aux, 16) == description.township_number &&
           PlsAuxValue(aux, 20) == description.range_direction &&
           PlsAuxValue(aux, 24) == description.range_fraction &&
           PlsAuxValue(aux, 28) == description.range_number &&
           aux.block[36] == description.range_alternate &&
           PlsAuxValue(aux, 32) == description.section_number;
}

std::wstring FoundPlsState_t::Name(const MapDirectory_t& directory, unsigned flags) const
{
    std::uint32_t label = info.label;
    if (label == 0xFFFFFFFF)
    {
        std::uint32_t city = 0;
        std::uint32_t country = 0;
        static_cast<void>(
            directory.GetContainerLabelIds(info.map, info.container, city, label, country));
    }
    return directory.GetLabel(label, flags);
}

std::wstring FoundPlsState_t::DisplayName(const MapDirectory_t& directory) const
{
    return PlsTexts().state.Replace(
        {Name(directory, MapDirectory_t::gcLabelTitleCase), std::to_wstring(info.meridian)},
        __FILE__, __LINE__);
}

std::wstring FoundPlsTownship_t::Name(const MapDirectory_t&, unsigned) const
{
    return std::to_wstring(info.number);
}

std::wstring FoundPlsTownship_t::DisplayName(const MapDirectory_t&) const
{
    const std::wstring direction =
        (info.direction == 0 ? PlsTexts().north : PlsTexts().south).Str();
    return PlsUnitName(info.number, info.fraction, direction, L"");
}

std::wstring FoundPlsRange_t::Name(const MapDirectory_t&, unsigned) const
{
    return std::to_wstring(info.number);
}

std::wstring FoundPlsRange_t::DisplayName(const MapDirectory_t&) const
{
    const std::wstring direction = (info.direction == 0 ? PlsTexts().east : PlsTexts().west).Str();
    const std::wstring alternate = info.alternate ? PlsTexts().alternate.Str() : L"";
    return PlsUnitName(info.number, info.fraction, direction, alternate);
}

std::wstring FoundPlsSection_t::Name(const MapDirectory_t&, unsigned) const
{
    return std::to_wstring(info.number);
}

std::wstring FoundPlsSection_t::DisplayName(const MapDirectory_t&) const
{
    return PlsTexts().section.Replace({std::to_wstring(info.number)}, __FILE__, __LINE__);
}

void PlsStateSearch_t::AcceptCriteria(const PlsStateCriteria_t&)
{
    current = last = 0;
}

void PlsStateSearch_t::ProduceResult(FoundPlsState_t*& found, const MapDirectory_t& directory)
{
    MDB_mdr_pls_ustate_type info{};
    directory.GetPlsStateInfo(current, info);
    PlsProduce(found, current, info);
}

void PlsTownshipSearch_t::AcceptCriteria(const PlsTownshipCriteria_t& criteria)
{
    parent = criteria.Parent();
    current = last = 0;
}

void PlsTownshipSearch_t::ProduceResult(FoundPlsTownship_t*& found, const MapDirectory_t& directory)
{
    MDB_mdr_pls_utownship_type info{};
    directory.GetPlsTownshipInfo(current, info);
    PlsProduce(found, current, info);
}

void PlsRangeSearch_t::AcceptCriteria(const PlsRangeCriteria_t& criteria)
{
    parent = criteria.Parent();
    current = last = 0;
}

void PlsRangeSearch_t::ProduceResult(FoundPlsRange_t*& found, const MapDirectory_t& directory)
{
    MDB_mdr_pls_urange_type info{};
    directory.GetPlsRangeInfo(current, info);
    PlsProduce(found, current, info);
}

void PlsSectionSearch_t::AcceptCriteria(const PlsSectionCriteria_t& criteria)
{
    parent = criteria.Parent();
    current = last = 0;
}

void PlsSectionSearch_t::ProduceResult(FoundPlsSection_t*& found, const MapDirectory_t& directory)
{
    MDB_mdr_pls_usection_type info{};
    directory.GetPlsSectionInfo(current, info);
    PlsProduce(found, current, info);
}

void PlsAreaSearch_t::AcceptCriteria(const PlsAreaCriteria_t& criteria)
{
    description = criteria.Description();
    section = criteria.Parent();
    current = last = 0;
}

void PlsAreaSearch_t::ProduceResult(FoundPlsArea_t*& found, const MapDirectory_t& directory)
{
    if (found == nullptr)
        found = new FoundPlsArea_t();
    MapIndex_t& index = MapIndex(directory.FamilyId());
    glo::Assert(index.IsOpen(), __FILE__, __LINE__);

    // Objects whose map the family index does not list cannot be opened: pass them over.
    MDB_mdr_pls_uobj_type object{};
    MapIndex_t::iterator where = index.end();
    for (;;)
    {
        directory.GetPlsObjectInfo(current, object);
        where = index.find(directory.ConvertMapRNumToId(object.map));
        if (where != index.end())
            break;
        if (!FindNext())
        {
            delete found;
            found = nullptr;
            return;
        }
    }
    description.state_id = static_cast<std::uint16_t>(object.container);
    found->productId = where->second.mProductId;
    found->mapNumber = where->second.mMapNumber;

    MapFactory_t factory = MapFactory();
    const SmartMapFactory_t guard(factory);
    factory.ChangeProduct(where->second.mProductId);
    const Map_t map =
        factory.OpenMap(where->second.mMapNumber, glo::Optional_t<unsigned int>(), L"");
    Criteria_t criteria = map.AreaCriteria();
    criteria.filter =
        Filter_t(FilterElement_t(gcPlsAreaType, gcPlsAreaSubtype), Filter_t::Inclusive);
    criteria.box = PlsObjectBox(object);
    for (const Area_t& area : map.FindAreas(criteria))
        if (PlsAreaMatches(area.aux, description))
        {
            found->area = area;
            return;
        }
    delete found;
    found = nullptr;
}
} // namespace mpl
