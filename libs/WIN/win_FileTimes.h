#pragma once
// Time stamps of files and folders. Symbolic links are followed.

#include "GLO/glo_Time.h"

#include <string>
#include <vector>

namespace win
{
// The modification time in whole seconds; 0 seconds when it cannot be read.
glo::Time_t FileModificationDate(const std::wstring& path);
// Linux file systems keep the creation time out of reach: always false, nothing changes.
bool SetFileCreationTimeStamp(const std::wstring& path, const glo::Time_t& time);
// Sets the modification time; true on success.
bool SetFileWriteTimeStamp(const std::wstring& path, const glo::Time_t& time);
// Gives the target the source's modification time; false, with nothing changed, when the
// source cannot be read.
bool CloneTimeStamps(const std::wstring& source, const std::wstring& target);
// The path with the latest modification time (the last of equal ones); empty when none of
// them can be read.
std::wstring MostRecentlyEditedFile(const std::vector<std::wstring>& paths);
} // namespace win
