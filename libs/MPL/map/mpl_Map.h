#pragma once
// One open map as an object. A map owns, shared with its copies, the engine work area on
// which every engine call for it runs and the host handle through which the engine opens its
// files from a maps database; copies therefore share one engine state (level, boxes, filters,
// search positions) and are used by one thread at a time. Each object keeps caches of its own:
// the map's info record and the decoded label texts.
//
// The label cache has no bound while the map stays open: every (label id, options) decoded is
// kept until Close. Calling a member that needs an open map on a closed one is a programming
// error and halts (glo::Assert); engine failures throw mpl::MdbException_t (mpl_Exception.h).

#include "MPL/core/mpl_Criteria.h"
#include "MPL/core/mpl_EntryPoint.h"
#include "MPL/core/mpl_Features.h"
#include "MPL/core/mpl_LabelCache.h"
#include "MPL/core/mpl_MapWorkArea.h"
#include "MPL/filter/mpl_Filter.h"
#include "MPL/host/mpl_HostFiles.h"
#include "MPL/host/mpl_MapsDatabase.h"
#include "MPL/map/mpl_MapJapan.h"
#include "MPL/map/mpl_MdbCity.h"
#include "MPL/map/mpl_MdbJpn.h"

#include "GEO/geo_Box.h"
#include "GEO/geo_MapEngineTypes.h"
#include "GLO/glo_Optional.h"
#include "GLO/glo_SearchIter.h"
#include "GLO/glo_SmartPtr.h"
#include "TDB/tdb_MapExtents.h"
#include "UNT/MDB/graph/mdb_LinkRoute.h"
#include "UNT/MDB/search/mdb_NearestAddr.h"
#include "UNT/MDB/search/mdb_NrstLines.h"
#include "UNT/MDB/search/mdb_NrstPoints.h"
#include "UNT/MDB/search/mdb_NrstXlines.h"
#include "UNT/MDB/sidefiles/mdb_MapInfo.h"
#include "UNT/MDB/tile/mdb_Csc.h"
#include "UNT/MDB/tile/mdb_ExitService.h"
#include "UNT/MDB/tile/mdb_Japan.h"
#include "UNT/MDB/tile/mdb_LocalFields.h"
#include "UNT/MDB/tile/mdb_Marine.h"
#include "UNT/MDB/tile/mdb_PointInfo.h"
#include "UNT/MDB/tile/mdb_Points.h"
#include "UNT/MDB/tile/mdb_TextEntities.h"
#include "WIN/win_Encoding.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace mpl
{
class Map_t;

// The results of an area, line or point search of one map, and of its nearest-area search.
// The scan position lives in the work area that the map's copies share: starting a search
// restarts the scan of any other range of that work area still being walked.
using FoundAreas_t = glo::FoundItems_t<Area_t, int, Criteria_t, Map_t>;
using FoundLines_t = glo::FoundItems_t<Line_t, int, Criteria_t, Map_t>;
using FoundPoints_t = glo::FoundItems_t<Point_t, int, Criteria_t, Map_t>;
using FoundNrstAreas_t = glo::FoundItems_t<Area_t, scposn_type, NrstCriteria_t, Map_t>;

// The routing side of a map: the services of an exit, the texts of the text-entity table and
// the lines of a road link.
// The services current .. end - 1 of one exit.
struct ServiceSearch_t
{
    std::uint32_t current = 0;
    std::uint32_t end = 0;
};

// One entry of the map's text-entity table: its text in the map's code page, whole, and its
// kind (the engine's type byte, 0 to 4).
struct TextEntity_t
{
    std::string text;
    std::uint8_t type = 0;
    void Type(std::uint8_t engineType) { type = engineType; }
};

struct TextEntityWorkspace_t
{
    MDB_txt_unpck_ws_type state{};
    // One engine chunk: at most 150 characters and a terminating zero.
    char buffer[151] = {};
};

using FoundServices_t = glo::FoundItems_t<MDB_ex_srvc_type, ServiceSearch_t, std::uint32_t, Map_t>;
using FoundLightFlashes_t =
    glo::FoundItems_t<MDB_light_flash_type, MDB_light_flash_sws_type, MDB_aux_info_tag_type, Map_t>;
using FoundLightSectors_t =
    glo::FoundItems_t<MDB_light_sctr_type, MDB_light_sctr_sws_type, MDB_aux_info_tag_type, Map_t>;
using FoundTextEntities_t =
    glo::FoundItems_t<TextEntity_t, TextEntityWorkspace_t, std::uint32_t, Map_t>;
// The lines of a road link, each with its shape (mpl::Line_t::main).
using FoundLinkLines_t = glo::FoundItems_t<Line_t, MDB_ulnk_hdr_type, MDB_ulnk_hdr_type, Map_t>;

// The cities of one map whose names begin with the typed text. The map object keeps the name
// of its running city search: two city searches on one map object must not be interleaved
// (starting one restarts it).
using FoundMdbCities_t =
    glo::FoundItems_t<FoundMdbCity_t, MdbCitySearch_t, MdbCityCriteria_t, Map_t>;
// The Japanese address units of one map whose names begin with the typed text.
using FoundMdbJpnPrefectures_t =
    glo::FoundItems_t<FoundMdbJpnPrefecture_t, MdbJpnPrefectureSearch_t, MdbJpnPrefectureCriteria_t,
                      Map_t>;
using FoundMdbJpnCities_t =
    glo::FoundItems_t<FoundMdbJpnCity_t, MdbJpnCitySearch_t, MdbJpnCityCriteria_t, Map_t>;
using FoundMdbJpnHousingAreas_t =
    glo::FoundItems_t<FoundMdbJpnHousingArea_t, MdbJpnHousingAreaSearch_t,
                      MdbJpnHousingAreaCriteria_t, Map_t>;

class Map_t : public tdb::MapExtentsIntf_t
{
public:
    // Label option bits the map itself acts on; the others pass to the engine unchanged.
    static constexpr std::uint32_t gcLabelTitleCase = 0x800;
    static constexpr std::uint32_t gcLabelUncachedLine = 0x8000;
    static constexpr std::uint32_t gcLabelAbbreviation = 0x80;
    // The label buffer: 151 wide characters.
    static constexpr std::size_t gcLabelChars = 151;

    // An unopened map: product id 0, ASCII text encoding, empty caches.
    Map_t();
    // Opens at once (see Open); an exception of Open leaves the constructor.
    Map_t(std::uint32_t productId, const MapsDatabase_t& database, const std::wstring& mapName,
          const std::wstring& sortName);
    Map_t(std::uint32_t productId, const MapsDatabase_t& database, const std::wstring& mapName,
          const MDB_srt_wa_tag_type& sort);
    // Shares the other's open map; the caches start empty.
    Map_t(const Map_t& other);
    // Closes this map, then shares the other's; assigning a map to itself changes nothing.
    Map_t& operator=(const Map_t& other);
    ~Map_t() override;

    // Opens the map mapName of the database with the sort table sortName (ASCII names). On an
    // engine failure throws MdbException_t with "Image: ", "Map: " and "Sort: " lines, or what
    // a file of the database threw while the engine read it; the map is then not open (it
    // still holds its work area until Close or the next Open).
    void Open(std::uint32_t productId, const MapsDatabase_t& database, const std::wstring& mapName,
              const std::wstring& sortName);
    // Opens the map without a sort table of its own and reads the sort table of an open sort
    // work area through a read position of its own. When that position cannot be made, throws
    // MdbException_t (status 1) and leaves the map closed and the caller's sort file alone.
    void Open(std::uint32_t productId, const MapsDatabase_t& database, const std::wstring& mapName,
              const MDB_srt_wa_tag_type& sort);
    // Lets go of the open map and empties the caches; closing a closed map does nothing.
    void Close();
    bool IsOpen() const override { return mOpen; }

    MapsDatabase_t& Database();
    const MapsDatabase_t& Database() const;
    // Need a work area (not necessarily an open map).
    MDB_work_area_tag_type& WorkArea() const;
    MDB_srt_wa_tag_type& SortWorkArea() const;
    // Keeps the sort table bytes the sort work area reads alive with the work area, shared by
    // this map's copies (a work area needed).
    void HoldSortTable(std::shared_ptr<const std::vector<std::uint8_t>> bytes) const;
    MDB_user_hndl_type_struct& UserHandle() const;

    std::uint32_t Id() const;
    std::uint32_t ProductId() const { return mProductId; }
    std::wstring Name() const;
    // The encoding of the map's code page (a work area needed).
    win::StringEncoding_t Encoding() const;
    // The encoding kept by the last Open: ASCII before the first one.
    win::StringEncoding_t Locale() const { return mEncoding; }
    // The map info record, read once and kept until Close.
    const MDB_map_info_tag_type& Info() const;
    std::uint16_t Series() const;
    // Series 1, 2, 3, 4, 5, 15 or 30.
    bool IsBaseMap() const;
    bool IsPartial() const;
    // 0 when info flag 0x40 is set, else 1 when flag 0x8000 is set, else 2.
    std::uint8_t BackgroundType() const;

    // The effective resolution of the current level.
    std::uint8_t Resolution() const;
    // Makes current the level for the resolution (nothing on a map that is not open).
    void Resolution(std::uint8_t bits) const;
    // The coded resolution of the highest and of the lowest usable level (with subdivisions,
    // not inherited). A map without a usable level throws MdbException_t (status 1).
    std::uint8_t MinResolution() const;
    std::uint8_t MaxResolution() const;

    geo::Box_t Extents() const override;
    geo::Box_t BoundingBox() const;
    // Sets the search box and clears the exclusion box (nothing on a map that is not open).
    void BoundingBox(const geo::Box_t& box) const;
    void SearchCircle(const geo::Circle_t& circle) const;
    // Unknown when the exclusion box is the engine's invalid box.
    glo::Optional_t<geo::Box_t> ExclusionaryBoundingBox() const;
    void ExclusionaryBoundingBox(const glo::Optional_t<geo::Box_t>& box) const;
    void ExclusionarySearchCircle(const glo::Optional_t<geo::Circle_t>& circle) const;
    // The engine's type filters of searches (a map that is not open halts). The setters copy
    // the filter as given, mode and elements (nothing on a map that is not open).
    const Filter_t& AreaTypes() const;
    const Filter_t& LineTypes() const;
    const Filter_t& PointTypes() const;
    void ValidAreaTypes(const Filter_t& filter) const;
    void ValidLineTypes(const Filter_t& filter) const;
    void ValidPointTypes(const Filter_t& filter) const;

    // Makes the area filter an inclusive one of the type with all its subtypes (nothing on a
    // map that is not open).
    void ValidAreaType(std::uint16_t type) const;
    // The current resolution, search box and filter of the kind.
    Criteria_t AreaCriteria() const;
    Criteria_t LineCriteria() const;
    Criteria_t PointCriteria() const;
    // Whether the current level holds a type of the kind that its current filter lets through.
    bool HaveAreaData() const;
    bool HaveLineData() const;
    bool HavePointData() const;
    // Called as (0, 0, user) by the map's name searches; an answer of 0 cancels the search.
    void SetSearchProgressCallback(std::uint8_t (*progress)(std::uint8_t, std::uint8_t, void*),
                                   void* user) const;

    // Searches at the criteria's resolution, in its box (the exclusion box is cleared), with
    // its filter; all three stay in force afterwards. Status 3 (nothing more) and 4
    // (cancelled) end the results; any other engine failure throws MdbException_t.
    FoundAreas_t FindAreas(const Criteria_t& criteria) const;
    FoundLines_t FindLines(const Criteria_t& criteria) const;
    FoundPoints_t FindPoints(const Criteria_t& criteria) const;
    // The areas whose polygon contains the criteria's position, in the engine's scan order.
    FoundNrstAreas_t FindNrstAreas(const NrstCriteria_t& criteria) const;
    // The getters of those ranges: a new item or null; the next getters refresh the item or
    // delete it and set it to null.
    Area_t* GetFirstArea(int& unused, const Criteria_t& criteria) const;
    void GetNextArea(Area_t*& area, int& unused) const;
    Line_t* GetFirstLine(int& unused, const Criteria_t& criteria) const;
    void GetNextLine(Line_t*& line, int& unused) const;
    Point_t* GetFirstPoint(int& unused, const Criteria_t& criteria) const;
    void GetNextPoint(Point_t*& point, int& unused) const;
    Area_t* GetFirstNrstArea(scposn_type& at, const NrstCriteria_t& criteria) const;
    void GetNextNrstArea(Area_t*& area, scposn_type& at) const;

    // The extended info of the point (engine point-info options passed through: the texts are
    // system text unless they ask for map text); on a map that writes house numbers after the
    // street the address is reordered so. An engine failure throws MdbException_t.
    MDB_upinfo_tag_type ExtendedPoint(const Point_t& point, unsigned options) const;
    // Map info flag 0x1000.
    bool AddrNumberIsAfterStreet() const;
    // The point's entry points in the engine's order; none without extended info.
    std::vector<EntryPoint_t> GetEntryPoints(const Point_t& point) const;

    // The house number (engine display format) and the street in the map's order, one space
    // between them.
    std::wstring MakeAddress(int number, unsigned char format, const std::wstring& street) const;
    // Map info flag 0x2000.
    bool PostalCodeIsBeforeCity() const;
    std::uint32_t StateCount() const;
    std::uint32_t CountryCount() const;
    // The label id of the record; an index the engine rejects throws MdbException_t.
    std::uint32_t GetStateLabelId(unsigned index) const;
    std::uint32_t GetCountryLabelId(unsigned index) const;
    // The text of a label id; options 128 give the abbreviation (the title-cased text when the
    // label has none), other options the label read with them.
    std::wstring StateName(unsigned labelId, unsigned options) const;
    std::wstring CountryName(unsigned labelId, unsigned options) const;

    // The street address (title case), phone, city (title case), state, postal code and country
    // of a point's extended info, its texts read as system text (as ExtendedPoint gives them
    // without a map-text option). Only info of point class 0 has them: any other leaves every text
    // as it is; a text the info does not give keeps its value.
    void LocationInfo(const MDB_upinfo_tag_type& info, std::wstring& street, std::wstring& city,
                      std::wstring& state, std::wstring& postalCode, std::wstring& country,
                      std::wstring& phone) const;
    // The city (title case), state, postal code and country of one side of a nearest address;
    // a text the address does not give keeps its value.
    void LocationInfo(const MDB_nrst_adrs_side_type& address, std::wstring& city,
                      std::wstring& state, std::wstring& postalCode, std::wstring& country) const;

    // The map's city table.
    bool HasCityTable() const;
    std::uint32_t CityCount() const;
    // Sets the record's city index; reads the record unless the index is all ones. An engine
    // failure throws MdbException_t.
    void GetCityInfo(unsigned index, MDB_ucity_type& city) const;
    // The cities that are map points, in the engine's order. With the prefix mode the search
    // ends at the first name that does not begin with the typed text. The typed name is kept
    // in this map object: two city searches on one object must not be walked interleaved;
    // starting a new search restarts it.
    FoundMdbCities_t FindCities(const MdbCityCriteria_t& criteria) const;
    FoundMdbCity_t* FindFirstCity(MdbCitySearch_t& search, const MdbCityCriteria_t& criteria) const;
    void FindNextCity(FoundMdbCity_t*& found, MdbCitySearch_t& search) const;

    // The Japanese address tables.
    bool HasJpnAddressTable() const;
    // Names are searched by the alternate labels (any of bits 0x78 of the city table's flags).
    bool HasJpnAddressAlternateSearch() const;
    // One unit (numbered from 1); an engine failure, an index out of range included, throws
    // MdbException_t.
    void GetJpnPrefectureInfo(unsigned index, MDB_unpacked_prefecture_type& record) const;
    void GetJpnCityInfo(unsigned index, MDB_unpacked_prefecture_city_type& record) const;
    void GetJpnHousingAreaInfo(unsigned index, MDB_unpacked_housing_area_type& record) const;
    // Every complete address under the given part, in ascending order; with no prefecture all
    // addresses of the map. An unreadable unit throws.
    std::vector<FoundMdbJpnAddress_t>
    FindJpnAddresses(const MdbJpnAddressCriteria_t& criteria) const;
    FoundMdbJpnPrefectures_t FindJpnPrefectures(const MdbJpnPrefectureCriteria_t& criteria) const;
    FoundMdbJpnCities_t FindJpnCities(const MdbJpnCityCriteria_t& criteria) const;
    FoundMdbJpnHousingAreas_t
    FindJpnHousingAreas(const MdbJpnHousingAreaCriteria_t& criteria) const;
    FoundMdbJpnPrefecture_t*
    FindFirstJpnPrefecture(MdbJpnPrefectureSearch_t& search,
                           const MdbJpnPrefectureCriteria_t& criteria) const;
    void FindNextJpnPrefecture(FoundMdbJpnPrefecture_t*& found,
                               MdbJpnPrefectureSearch_t& search) const;
    FoundMdbJpnCity_t* FindFirstJpnCity(MdbJpnCitySearch_t& search,
                                        const MdbJpnCityCriteria_t& criteria) const;
    void FindNextJpnCity(FoundMdbJpnCity_t*& found, MdbJpnCitySearch_t& search) const;
    FoundMdbJpnHousingArea_t*
    FindFirstJpnHousingArea(MdbJpnHousingAreaSearch_t& search,
                            const MdbJpnHousingAreaCriteria_t& criteria) const;
    void FindNextJpnHousingArea(FoundMdbJpnHousingArea_t*& found,
                                MdbJpnHousingAreaSearch_t& search) const;

    // Features by index; an engine failure throws MdbException_t.
    Point_t Point(std::uint32_t index) const;
    Line_t Line(std::uint32_t index) const;
    Area_t Area(std::uint32_t index) const;

    // Local attributes. The readers with a boolean answer give false on an engine failure.
    bool HasLocalNavaid(const Point_t& point) const;
    bool GetLocalPointSymbol(const Point_t& point, std::uint32_t& symbol) const;
    bool GetLocalAreaFillStyle(const Area_t& area, std::uint8_t& style) const;
    // Writes the line's colour and line style into its auxiliary info.
    bool LineStyleOverride(Line_t& line) const;
    bool HasLocalClearance(const Point_t& point) const;
    bool HasLocalClearance(const Line_t& line) const;
    bool HasLocalClearance(const Area_t& area) const;
    bool GetLocalPointClearance(const Point_t& point, MDB_lcl_clear_info_tag_type& info) const;
    bool GetLocalLineClearance(const Line_t& line, MDB_lcl_clear_info_tag_type& info) const;
    bool GetLocalAreaClearance(const Area_t& area, MDB_lcl_clear_info_tag_type& info) const;
    bool HasLocalHeightDepth(const Line_t& line) const;
    bool HasLocalHeightDepth(const Area_t& area) const;
    MDB_lcl_hgtdepth_type GetLocalHeightDepth(const Line_t& line) const;
    MDB_lcl_hgtdepth_type GetLocalHeightDepth(const Area_t& area) const;
    // In metres, from the auxiliary info, the local fields or the label; unknown when none
    // gives one (also on any failure on the way).
    glo::Optional_t<double> GetLineHeight(const Line_t& line, const std::wstring& label) const;
    glo::Optional_t<double> GetLineDepth(const Line_t& line, const std::wstring& label) const;

    // Nearest look-ups, each one engine search at the position (feature read option 257). False
    // at once on a map that is not open, and when the search finds nothing or is stopped; any
    // other engine failure throws MdbException_t.
    bool GetNrstArea(const geo::Position_t& position, mdb_ual_type_tag& area) const;
    // info is the first of `count` consecutive records, nearest first; line the nearest line.
    bool GetNrstLines(const geo::Position_t& position, MDB_uline_type& line,
                      MDB_nrst_linfo_type& info, unsigned short count,
                      MDB_nrst_adrs_type& address) const;
    bool GetNrstLines(const geo::Position_t& position, MDB_uline_type& line,
                      MDB_nrst_linfo_type& info, unsigned short count) const;
    // The address at the nearest point of the line; runs on copies of the line and the record.
    bool GetNrstAddressInfo(const MDB_uline_type& line, MDB_nrst_linfo_type info,
                            MDB_nrst_adrs_type& address) const;
    // count: the low 15 bits the room in records (info is the first), bit 15 asks for the
    // detailed second pass.
    bool GetNrstXLines(const geo::Position_t& position, MDB_uline_type& line,
                       MDB_uline_type& crossing, MDB_nrst_xinfo_type& info,
                       unsigned short count) const;
    // The nearest point of the position on the road link of info.lnk_id.
    bool XrefLine(const geo::Position_t& position, MDB_uline_type& line,
                  MDB_nrst_linfo_type& info) const;
    // Up to results.size() points nearest first; with a name only those whose names contain
    // it (upper-cased in the map's encoding).
    bool GetNrstPoints(const geo::Position_t& position, MDB_upnt_type& point,
                       std::vector<MDB_nrst_pinfo_type>& results, const std::wstring& name) const;
    // The points within halfWidth of the route (other: a second polyline that takes points
    // nearer to it), ordered by their distance along the route.
    bool GetNrstPointsAlongRoute(std::vector<MDB_rte_pnt_info_type>& route,
                                 std::vector<MDB_rte_pnt_info_type>& other,
                                 const geo::Position_t& position, const geo::Semidiff_t& halfWidth,
                                 MDB_upnt_type& point, std::vector<MDB_nrst_pinfo_type>& results,
                                 const std::wstring& name) const;

    // Labels. kind: the engine's record kind (mdb_LabelChoice.h); size: the bytes of the record
    // for the error text. Never cached.
    std::wstring GetLabel(void* record, unsigned long size, std::uint8_t kind,
                          std::uint32_t options) const;
    // Resolves the record's label id in place.
    void GetLabelId(void* record, unsigned long size, std::uint8_t kind,
                    std::uint32_t options) const;
    // Cached (label id 0 is decoded every time).
    std::wstring GetLabel(std::uint32_t labelId, std::uint32_t options) const;
    // The label of a nearest-line result; works on a copy.
    std::wstring GetLabel(const MDB_nrst_line_type& line, std::uint32_t options) const;
    // Resolves the caller's record's label id in place.
    std::wstring GetLabel(mdb_ual_type_tag& area, std::uint32_t options) const;
    std::wstring GetLabel(const MDB_upnt_type& point, std::uint32_t options) const;
    // The text and the resolved label id; the point is read through a copy.
    std::pair<std::wstring, std::uint32_t> GetLabelAndId(const MDB_upnt_type& point,
                                                         std::uint32_t options) const;
    // Resolves the caller's record in place; option 0x8000 bypasses the cache.
    std::pair<std::wstring, std::uint32_t> GetLabelAndId(MDB_uline_type& line,
                                                         std::uint32_t options) const;
    // The abbreviation, else the title-cased text.
    std::wstring GetLabelAbbrOrText(std::uint32_t labelId) const;
    std::wstring PostalCode(std::uint32_t postalCodeIndex) const;
    // The copyright texts, each beginning with the copyright sign.
    std::vector<std::wstring> Copyrights() const;

    // Elevations, heights, depths and photos (mpl_MapElevation.cpp, mpl_MapHeights.cpp,
    // mpl_MapPhotos.cpp).
    // Whether the map has an elevation model (DEM subfile); false for a map that is not open.
    bool HaveDemData() const;
    // Prepares the engine's DEM reader for the first level of that resolution (the first level
    // when none has it) in this object's DEM buffer, which copies do not share. Returns 0;
    // nothing without a DEM. An engine failure throws MdbException_t.
    int InitializeDem(std::uint8_t resolution) const;
    // The DEM elevation in metres at the current resolution; unknown without a DEM or a value.
    glo::Optional_t<double> GetDemElevation(const geo::Position_t& position) const;
    // Widens [low, high] (1/256 m) to the DEM's range over its levels; when either is unknown
    // both are set. reset empties both first. Without a DEM the outputs stay as they are.
    void GetDemElevationRange(glo::Optional_t<int>& low, glo::Optional_t<int>& high,
                              bool reset) const;
    // Whether a visible level holds contour lines or elevation points (type 99).
    bool HaveElevationData() const;
    // In metres, from the auxiliary info, the danger record of type 0x0104, the local fields or
    // the label (the text the caller read for the point); unknown when none gives one, also on
    // any failure on the way.
    glo::Optional_t<double> GetPointHeight(const Point_t& point, const std::wstring& label) const;
    glo::Optional_t<double> GetPointDepth(const Point_t& point, const std::wstring& label) const;
    glo::Optional_t<double> GetAreaHeight(const Area_t& area) const;
    glo::Optional_t<double> GetAreaDepth(const Area_t& area) const;
    // The bytes of photo number `photo`; false (data untouched) for a photo the map does not
    // give or whose size passes the end of the map file, false with data emptied when the read
    // fails.
    bool GetPhotoData(std::uint32_t photo, std::vector<unsigned char>& data) const;
    // The photo numbers of a point's extended info in list order; an unreadable reference is
    // left out.
    std::vector<std::uint32_t> GetExtendedInfoPhotoIndices(const MDB_upinfo_tag_type& info) const;

    // Road exits, services and routing links. A map of product 0x120001 that the product
    // directory lists is never routeable; otherwise a map is when its routing-node file is open.
    bool IsRouteable() const;
    // The header of a road link; a link index outside the map's road-link tables comes from
    // map data and throws MdbException_t, like an engine failure.
    void GetLnkHdr(unsigned int linkIndex, bool withRouting, MDB_ulnk_hdr_type& header) const;
    MDB_rte_aseg_info_tag_type GetNodeSegpoint(unsigned int linkIndex, unsigned int node) const;
    std::uint16_t GetNodeSegpointIdx(unsigned int linkIndex, unsigned int node) const;
    MDB_ex_rd_type ExitRoad(unsigned int exitIndex) const;
    FoundServices_t FindServices(const std::uint32_t& firstService) const;
    MDB_ex_srvc_type* GetFirstService(ServiceSearch_t& search,
                                      const std::uint32_t& firstService) const;
    void GetNextService(MDB_ex_srvc_type*& service, ServiceSearch_t& search) const;
    // The next exit sign ahead along the road of `info` from the position, heading in degrees
    // clockwise from north; false with empty texts when there is none. Runs on a copy of the
    // work area, so the map's search state stays as it was.
    bool GetNextExit(const MDB_nrst_linfo_type& info, const geo::Position_t& position,
                     double heading, std::wstring& firstText, std::wstring& secondText,
                     std::wstring& thirdText, bool& flag) const;

    // Lights, text entities and link lines.
    FoundLightFlashes_t FindLightFlashes(const MDB_aux_info_tag_type& aux) const;
    MDB_light_flash_type* GetFirstLightFlash(MDB_light_flash_sws_type& search,
                                             const MDB_aux_info_tag_type& aux) const;
    void GetNextLightFlash(MDB_light_flash_type*& flash, MDB_light_flash_sws_type& search) const;
    FoundLightSectors_t FindLightSectors(const MDB_aux_info_tag_type& aux) const;
    MDB_light_sctr_type* GetFirstLightSector(MDB_light_sctr_sws_type& search,
                                             const MDB_aux_info_tag_type& aux) const;
    void GetNextLightSector(MDB_light_sctr_type*& sector, MDB_light_sctr_sws_type& search) const;
    FoundTextEntities_t FindTextEntities(const std::uint32_t& number) const;
    TextEntity_t* GetFirstTextEntity(TextEntityWorkspace_t& search,
                                     const std::uint32_t& number) const;
    void GetNextTextEntity(TextEntity_t*& entity, TextEntityWorkspace_t& search) const;
    FoundLinkLines_t FindLinkLines(const MDB_ulnk_hdr_type& link) const;
    Line_t* GetFirstLinkLine(MDB_ulnk_hdr_type& search, const MDB_ulnk_hdr_type& link) const;
    void GetNextLinkLine(Line_t*& line, MDB_ulnk_hdr_type& search) const;
    // The position of the line within the link.
    std::uint16_t GetLinkLineIndex(MDB_ulnk_hdr_type& link, unsigned int& line) const;

private:
    void Prepare(std::uint32_t productId, const MapsDatabase_t& database);
    [[noreturn]] void ThrowOpenFailure(int status, const std::wstring& mapName,
                                       const std::wstring* sortName) const;
    void FinishOpen();
    void AssertOpen(std::uint16_t line) const;
    std::wstring LabelFailureText(const void* record, unsigned long size, std::uint8_t kind) const;
    std::wstring CachedLabel(void* record, unsigned long size, std::uint8_t kind,
                             std::uint32_t (*labelOf)(const void*), std::uint32_t options,
                             bool useCache) const;
    std::string NamePattern(const std::wstring& name) const;
    bool NrstPoints(const geo::Position_t& position, MDB_upnt_type& point,
                    std::vector<MDB_nrst_pinfo_type>& results, const MDB_nrst_pnt_input_type& input,
                    std::uint16_t line) const;
    void ApplyCriteria(std::uint8_t resolution, const geo::Box_t& box) const;
    [[noreturn]] void ThrowSearchFailure(int status, std::uint16_t line) const;
    void PlaceTexts(std::uint32_t cityIndex, std::uint32_t postalCodeIndex, std::wstring& city,
                    std::wstring& state, std::wstring& postalCode, std::wstring& country) const;
    std::uint32_t CscLabelId(unsigned index, std::uint8_t kind, std::uint16_t line) const;
    // Appends the chunks of a text that continues.
    void JoinTextEntity(TextEntity_t& entity, TextEntityWorkspace_t& search) const;
    void AddJpnAddresses(std::uint32_t prefecture, std::uint32_t city,
                         std::vector<FoundMdbJpnAddress_t>& found) const;
    void ReadInfo(std::uint32_t slots, std::vector<std::uint32_t>* ids) const;

    std::uint32_t mProductId = 0;
    glo::SmartPtr_t<MapWorkArea_t> mWorkArea;
    glo::SmartPtr_t<MDB_user_hndl_type_struct> mHandle;
    bool mOpen = false;
    win::StringEncoding_t mEncoding;
    mutable glo::Optional_t<MDB_map_info_tag_type> mInfo;
    // Both made on first use, so that a copy carrying the map (a search result's) allocates
    // nothing.
    mutable std::unique_ptr<LabelCache_t> mLabelCache;
    mutable std::vector<wchar_t> mLabelBuffer;
    // The name of the running city search.
    mutable std::string mCitySearchName;
    // The engine's DEM working memory; it only grows.
    mutable std::vector<unsigned char> mDemBuffer;
};
} // namespace mpl
