#pragma once
// Shared by the connected-services tests: the application's debug log, which these tests run
// with switched on (ocs_TestSupport.cpp), and hex forms of serialized messages.
#include <string>

namespace ocs::test
{
// What the application's debug log holds now.
std::string DebugLog();
// The bytes as lower-case hex pairs separated by blanks ("08 96 01").
std::string Hex(const std::string& bytes);
} // namespace ocs::test
