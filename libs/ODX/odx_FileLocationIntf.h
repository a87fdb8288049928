#pragma once
// Where each kind of file goes on a device reached through a file system, and where the
// existing ones are. Paths are relative to the volume root. Data types and file types are
// compared exactly.

#include "ODX/odx_XferDirection.h"

#include <string>
#include <vector>

namespace odx
{
class FileLocationIntf_t
{
public:
    virtual ~FileLocationIntf_t() = default;

    // The one file to write or read; empty when the device has no place for the pair.
    virtual std::wstring LocationForXfer(const std::wstring& dataType, const std::wstring& fileType,
                                         const std::wstring& defaultPath,
                                         const std::wstring& defaultName,
                                         XferDirection_t direction) const = 0;
    // The existing files of the kind, or one default location; the list is emptied first.
    virtual void LocationsForXfer(const std::wstring& dataType, const std::wstring& fileType,
                                  const std::wstring& defaultPath, const std::wstring& defaultName,
                                  XferDirection_t direction,
                                  std::vector<std::wstring>& locations) const = 0;
    // The single-type answers of each file type in turn, concatenated (each may contribute a
    // default of its own).
    virtual void LocationsForXfer(const std::wstring& dataType,
                                  const std::vector<std::wstring>& fileTypes,
                                  const std::wstring& defaultPath, const std::wstring& defaultName,
                                  XferDirection_t direction,
                                  std::vector<std::wstring>& locations) const;
};
} // namespace odx
