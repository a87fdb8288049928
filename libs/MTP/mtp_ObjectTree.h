#pragma once
// The content operations on one device's objects through its transaction manager: reading
// object information, listing folders into a file system (GetObjectHandles, or the maker's
// vendor listing 0x9002 that also returns private objects), creating folders, sending,
// copying, reading parts of and removing objects, and their sizes and dates. They run under
// the device lock of their caller (mtp_CachedDevice.h); a file system serves one thread at a
// time. Handles travel as decimal text.

#include "GLO/glo_Optional.h"
#include "GLO/glo_Time.h"
#include "MTP/mtp_Object.h"
#include "MTP/mtp_TransactionManager.h"

#include <cstdint>
#include <string>

namespace mtp
{
// Fills key text, name, format, association type and parent text from GetObjectInfo; false
// unless the device answered OK with data. Transaction and parse errors are logged and
// passed on.
bool GetMtpObject(TransactionManager_t& manager, std::uint32_t handle, Object_t& object);

// Adds the storage, lists its root, and on the internal storage walks to the device
// description file; when that is there, lists the root again with the vendor listing and
// copies the file to its place in the mirror. Errors of that copy pass on.
bool ScanFileSystem(TransactionManager_t& manager, const Object_t& storage,
                    FileSystem_t& fileSystem);
// Lists the folders on the way to the path; true when every component of it exists.
// Listings leave out, with a log line, a child that is the listed folder or one above it
// (a device folder that lists itself) and the handles 0 and 0xFFFFFFFF.
bool ScanFileSystemAt(TransactionManager_t& manager, const Object_t& storage,
                      const std::wstring& path, FileSystem_t& fileSystem);

// Creates the folder and its missing ancestors on the device and enters them. Throws
// mtp::Exception_t when the device refuses one, or the path is not below the storage.
void CreateFolder(TransactionManager_t& manager, FileSystem_t& fileSystem, const Object_t& storage,
                  const std::wstring& folderPath);

// Sends the local file to the destination path, replacing an object there and creating
// missing folders; the progress sees every packet. The source is opened and its size checked
// before anything on the device changes. Throws mtp::Exception_t when the device refuses the
// file (a half-created object is deleted; no entry is added), the file is too large or the
// destination is the storage itself, and passes on transaction and local file errors.
void TransferToDevice(TransactionManager_t& manager, FileSystem_t& fileSystem,
                      const Object_t& storage, const std::wstring& source,
                      const std::wstring& destination, TransferProgress_t& progress);
// Copies the object into the local file (created or emptied). Throws
// glo::CommunicationsError_t when the device refuses, or when it gives fewer or more bytes
// than the object's size (the local file is then removed); transaction errors pass on.
void TransferFromDevice(TransactionManager_t& manager, const std::wstring& handle,
                        const std::wstring& destination);
// Copies at most count bytes from the offset into the buffer; 0 on any failure.
std::uint32_t ReadPartialObject(TransactionManager_t& manager, const std::wstring& handle,
                                std::uint32_t offset, std::uint32_t count, std::uint8_t* buffer);
// Deletes the object of the path on the device, ignoring its answer, and erases the entry;
// a path not in the file system, or the storage itself, is left alone (the storage logged).
// A device that is gone throws (the entry stays).
void RemoveFromDevice(TransactionManager_t& manager, FileSystem_t& fileSystem,
                      const std::wstring& path);

// 0, or an unknown time, when the information cannot be read.
std::uint32_t ObjectSize(TransactionManager_t& manager, const std::wstring& handle);
glo::Optional_t<glo::Time_t> ModificationDate(TransactionManager_t& manager,
                                              const std::wstring& handle);
// True when the device accepted the date.
bool ModificationDate(TransactionManager_t& manager, const std::wstring& handle,
                      const glo::Time_t& time);
glo::Optional_t<glo::Time_t> CreationDate(TransactionManager_t& manager,
                                          const std::wstring& handle);

// Makes the object's local folder, or an empty local file with its folder.
void CreateDummyFile(const Object_t& object);
} // namespace mtp
