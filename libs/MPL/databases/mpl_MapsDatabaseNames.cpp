/*
 * Works on plain lists of file names, so databases over a folder and over an image can share the
 * rules for valid names, extensions and map names. Two functions go through the database interface
 * instead: one opens maps in turn until one holds a position, the other copies a file out block by
 * block.
 */
#include "MPL/databases/mpl_MapsDatabaseNames.h"

#include "MPL/map/mpl_Map.h"

#include "GLO/glo_String.h"
#include "WIN/win_SafeReplace.h"

#include <algorithm>
#include <exception>

namespace mpl
{
namespace
{
// Only a to z change; other characters stay as they are, whatever the locale.
std::wstring DatabaseNamesUpper(std::wstring text)
{
    for (wchar_t& c : text)
        if (c >= L'a' && c <= L'z')
            c = static_cast<wchar_t>(c - L'a' + L'A');
    return text;
}

// The extension after the last dot, upper-cased; empty without one.
std::wstring DatabaseNamesExtension(const std::wstring& name)
{
    const std::size_t dot = name.rfind(L'.');
    return dot == std::wstring::npos ? std::wstring() : DatabaseNamesUpper(name.substr(dot + 1));
}
} // namespace

bool IsPlainFileName(const std::wstring& name)
{
    // The length 3 is given because the set contains a NUL; without it the string would end before
    // that character and NUL would be let through.
    return !name.empty() && name != L"." && name != L".." &&
           name.find_first_of(std::wstring(L"/\\\0", 3)) == std::wstring::npos;
}

void SortFileNames(std::vector<std::wstring>& names)
{
    // unique drops only neighbouring duplicates, so the sort must come first.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
}

std::vector<std::wstring> MapNamesOf(const std::vector<std::wstring>& files)
{
    std::vector<std::wstring> maps;
    for (const std::wstring& file : files)
    {
        const std::wstring extension = DatabaseNamesExtension(file);
        // Either extension has three letters, so with its dot four characters come off the end.
        if (extension == L"TRE" || extension == L"OMP")
            maps.push_back(file.substr(0, file.size() - 4));
    }
    // Sorted files do not give sorted base names: "A-B.TRE" comes before "A.TRE", yet "A" comes
    // before "A-B". A map with both a TRE and an OMP file would also be listed twice.
    SortFileNames(maps);
    return maps;
}

std::vector<std::wstring> FileNamesWithExtension(const std::vector<std::wstring>& files,
                                                 const std::wstring& extension)
{
    // Only the file's extension is upper-cased here, so the one asked for must be given in
    // capitals.
    std::vector<std::wstring> found;
    for (const std::wstring& file : files)
        if (DatabaseNamesExtension(file) == extension)
            found.push_back(file);
    return found;
}

bool HasCombinedMaps(const std::vector<std::wstring>& files)
{
    return !FileNamesWithExtension(files, L"OMP").empty();
}

std::wstring FirstMapHolding(const MapsDatabaseIntf_t& database, unsigned int productId,
                             const geo::Position_t& position)
{
    const MapsDatabase_t handle(&database);
    MDB_srt_wa_tag_type noSort;
    MDB_init_srt_work_area(&noSort);
    const std::vector<std::wstring> names = database.FindAllMaps();
    for (const std::wstring& name : names)
    {
        try
        {
            const Map_t map(productId, handle, name, noSort);
            if (map.Extents().Contains(position))
                return name;
        }
        catch (const std::exception&)
        {
            // A map that does not open covers nothing; the next one may.
        }
    }
    return names.empty() ? std::wstring() : names.front();
}

void ExtractDatabaseFile(const MapsDatabaseIntf_t& database, const std::wstring& name,
                         const std::wstring& destination)
{
    // Opened before the replacement starts, so a name the database rejects throws while the
    // destination is still untouched.
    glo::SmartPtr_t<fil::FileIntf_t> file = database.OpenFile(name);
    win::SafeReplace(destination,
                     [&](int fd)
                     {
                         std::string block(64 * 1024, '\0');
                         for (std::uint64_t left = file->Size(); left > 0;)
                         {
                             // Reads at most one block and never beyond the recorded size: 150000
                             // bytes take full reads of 65536 and 65536, then 18928.
                             const std::uint64_t n = file->Read(
                                 block.data(), std::min<std::uint64_t>(left, block.size()));
                             if (n == 0)
                                 break;
                             win::WriteAll(fd, std::string_view(block.data(), n), destination);
                             left -= n;
                         }
                     });
}
} // namespace mpl
