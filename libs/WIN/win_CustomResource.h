#pragma once
// Custom resources: files of the resource folder (schemas, style sheets, scripts) read whole.

#include "WIN/win_ResourceId.h"

#include <string>

namespace win
{
// The UTF-8 text of the resource whose file name is id.Name(), a single path component
// (the section is not used); a file that is not valid UTF-8 gives the empty text. A missing
// or unreadable resource, or a name that is not a single component, writes a line to the
// system log and the black box and throws FileNotFound_t with the path tried.
std::string LoadCustomResource(const ResourceId_t& id);
} // namespace win
