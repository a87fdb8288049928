#pragma once
// One answer to "what lies here" of a map view: a point, a road crossing, a line, a street
// address or an area. Results are counted references (glo::SmartPtr_t), or owned by the
// queue (glo::PointerQueue_t) they come in; they start with the count 0 and are made and
// used on one thread (the count is not atomic).

#include "GDI/gdi_CoreGraphicsImage.h"
#include "GDI/gdi_Geometry.h"
#include "GEO/geo_Position.h"
#include "GLO/glo_Optional.h"
#include "GLO/glo_PointerQueue.h"
#include "GLO/glo_RefCounter.h"

#include <string>

namespace map
{
class NearestResultIntf_t : public virtual glo::RefCounter_t
{
public:
    ~NearestResultIntf_t() override = default;

    // Metres.
    virtual glo::Optional_t<double> Depth() const = 0;
    // Opens the details (map::PropertiesDisplay()).
    virtual void DisplayProperties() const = 0;
    // Metres.
    virtual glo::Optional_t<double> Elevation() const = 0;
    virtual bool HasProperties() const = 0;
    virtual bool HasImage() const = 0;
    // The symbol image, owned by its image list; only when HasImage().
    virtual const gdi::CoreGraphicsImage_t& Image() const = 0;
    // Origin (0, 0) and the image's size; only when HasImage().
    virtual gdi::Rect_t ImageRect() const = 0;
    virtual std::wstring Name() const = 0;
    virtual glo::Optional_t<geo::Position_t> NearestPosition() const = 0;
};

using NearestResultQueue_t = glo::PointerQueue_t<NearestResultIntf_t>;
} // namespace map
