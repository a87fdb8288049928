#pragma once
// The scale source of a map view and the listeners that follow it. A view implements Scale_t
// (no class of this program does); the brush and pen caches listen to it.

#include "MAP/map_MapUtilities.h"

#include "GEO/geo_Position.h"

namespace map
{
struct ScaleState_t
{
    double semicirclesPerPixel = 0;
    // The reference position of the view.
    geo::Position_t position;
};

class ScaleListener_t
{
public:
    virtual ~ScaleListener_t() = default;
    virtual void ScreenSizeChanged() = 0;
    virtual void ScaleUpdated() = 0;
    virtual void ScaleInitialized() {}
};

class Scale_t
{
public:
    virtual ~Scale_t() = default;
    // The listener is told of scale changes until it is removed; not owned.
    virtual void AddListener(ScaleListener_t* listener) const = 0;
    virtual void RemoveListener(ScaleListener_t* listener) const = 0;
    virtual const GeoProjectorIntf_t& Projector() const = 0;
    virtual ScaleState_t State() const = 0;
};
} // namespace map
