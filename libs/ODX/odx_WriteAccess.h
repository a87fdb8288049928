#pragma once
// Whether a volume takes writes. The file operations of devices ask before they write, so
// that a read-only card is reported the same way whoever runs the program (root writes
// through file modes). Tests replace the check.

#include <functional>
#include <string>

namespace odx
{
// True when the file system holding the path (or its nearest existing folder) is mounted
// for writing.
bool VolumeIsWritable(const std::wstring& path);

using WriteAccessCheck_t = std::function<bool(const std::wstring& path)>;
// The check the device file operations call; VolumeIsWritable unless replaced.
bool IsWritable(const std::wstring& path);
// Replaces the check process-wide (an empty function restores VolumeIsWritable) and
// returns the one it replaces. Not for use while transfers run.
WriteAccessCheck_t SetWriteAccessCheck(WriteAccessCheck_t check);
} // namespace odx
