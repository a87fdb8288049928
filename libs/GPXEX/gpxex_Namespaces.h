#pragma once
// The schema table the GPX reader validates with, the pairs of a namespace with its schema
// resource, and the version tests of a root namespace.

#include "XML/xml_OrderedNamespaces.h"
#include "XML/xml_XercesString.h"

#include "WIN/win_ResourceId.h"

namespace gpxex
{
// Each pairs its namespace constant with the schema resource.
xml::NamespaceResource_t gpx11Namespaces(const win::ResourceId_t& schema);
xml::NamespaceResource_t gpx10Namespaces(const win::ResourceId_t& schema);
xml::NamespaceResource_t gpxx2Namespaces(const win::ResourceId_t& schema);
xml::NamespaceResource_t gpxx3Namespaces(const win::ResourceId_t& schema);
xml::NamespaceResource_t trkx1Namespaces(const win::ResourceId_t& schema);
xml::NamespaceResource_t trpx1Namespaces(const win::ResourceId_t& schema);
xml::NamespaceResource_t wptx1Namespaces(const win::ResourceId_t& schema);
xml::NamespaceResource_t prsx1Namespaces(const win::ResourceId_t& schema);
xml::NamespaceResource_t pwrx1Namespaces(const win::ResourceId_t& schema);
xml::NamespaceResource_t tmdx1Namespaces(const win::ResourceId_t& schema);
xml::NamespaceResource_t vptmx1Namespaces(const win::ResourceId_t& schema);
xml::NamespaceResource_t ctx1Namespaces(const win::ResourceId_t& schema);
xml::NamespaceResource_t gpxtrkxNamespace(const win::ResourceId_t& schema);
xml::NamespaceResource_t accx1Namespaces(const win::ResourceId_t& schema);
xml::NamespaceResource_t ocx1Namespaces(const win::ResourceId_t& schema);

// The eleven schemas every GPX file is validated against, GPX 1.1 first, in load order.
xml::OrderedNamespaces_t SupportedNamespaces();

// True when the namespace is known and equals the GPX 1.0 (1.1) namespace exactly.
bool VerifyGpx10(const xml::OptXercesString_t& nameSpace);
bool VerifyGpx11(const xml::OptXercesString_t& nameSpace);
} // namespace gpxex
