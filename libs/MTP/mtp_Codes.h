/*
 * Gives names to the numbers that travel in MTP containers and datasets, so that the rest of the
 * library sends and compares symbols. They are 16-bit because the header's type and code fields,
 * and the format and type fields of the datasets, are 16 bits wide. The values belong to the wire
 * protocol and must match what the device uses.
 */
#pragma once
// The numbers of the PTP bulk-container protocol with the MTP extensions and the maker's
// vendor operations: container types, operation and response codes, object formats,
// storage and association types.

#include <cstdint>

namespace mtp
{
// Length of a container header: u32 length, u16 type, u16 code, u32 transaction id.
constexpr std::uint32_t gcBulkDataHeaderSize = 12;

// A transaction runs in this order: a command, then a data container if the operation carries a
// dataset or content, then the response that ends it.
constexpr std::uint16_t gcUsbOpTypeCommand = 1;
constexpr std::uint16_t gcUsbOpTypeData = 2;
constexpr std::uint16_t gcUsbOpTypeResponse = 3;

// The ranges tell the origin of a code: 0x1001 to 0x101B are standard PTP, 0x9000 to 0x9002 lie in
// the vendor range, where another maker's device may mean something else, and 0x9804 is an MTP
// extension.
constexpr std::uint16_t gcMtpOpGetDeviceInfo = 0x1001;
constexpr std::uint16_t gcMtpOpOpenSession = 0x1002;
constexpr std::uint16_t gcMtpOpCloseSession = 0x1003;
constexpr std::uint16_t gcMtpOpGetStorageIds = 0x1004;
constexpr std::uint16_t gcMtpOpGetStorageInfo = 0x1005;
constexpr std::uint16_t gcMtpOpGetObjectHandles = 0x1007;
constexpr std::uint16_t gcMtpOpGetObjectInfo = 0x1008;
constexpr std::uint16_t gcMtpOpGetObject = 0x1009;
constexpr std::uint16_t gcMtpOpDeleteObject = 0x100B;
// Sending takes two operations in this order: SendObjectInfo announces the dataset that
// ObjectInfo_t builds, then SendObject delivers the content.
constexpr std::uint16_t gcMtpOpSendObjectInfo = 0x100C;
constexpr std::uint16_t gcMtpOpSendObject = 0x100D;
constexpr std::uint16_t gcMtpOpGetPartialObject = 0x101B;
constexpr std::uint16_t gcMtpOpOrveltGetExtensionVersion = 0x9000;
constexpr std::uint16_t gcMtpOpOrveltGetOrveltDeviceHandle = 0x9001;
// The child handles of a folder, the maker's private objects included.
constexpr std::uint16_t gcMtpOpOrveltGetObjectHandles = 0x9002;
constexpr std::uint16_t gcMtpOpSetObjectPropValue = 0x9804;

// The code for success; the ones below report why an operation was not carried out in full.
constexpr std::uint16_t gcMtpRespOk = 0x2001;
constexpr std::uint16_t gcMtpRespGeneralError = 0x2002;
constexpr std::uint16_t gcMtpRespSessionNotOpen = 0x2003;
constexpr std::uint16_t gcMtpRespInvalidTransactionId = 0x2004;
constexpr std::uint16_t gcMtpRespOperationNotSupported = 0x2005;
constexpr std::uint16_t gcMtpRespParameterNotSupported = 0x2006;
constexpr std::uint16_t gcMtpRespIncompleteTransfer = 0x2007;
constexpr std::uint16_t gcMtpRespInvalidStorageId = 0x2008;
constexpr std::uint16_t gcMtpRespInvalidObjectHandle = 0x2009;
constexpr std::uint16_t gcMtpRespDevicePropNotSupported = 0x200A;
constexpr std::uint16_t gcMtpRespInvalidObjectFormatCode = 0x200B;
constexpr std::uint16_t gcMtpRespStoreFull = 0x200C;
constexpr std::uint16_t gcMtpRespObjectWriteProtected = 0x200D;
constexpr std::uint16_t gcMtpRespStoreReadOnly = 0x200E;
constexpr std::uint16_t gcMtpRespAccessDenied = 0x200F;
constexpr std::uint16_t gcMtpRespNoThumbnailPresent = 0x2010;
constexpr std::uint16_t gcMtpRespSelfTestFailed = 0x2011;
constexpr std::uint16_t gcMtpRespPartialDeletion = 0x2012;
constexpr std::uint16_t gcMtpRespStoreNotAvailable = 0x2013;
constexpr std::uint16_t gcMtpRespSpecificationByFormatUnsupported = 0x2014;
constexpr std::uint16_t gcMtpRespNoValidObjectInfo = 0x2015;
constexpr std::uint16_t gcMtpRespInvalidCodeFormat = 0x2016;
constexpr std::uint16_t gcMtpRespUnknownVendorCode = 0x2017;
constexpr std::uint16_t gcMtpRespCaptureAlreadyTerminated = 0x2018;
constexpr std::uint16_t gcMtpRespDeviceBusy = 0x2019;
constexpr std::uint16_t gcMtpRespInvalidParentObject = 0x201A;
constexpr std::uint16_t gcMtpRespInvalidDevicePropFormat = 0x201B;
constexpr std::uint16_t gcMtpRespInvalidDevicePropValue = 0x201C;
constexpr std::uint16_t gcMtpRespInvalidParameter = 0x201D;
constexpr std::uint16_t gcMtpRespSessionAlreadyOpen = 0x201E;
constexpr std::uint16_t gcMtpRespTransactionCancelled = 0x201F;
constexpr std::uint16_t gcMtpRespSpecificationOfDestinationUnsupported = 0x2020;
// The 0xA8xx codes are MTP's additions to the PTP set above, so the jump from 0x2020 is a change
// of range.
constexpr std::uint16_t gcMtpRespInvalidObjectPropCode = 0xA801;
constexpr std::uint16_t gcMtpRespInvalidObjectPropFormat = 0xA802;
constexpr std::uint16_t gcMtpRespInvalidObjectPropValue = 0xA803;
constexpr std::uint16_t gcMtpRespInvalidObjectReference = 0xA804;
constexpr std::uint16_t gcMtpRespGroupNotSupported = 0xA805;
constexpr std::uint16_t gcMtpRespInvalidDataSet = 0xA806;
constexpr std::uint16_t gcMtpRespSpecificationByGroupUnsupported = 0xA807;
constexpr std::uint16_t gcMtpRespSpecificationByDepthUnsupported = 0xA808;
constexpr std::uint16_t gcMtpRespObjectTooLarge = 0xA809;
constexpr std::uint16_t gcMtpRespObjectPropNotSupported = 0xA80A;

// Names a property, not an operation: it goes with SetObjectPropValue to say which value is
// written.
constexpr std::uint16_t gcMtpObjPropDateModified = 0xDC09;

// The standard's "undefined" format.
constexpr std::uint16_t gcMtpObjFmtUnknown = 0x3000;
// Marks a folder: Object_t::IsFolder tests for it, and ObjectInfo_t sets it for directories.
constexpr std::uint16_t gcMtpObjFmtAssociation = 0x3001;
constexpr std::uint16_t gcMtpObjFmtText = 0x3004;

// Object_t::IsInternalStorage accepts 3 alone, so a removable card, 4, does not count as internal.
constexpr std::uint16_t gcMtpStorageTypeFixedRom = 1;
constexpr std::uint16_t gcMtpStorageTypeRemovableRom = 2;
constexpr std::uint16_t gcMtpStorageTypeFixedRam = 3;
constexpr std::uint16_t gcMtpStorageTypeRemovableRam = 4;

// Set together with gcMtpObjFmtAssociation; for a file the association type stays 0.
constexpr std::uint16_t gcMtpAssocTypeGenericFolder = 1;
} // namespace mtp
