#pragma once
// Numbered placeholders of localized texts: "%1$@" to "%9$@" stand for the first to the
// ninth value. A placeholder may repeat and the values may come in any order, but every
// value must be used; a malformed placeholder ("$@" not preceded by "%" and a digit 1 to
// 9), one beyond the values, or an unused value is a programming error that halts through
// glo::Assert with the caller's file and line. Text brought in by a value is not searched.

#include <cstdint>
#include <string>
#include <vector>

namespace glo
{
void StringReplace(std::string& text, const std::vector<std::string>& values, const char* file,
                   std::uint16_t line);
void StringReplace(std::string& text, const std::string& value, const char* file,
                   std::uint16_t line);
void StringReplace(std::wstring& text, const std::vector<std::wstring>& values, const char* file,
                   std::uint16_t line);
void StringReplace(std::wstring& text, const std::wstring& value, const char* file,
                   std::uint16_t line);

std::string StringReplaceCopy(const std::string& text, const std::vector<std::string>& values,
                              const char* file, std::uint16_t line);
std::string StringReplaceCopy(const std::string& text, const std::string& value, const char* file,
                              std::uint16_t line);
std::wstring StringReplaceCopy(const std::wstring& text, const std::vector<std::wstring>& values,
                               const char* file, std::uint16_t line);
std::wstring StringReplaceCopy(const std::wstring& text, const std::wstring& value,
                               const char* file, std::uint16_t line);
} // namespace glo
