/*
 * Defines the direction words with static storage, one object for the program.
 */
#include "ODX/odx_XferDirection.h"

namespace odx
{
const std::wstring gcInputToUnit = L"InputToUnit";
const std::wstring gcOutputFromUnit = L"OutputFromUnit";
const std::wstring gcInputOutput = L"InputOutput";
} // namespace odx
