#pragma once
// The warnings before map data that was programmed at the factory is erased.

#include <cstdint>
#include <string>

namespace odx
{
// Yes and No buttons, a warning, No the default; the answer No.
inline constexpr std::uint32_t gcEraseQuestionStyle = 308;
inline constexpr int gcEraseAnswerNo = 7;

// "You are about to erase map data that was pre-programmed ...", naming the maker's web site.
std::wstring PreprogrammedEraseText();
// "CAUTION: The pre-programmed map data will be PERMANENTLY lost. ..."
std::wstring PreprogrammedCautionText();
} // namespace odx
