/*
 * Turns a string table file into a map. ReadStringTable checks the size and decodes the bytes,
 * ParseStringTable splits the text into lines and each line at its first tab, and Unescape then
 * resolves the escapes in key and text. No state is kept between calls.
 */
#include "WIN/win_StringTable.h"

#include "GLO/glo_String.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace win
{
namespace
{
// \\, \t and \n stand for a backslash, a tab and a line break; any other backslash stays.
std::wstring Unescape(std::wstring_view text)
{
    std::wstring out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == L'\\' && i + 1 < text.size())
        {
            const wchar_t next = text[i + 1];
            if (next == L'\\' || next == L't' || next == L'n')
            {
                out += next == L't' ? L'\t' : next == L'n' ? L'\n' : L'\\';
                // Steps over the second character, so that two backslashes and an n give a
                // backslash and an n, not a line break.
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}
} // namespace

StringTable_t ParseStringTable(const std::wstring& text)
{
    StringTable_t table;
    std::size_t start = !text.empty() && text[0] == L'\uFEFF' ? 1 : 0;
    while (start < text.size())
    {
        std::size_t end = text.find(L'\n', start);
        if (end == std::wstring::npos)
            end = text.size();
        std::wstring_view line(text.data() + start, end - start);
        // Moves on before the checks below, whose continue would otherwise repeat this line
        // forever.
        start = end + 1;
        if (!line.empty() && line.back() == L'\r')
            line.remove_suffix(1);
        if (line.empty() || line[0] == L'#')
            continue;
        const std::size_t tab = line.find(L'\t');
        if (tab == std::wstring_view::npos)
            continue;
        // Splitting comes before unescaping, so an escaped tab in a key does not end it; further
        // raw tabs belong to the text.
        table[Unescape(line.substr(0, tab))] = Unescape(line.substr(tab + 1));
    }
    return table;
}

StringTable_t ReadStringTable(const std::filesystem::path& path)
{
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size > gcMaxStringTableBytes)
        return StringTable_t();
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return StringTable_t();
    const std::string bytes((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    return ParseStringTable(glo::wstring(bytes, gcEncodingUtf8));
}
} // namespace win
