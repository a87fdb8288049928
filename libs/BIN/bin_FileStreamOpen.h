#pragma once
// What the file streams share when they open a file.

#include "FIL/fil_File.h"

#include <string>

namespace bin::detail
{
// Opens the file, throwing fil::FileError_t for a folder or a file of 4 GiB or more, whose
// positions the streams cannot hold.
void OpenFile(fil::File_t& file, const std::wstring& path, fil::FileIntf_t::OpenFor_t openFor,
              fil::FileIntf_t::ShareMode_t share);
} // namespace bin::detail
