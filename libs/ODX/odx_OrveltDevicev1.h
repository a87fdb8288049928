#pragma once
// Version 1 of the device description file: its namespace, its classes (odx_OrveltDevice.h)
// and its namespace table.

#include "ODX/odx_OrveltDevice.h"

namespace MSTOR1
{
// The schema host and "/xmlschemas/OrveltDevice/v1".
extern const xml::XercesString_t gXmlNamespace;

// Names the version in the classes' templates.
struct Schema_t;
ODX_DESCRIPTION_CLASS_NAMES(Schema_t)

// gXmlNamespace with the given schema resource and the factory of "Device".
xml::Namespaces_t Namespaces(const win::ResourceId_t& schema);
} // namespace MSTOR1
