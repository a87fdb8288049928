#pragma once
// The application's texts, looked up by their English text (the key), and the conversions
// between wide texts and Qt's.

#include <QString>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace app
{
// The text of the default string table.
std::wstring Text(const std::wstring& key);
// The text of the named string table ("POI", "ODX", ...).
std::wstring Text(const std::wstring& key, const std::wstring& table);
// The text of the default string table with %1$@, %2$@, ... filled by the values in turn,
// each as win::NameForMessage shows it (the values are names, counts and reasons); the key
// must hold exactly as many placeholders as there are values.
std::wstring TextWith(const std::wstring& key, std::vector<std::wstring> values);

// The text as a label shows it: a zero-width space after each "/" and in every run of
// characters too long for a line, so that a long path or name wraps inside the page instead
// of widening the window. What the text says is unchanged.
std::wstring BreakableAnywhere(const std::wstring& text);

// In the C or POSIX locale, whose numbers have no grouping, counts (poi::LocalizedCount) are
// written as in English ("200,000") from now on; any other locale stays. Called at start.
void GroupDigitsWithoutALanguage();
// Each line after a line break, the first max of them, then "and N more" for the rest; each
// line, which names a file, as win::NameForMessage shows it.
std::wstring ListedLines(const std::vector<std::wstring>& lines, std::size_t max);
// The same for a list of total lines of which only the first are given.
std::wstring ListedLines(const std::vector<std::wstring>& lines, std::size_t max,
                         std::uint64_t total);

QString Q(const std::wstring& text);
std::wstring W(const QString& text);
} // namespace app
