#include "GPXEX/gpxex_Document11.h"

#include "GPXEX/gpxex_Constants.h"
#include "GPXEX/gpxex_GPXv11.h"

#include "GLO/glo_Assert.h"

namespace gpxex
{
Document11_t::Document11_t(glo::AutoPtr<gpx11::gpxType>& tree)
    : mGpx(tree.Take()), mEncoding(win::Utf8Encoding())
{
}

Document11_t::~Document11_t() = default;

win::StringEncoding_t Document11_t::Encoding() const
{
    return mEncoding;
}

gpx11::gpxType& Document11_t::Gpx() const
{
    return *mGpx;
}

void Document11_t::WriteFile(std::ostream& stream) const
{
    glo::Assert(mGpx.get() != nullptr, __FILE__, __LINE__);
    xml_schema::namespace_infomap map;
    map[L""].name = xml::XercesToWide(gcGpx11Namespace);
    map[L""].schema = xml::XercesToWide(gcGpx11Schema);
    gpx11::gpx(stream, *mGpx, map, L"UTF-8");
}
} // namespace gpxex
