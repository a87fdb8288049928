#pragma once
// A point found near a position, with its symbol image and, for a point with an
// extended-information record, its address texts read once on the first asking.

#include "MAP/map_MapNearestResultIntf.h"
#include "MAP/map_NearestMapAccess.h"

#include "GDI/gdi_DynamicImageList.h"
#include "GLO/glo_SmartPtr.h"
#include "MPL/core/mpl_Features.h"
#include "MPL/map/mpl_Map.h"

#include <cstdint>
#include <string>

namespace map
{
class MapPointNearestResult_t : public MapNearestResultIntf_t
{
public:
    // The symbol image is chosen in the calling thread's map image list (map_SymbolChoice.h);
    // what the choice throws passes on. access: the map calls that read the address texts
    // (tests give their own); it must outlive the result.
    MapPointNearestResult_t(const mpl::Map_t& map, const std::wstring& name,
                            const mpl::Point_t& point, const glo::Optional_t<double>& height,
                            const glo::Optional_t<double>& depth, const MDB_omap_id_type& id,
                            const NearestMapAccess_t& access = NearestMapAccess());

    glo::Optional_t<double> Depth() const override { return mDepth; }
    void DisplayProperties() const override;
    glo::Optional_t<double> Elevation() const override { return mHeight; }
    bool HasProperties() const override;
    // The image index is not 0.
    bool HasImage() const override { return mImageIndex != 0; }
    // Halt when the image item is empty.
    const gdi::CoreGraphicsImage_t& Image() const override;
    gdi::Rect_t ImageRect() const override;
    std::wstring Name() const override { return mName; }
    // The point's position; unknown for a latitude beyond the poles (a position not read).
    glo::Optional_t<geo::Position_t> NearestPosition() const override;

    std::uint32_t FeatureId() const override { return mPoint.main.id; }
    std::uint16_t Type() const override { return mPoint.main.type; }
    std::uint8_t SubType() const override { return mPoint.main.subtype; }
    MDB_omap_id_type OmapId() const override { return mId; }
    // The point has an extended-information record.
    bool HasExtendedInfo() const override;
    // Read at the first asking; an engine failure while reading ends the reading for good and
    // leaves the texts not read empty.
    const std::wstring& Street() const override;
    const std::wstring& City() const override;
    const std::wstring& State() const override;
    const std::wstring& Zip() const override;
    const std::wstring& Country() const override;
    const std::wstring& Phone() const override;
    bool PostalCodeIsBeforeCity() const override;

    // The point's symbol in the calling thread's map image list (0: none).
    std::int32_t ImageIndex() const { return mImageIndex; }

private:
    void ReadAddress() const;

    mpl::Map_t mMap;
    mpl::Point_t mPoint;
    std::wstring mName;
    glo::Optional_t<double> mHeight;
    glo::Optional_t<double> mDepth;
    MDB_omap_id_type mId;
    std::int32_t mImageIndex = 0;
    glo::SmartPtr_t<gdi::DynamicImageListItem_t> mImageItem;
    mutable bool mAddressRead = false;
    mutable std::wstring mStreet;
    mutable std::wstring mCity;
    mutable std::wstring mState;
    mutable std::wstring mZip;
    mutable std::wstring mCountry;
    mutable std::wstring mPhone;
    const NearestMapAccess_t* mAccess;
};
} // namespace map
