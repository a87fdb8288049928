/*
 * Ties namespace constants to schema resources and tests a root namespace against the two GPX
 * versions. The pair functions hold no state and do not depend on each other; SupportedNamespaces
 * calls eleven of them, with the resource names fixed here, to build its table. The pairs for GPX
 * 1.0, gpxtrkx, accx1 and ocx1 are not in that table, so a caller that needs one passes its own
 * schema resource.
 */
#include "GPXEX/gpxex_Namespaces.h"

#include "GPXEX/gpxex_Constants.h"

#include "GLO/glo_Assert.h"

namespace gpxex
{
namespace
{
// Value is read only after IsKnown has said yes, so the order of the two tests matters. An unknown
// namespace equals nothing.
bool Equals(const xml::OptXercesString_t& nameSpace, const xml::XercesString_t& expected)
{
    return nameSpace.IsKnown() && nameSpace.Value() == expected;
}

// A schema file among the resources: the name only, no string table.
win::ResourceId_t Schema(const wchar_t* name)
{
    return win::ResourceId_t(name);
}
} // namespace

xml::NamespaceResource_t gpx11Namespaces(const win::ResourceId_t& schema)
{
    return {gcGpx11Namespace, schema};
}

xml::NamespaceResource_t gpx10Namespaces(const win::ResourceId_t& schema)
{
    return {gcGpx10Namespace, schema};
}

xml::NamespaceResource_t gpxx2Namespaces(const win::ResourceId_t& schema)
{
    return {gcGpxx2Namespace, schema};
}

xml::NamespaceResource_t gpxx3Namespaces(const win::ResourceId_t& schema)
{
    return {gcGpxx3Namespace, schema};
}

xml::NamespaceResource_t trkx1Namespaces(const win::ResourceId_t& schema)
{
    return {gcGpxTrkx1Namespace, schema};
}

xml::NamespaceResource_t trpx1Namespaces(const win::ResourceId_t& schema)
{
    return {gcTrpx1Namespace, schema};
}

xml::NamespaceResource_t wptx1Namespaces(const win::ResourceId_t& schema)
{
    return {gcGpxWptx1Namespace, schema};
}

xml::NamespaceResource_t prsx1Namespaces(const win::ResourceId_t& schema)
{
    return {gcPrsx1Namespace, schema};
}

xml::NamespaceResource_t pwrx1Namespaces(const win::ResourceId_t& schema)
{
    return {gcPwrx1Namespace, schema};
}

xml::NamespaceResource_t tmdx1Namespaces(const win::ResourceId_t& schema)
{
    return {gcTmdx1Namespace, schema};
}

xml::NamespaceResource_t vptmx1Namespaces(const win::ResourceId_t& schema)
{
    return {gcVptmx1Namespace, schema};
}

xml::NamespaceResource_t ctx1Namespaces(const win::ResourceId_t& schema)
{
    return {gcCTX1Namespace, schema};
}

xml::NamespaceResource_t gpxtrkxNamespace(const win::ResourceId_t& schema)
{
    return {gcTrkStatsxNamespace, schema};
}

xml::NamespaceResource_t accx1Namespaces(const win::ResourceId_t& schema)
{
    return {gcAccx1Namespace, schema};
}

xml::NamespaceResource_t ocx1Namespaces(const win::ResourceId_t& schema)
{
    return {gcOcx1Namespace, schema};
}

xml::OrderedNamespaces_t SupportedNamespaces()
{
    xml::OrderedNamespaces_t table;
    // The order of this list becomes the order of the table, so the place of a new schema matters.
    // The second member of push_back's result goes to the assertion, so an entry that was not
    // added does not pass silently.
    for (const xml::NamespaceResource_t& entry :
         {gpx11Namespaces(Schema(L"GPXv11.xsd")), gpxx2Namespaces(Schema(L"RedAvuvirudozv2.xsd")),
          gpxx3Namespaces(Schema(L"RedAvuvirudozv3.xsd")),
          trkx1Namespaces(Schema(L"TrackPointExtensionv1.xsd")),
          trpx1Namespaces(Schema(L"TripExtensionsv1.xsd")),
          wptx1Namespaces(Schema(L"WaypointExtensionv1.xsd")),
          prsx1Namespaces(Schema(L"PressureExtensionv1.xsd")),
          pwrx1Namespaces(Schema(L"PowerExtensionv1.xsd")),
          tmdx1Namespaces(Schema(L"TripMetaDataExtensionsv1.xsd")),
          vptmx1Namespaces(Schema(L"ViaPointTransportationModeExtensionsv1.xsd")),
          ctx1Namespaces(Schema(L"CreationTimeExtensionv1.xsd"))})
        glo::Assert(table.push_back(entry).second, __FILE__, __LINE__);
    return table;
}

bool VerifyGpx10(const xml::OptXercesString_t& nameSpace)
{
    return Equals(nameSpace, gcGpx10Namespace);
}

// Not the opposite of VerifyGpx10: for an unknown or foreign namespace both give false, so a
// caller has to ask for each version it handles.
bool VerifyGpx11(const xml::OptXercesString_t& nameSpace)
{
    return Equals(nameSpace, gcGpx11Namespace);
}
} // namespace gpxex
