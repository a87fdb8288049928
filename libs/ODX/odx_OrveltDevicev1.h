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

using Device_t = odx::detail::Device_t<Schema_t>;
using Model_t = odx::detail::Model_t<Schema_t>;
using MassStorageMode_t = odx::detail::MassStorageMode_t<Schema_t>;
using DataType_t = odx::detail::DataType_t<Schema_t>;
using File_t = odx::detail::File_t<Schema_t>;
using Specification_t = odx::detail::Specification_t<Schema_t>;
using Location_t = odx::detail::Location_t<Schema_t>;
using UpdateFile_t = odx::detail::UpdateFile_t<Schema_t>;
using Version_t = odx::detail::Version_t<Schema_t>;
using OrveltMode_t = odx::detail::OrveltMode_t<Schema_t>;
using Protocols_t = odx::detail::Protocols_t<Schema_t>;
using AppProtocol_t = odx::detail::AppProtocol_t<Schema_t>;
using Protocol_t = odx::detail::Protocol_t<Schema_t>;
using MemoryRegion_t = odx::detail::MemoryRegion_t<Schema_t>;
using Extensions_t = odx::Extensions_t<Schema_t>;
using PartNumber_t = odx::detail::PartNumber_t<Schema_t>;
using NonZeroToken_t = odx::detail::NonZeroToken_t<Schema_t>;
using TransferDirection_t = odx::detail::TransferDirection_t<Schema_t>;

// gXmlNamespace with the given schema resource and the factory of "Device".
xml::Namespaces_t Namespaces(const win::ResourceId_t& schema);
} // namespace MSTOR1
