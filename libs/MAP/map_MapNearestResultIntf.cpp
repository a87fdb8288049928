/*
 * Supplies the defaults for results without address texts and for places without an image.
 * HasExtendedInfo answers false, and the address calls throw glo::Assert_t instead of returning an
 * empty text. A result class that answers true must therefore override all of them.
 */
#include "MAP/map_MapNearestResultIntf.h"

#include "GLO/glo_Assert.h"

namespace map
{
bool MapNearestResultIntf_t::HasExtendedInfo() const
{
    return false;
}

const std::wstring& MapNearestResultIntf_t::Street() const
{
    // The return type is a reference and this class holds no text to refer to, so throwing is the
    // only way out.
    throw glo::Assert_t(__FILE__, __LINE__);
}

const std::wstring& MapNearestResultIntf_t::City() const
{
    throw glo::Assert_t(__FILE__, __LINE__);
}

const std::wstring& MapNearestResultIntf_t::State() const
{
    throw glo::Assert_t(__FILE__, __LINE__);
}

const std::wstring& MapNearestResultIntf_t::Zip() const
{
    throw glo::Assert_t(__FILE__, __LINE__);
}

const std::wstring& MapNearestResultIntf_t::Country() const
{
    throw glo::Assert_t(__FILE__, __LINE__);
}

const std::wstring& MapNearestResultIntf_t::Phone() const
{
    throw glo::Assert_t(__FILE__, __LINE__);
}

bool MapNearestResultIntf_t::PostalCodeIsBeforeCity() const
{
    throw glo::Assert_t(__FILE__, __LINE__);
}

const gdi::CoreGraphicsImage_t& MapPlaceNearestResult_t::Image() const
{
    throw glo::Assert_t(__FILE__, __LINE__);
}

gdi::Rect_t MapPlaceNearestResult_t::ImageRect() const
{
    throw glo::Assert_t(__FILE__, __LINE__);
}
} // namespace map
