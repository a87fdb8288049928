#pragma once
// Whether a map feature has more to show than its name (a light, a buoy, a danger, a depth or
// height, a chart, a navaid, a clearance, a business's details) and the hand-over of such a
// feature to the view that shows it. The view is a provider installed by a user interface;
// none is installed in this program, so every display call returns at once.

#include "MAP/map_NearestMapAccess.h"

#include "GEO/geo_Position.h"
#include "GLO/glo_RefCounter.h"
#include "GLO/glo_SmartPtr.h"

#include <cstdint>
#include <string>

namespace fnd
{
// A business-review result, passed through unread.
struct ReviewResult_t;
} // namespace fnd

namespace map
{
// The operations of a properties view, in this order; all but ShowReviewResult and Hide take
// the feature's display name first.
class PropertiesDisplayProviderIntf_t : public glo::RefCounter_t
{
public:
    virtual ~PropertiesDisplayProviderIntf_t() = default;

    virtual void ShowAddress(const std::wstring& name, const geo::Position_t& position,
                             const MDB_nrst_adrs_side_type& houseNumbers,
                             const mpl::Map_t& map) = 0;
    // Extended information of kinds 0 and 2.
    virtual void ShowPointInfo(const std::wstring& name, const mpl::Point_t& point,
                               const MDB_upinfo_tag_type& info, const mpl::Map_t& map) = 0;
    virtual void ShowExitInfo(const std::wstring& name, const geo::Position_t& position,
                              const MDB_upinfo_tag_type& info, const mpl::Map_t& map) = 0;
    virtual void ShowRecommendedRoute(const std::wstring& name, const geo::Position_t& position,
                                      const MDB_aux_info_tag_type& aux) = 0;
    virtual void ShowDepthHeight(const std::wstring& name, const geo::Position_t& position,
                                 const MDB_aux_info_tag_type& aux) = 0;
    virtual void ShowIsolatedDanger(const std::wstring& name, const geo::Position_t& position,
                                    bool isPoint, std::uint16_t type, std::uint8_t subtype,
                                    const MDB_aux_info_tag_type& aux) = 0;
    virtual void ShowPointInfoKind4(const std::wstring& name, const geo::Position_t& position,
                                    const MDB_upinfo_tag_type& info, const mpl::Map_t& map) = 0;
    virtual void ShowMarineLight(const std::wstring& name, const geo::Position_t& position,
                                 const MDB_aux_info_tag_type& aux, const mpl::Map_t& map) = 0;
    virtual void ShowMarineBuoy(const std::wstring& name, const geo::Position_t& position,
                                const MDB_aux_info_tag_type& aux, const mpl::Map_t& map) = 0;
    virtual void ShowTideStation(const std::wstring& name, const geo::Position_t& position,
                                 std::uint32_t pointIndex, const mpl::Map_t& map) = 0;
    virtual void ShowAuxKind10(const std::wstring& name, const geo::Position_t& position,
                               const MDB_aux_info_tag_type& aux) = 0;
    virtual void ShowAuxKind12(const std::wstring& name, const geo::Position_t& position,
                               const MDB_aux_info_tag_type& aux, const mpl::Map_t& map) = 0;
    // Never called here.
    virtual void ShowReserved() = 0;
    virtual void ShowChart(const std::wstring& name, const geo::Position_t& position,
                           const MDB_aux_info_tag_type& aux, const mpl::Map_t& map) = 0;
    virtual void ShowAuxKind15(const std::wstring& name, const geo::Position_t& position,
                               const MDB_aux_info_tag_type& aux, const mpl::Map_t& map) = 0;
    virtual void ShowNavaid(const std::wstring& name, const mpl::Point_t& point,
                            const mpl::Map_t& map) = 0;
    virtual void ShowText(const std::wstring& name, const geo::Position_t& position,
                          const std::wstring& text) = 0;
    virtual void ShowPlainPoint(const std::wstring& name, const geo::Position_t& position,
                                std::uint16_t type, std::uint8_t subtype,
                                const std::wstring& text) = 0;
    virtual void ShowClearance(const std::wstring& name, const MDB_lcl_clear_info_tag_type& info,
                               const geo::Position_t& position) = 0;
    virtual void ShowReviewResult(const fnd::ReviewResult_t& result) = 0;
    virtual void Hide() = 0;
};

class PropertiesDisplay_t
{
public:
    // The provider may be empty (nothing is shown); access: the map calls (tests give their
    // own), which must outlive this.
    explicit PropertiesDisplay_t(const glo::SmartPtr_t<PropertiesDisplayProviderIntf_t>& provider =
                                     glo::SmartPtr_t<PropertiesDisplayProviderIntf_t>(),
                                 const NearestMapAccess_t& access = NearestMapAccess());
    virtual ~PropertiesDisplay_t() = default;
    virtual void HideProperties() const;

    bool HasProperties(const mpl::Point_t& point, const mpl::Map_t& map) const;
    bool HasProperties(const mpl::Line_t& line, const mpl::Map_t& map) const;
    bool HasProperties(const mpl::Area_t& area, const mpl::Map_t& map) const;
    // Auxiliary kinds 2 and 3 count for points only; 6 to 12 and 15 always.
    bool HasProperties(bool isPoint, unsigned char auxKind) const;

    // The position is where the feature was found. A medium gone away on the way shows
    // nothing; other failures reach the caller.
    void DisplayProperties(const std::wstring& name, const mpl::Point_t& point,
                           const mpl::Map_t& map) const;
    void DisplayProperties(const std::wstring& name, const mpl::Line_t& line, const mpl::Map_t& map,
                           const geo::Position_t& position) const;
    void DisplayProperties(const std::wstring& name, const mpl::Area_t& area, const mpl::Map_t& map,
                           const geo::Position_t& position) const;
    void DisplayProperties(const std::wstring& name, const MDB_nrst_adrs_side_type& houseNumbers,
                           const mpl::Map_t& map, const geo::Position_t& position) const;
    void DisplayProperties(const std::wstring& name, const std::wstring& text,
                           const geo::Position_t& position) const;
    void DisplayReviewProperties(const fnd::ReviewResult_t& result) const;

private:
    void DisplayAuxProperties(const std::wstring& name, const geo::Position_t& position,
                              bool isPoint, std::uint16_t type, std::uint8_t subtype,
                              const MDB_aux_info_tag_type& aux, const mpl::Map_t& map) const;

    glo::SmartPtr_t<PropertiesDisplayProviderIntf_t> mProvider;
    const NearestMapAccess_t& mAccess;
};

// The process-wide display (no provider), made on first use.
const PropertiesDisplay_t& PropertiesDisplay();
// Whether the extended information has details to show (its kind below 5).
bool HasProperties(const MDB_upinfo_tag_type& info);
} // namespace map
