/*
 * Works on file names and paths: cleans and compares them, finds free names, looks up the stored
 * spelling and lists files in a tree. Two kinds of comparison are kept apart: FoldedName and
 * SameNameBesidesCase fold one character at a time and keep accents, while the text search at the
 * end also removes combining marks through Folded. GetFilenameOnDisk and Search both recurse, the
 * first up towards the root and the second down into subfolders.
 */
#include "WIN/win_PathNames.h"

#include "GLO/glo_IcuText.h"
#include "GLO/glo_NoCaseCompare.h"
#include "GLO/glo_String.h"
#include "GLO/glo_Text.h"
#include "WIN/win_FileException.h"
#include "WIN/win_FileOperations.h"
#include "WIN/win_FoundFile.h"
#include "WIN/win_FsPath.h"
#include "WIN/win_PathContainment.h"
#include "WIN/win_ResourceFolder.h"
#include "WIN/win_SpecialFolders.h"
#include "WIN/win_WPath.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace win
{
namespace
{
const std::wstring& InvalidFilenameCharacters()
{
    static const std::wstring characters = L"<>?*:\"/\\|";
    return characters;
}

// Searches from the start after each replacement, so new matches are caught as well: "a///b"
// becomes "a//b" and then "a/b". The replacement must not contain the searched text, or the loop
// would never end.
void ReplaceAll(std::wstring& text, const std::wstring& from, const std::wstring& to)
{
    for (auto at = text.find(from); at != std::wstring::npos; at = text.find(from))
        text.replace(at, from.size(), to);
}

// The folders GetFilenameOnDisk takes as they are given.
std::vector<std::wstring> FixedFolders()
{
    std::vector<std::wstring> folders = AllAppSupportPaths(std::wstring());
    std::wstring cache = ApplicationCachePath(std::wstring());
    if (!cache.empty())
        folders.push_back(cache.substr(0, cache.size() - 1));
    folders.push_back(WidePath(ResourceFolder()));
    return folders;
}

bool NoCaseEqual(const std::wstring& a, const std::wstring& b)
{
    return glo::NoCaseEqual(a, b, SystemEncoding());
}

bool IsLink(const std::wstring& path)
{
    std::error_code error;
    // symlink_status looks at the link itself, not its target. A path that cannot be examined
    // counts as no link.
    return std::filesystem::is_symlink(std::filesystem::symlink_status(FsPath(path), error));
}

// The folder must end in a slash, since names are appended to it directly. Depth counts the folder
// being read, starting at 1, so a maximum of 1 reads only the top folder. Names in skip are
// matched with exact case.
std::vector<std::wstring> Search(const std::wstring& folder,
                                 const glo::Optional_t<std::wstring>& extension,
                                 unsigned maximumDepth, const std::set<std::wstring>& skip,
                                 unsigned depth)
{
    std::vector<std::wstring> found;
    for (FoundFile_t entry(folder + L"*"); entry.IsValid(); ++entry)
    {
        const std::wstring name = entry.Name();
        if (entry.IsDirectory())
        {
            // A link to a folder is not entered: two links to each other would never end.
            if (NoCaseEqual(name, L".") || NoCaseEqual(name, L"..") || skip.count(name) != 0 ||
                depth >= maximumDepth || IsLink(folder + name))
                continue;
            const std::vector<std::wstring> below =
                Search(folder + name + L"/", extension, maximumDepth, skip, depth + 1);
            // Results from a subfolder go to the front, so those of a folder read later stand
            // before the ones already found.
            found.insert(found.begin(), below.begin(), below.end());
        }
        else if (!extension.IsKnown() || NoCaseEqual(extension.Value(), WPath_t(name).Extension()))
            found.push_back(folder + name);
    }
    return found;
}

// Decomposed, without combining marks, case-folded; empty for text that is no Unicode.
icu::UnicodeString Folded(const std::wstring& text)
{
    icu::UnicodeString unicode;
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    if (!glo::detail::ToIcu(text, unicode) || U_FAILURE(status))
        return icu::UnicodeString();
    const icu::UnicodeString decomposed = nfd->normalize(unicode, status);
    if (U_FAILURE(status))
        return icu::UnicodeString();
    icu::UnicodeString bare;
    for (std::int32_t i = 0; i < decomposed.length();)
    {
        const UChar32 c = decomposed.char32At(i);
        // Decomposition has split "É" into "E" and a combining accent; dropping the accent and
        // folding the case leaves "e".
        if (u_charType(c) != U_NON_SPACING_MARK)
            bare.append(c);
        // Steps by one or two UTF-16 units, so a character outside the basic plane is not cut in
        // half.
        i += U16_LENGTH(c);
    }
    return bare.foldCase();
}
} // namespace

std::wstring FoldedName(const std::wstring& name)
{
    // Folding maps one character to one character, so the length stays the same: "ß" is not
    // expanded to "ss".
    std::wstring folded(name.size(), L'\0');
    for (std::size_t i = 0; i < name.size(); ++i)
        folded[i] =
            static_cast<wchar_t>(u_foldCase(static_cast<UChar32>(name[i]), U_FOLD_CASE_DEFAULT));
    return folded;
}

bool SameNameBesidesCase(const std::wstring& a, const std::wstring& b)
{
    // The form of std::equal with both ends also compares lengths, so a name that is only the
    // beginning of the other is not equal.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](wchar_t x, wchar_t y)
                      {
                          return u_foldCase(static_cast<UChar32>(x), U_FOLD_CASE_DEFAULT) ==
                                 u_foldCase(static_cast<UChar32>(y), U_FOLD_CASE_DEFAULT);
                      });
}

// BackslashFreePath would turn a backslash inside a listed name into a separator, and the path
// would then lead to another file.
bool NamesOnlyItself(const std::wstring& listedName)
{
    return listedName.find(L'\\') == std::wstring::npos;
}

std::wstring BackslashFreePath(const std::wstring& path)
{
    std::wstring result = path;
    // Two leading backslashes mark a network path and are kept: "\\server\share\a" becomes
    // "\\server/share/a".
    const std::size_t start =
        result.size() >= 2 && result[0] == L'\\' && result[1] == L'\\' ? 2 : 0;
    for (std::size_t i = start; i < result.size(); ++i)
        if (result[i] == L'\\')
            result[i] = L'/';
    return result;
}

// Works on the text alone: ".." and a final "/." stay, and a leading "//" shrinks to "/".
std::wstring NormalizePath(const std::wstring& path)
{
    std::wstring result = BackslashFreePath(path);
    ReplaceAll(result, L"/./", L"/");
    ReplaceAll(result, L"//", L"/");
    return result;
}

std::wstring RemoveInvalidFilenameCharacters(const std::wstring& name,
                                             glo::Optional_t<wchar_t> replacement)
{
    const std::wstring& invalid = InvalidFilenameCharacters();
    // A replacement that is itself invalid would put back what is being removed.
    if (replacement.IsKnown())
        glo::Assert(invalid.find(replacement.Value()) == std::wstring::npos, __FILE__, __LINE__);
    std::wstring result;
    // With '_' as replacement "a:b?" gives "a_b_", without one "ab". A name made up of invalid
    // characters alone then comes out empty.
    for (const wchar_t c : name)
    {
        if (invalid.find(c) == std::wstring::npos)
            result += c;
        else if (replacement.IsKnown())
            result += replacement.Value();
    }
    return result;
}

std::wstring UniqueFileName(const std::wstring& name, const std::wstring& reference,
                            glo::Optional_t<unsigned long> limit)
{
    const WPath_t parts(name);
    const std::wstring& extension = parts.Extension();
    const std::wstring folder = WPath_t(reference).Folder();

    std::wstring result = name;
    // A limit smaller than the extension is ignored. With a limit of 10, "holiday.gpx" has a
    // budget of 10 - 4 = 6 for its base and becomes "holida.gpx".
    if (limit.IsKnown() && limit.Value() >= extension.size())
    {
        const unsigned long budget = limit.Value() - extension.size();
        if (glo::SizeInBytes(name, gcEncodingUtf8) > budget)
            result = glo::TrimToByteLength(parts.Base(), gcEncodingUtf8, budget) + extension;
    }

    std::wstring candidate = folder + result;
    // Refuses a name that leads out of the folder, by ".." for instance, before any look for free
    // names. An empty text stands for the current folder and is passed as ".".
    if (!LiesInside(folder.empty() ? L"." : folder, candidate.empty() ? L"." : candidate))
        throw FileError_t(__FILE__, __LINE__, candidate);
    for (unsigned long counter = 1; FileExists(candidate); ++counter)
    {
        const std::wstring digits = std::to_wstring(counter);
        const std::size_t baseEnd = result.size() - extension.size();
        if (digits.size() > baseEnd)
            throw std::out_of_range("no room for the counter in the file name");
        // The counter overwrites the end of the base and adds nothing, so the name keeps its
        // length and the limit still holds: "track.gpx" is followed by "trac1.gpx", and
        // "trac9.gpx" by "tra10.gpx". A base of one character runs out after 9 and throws.
        result.replace(baseEnd - digits.size(), digits.size(), digits);
        candidate = folder + result;
    }
    return result;
}

std::wstring GetFilenameOnDisk(const std::wstring& path)
{
    // The empty path and "/" end the recursion, as do the fixed folders below.
    if (path.empty() || path == L"/")
        return path;
    const std::vector<std::wstring> fixed = FixedFolders();
    if (std::find(fixed.begin(), fixed.end(), path) != fixed.end())
        return path;

    // The parent is corrected first, so the look-up for the last name already runs in the folder's
    // stored spelling. A missing folder on the way throws from the inner call, with that folder's
    // path in the exception.
    const auto slash = path.rfind(L'/');
    const std::wstring parent =
        slash == std::wstring::npos ? std::wstring() : GetFilenameOnDisk(path.substr(0, slash));
    const std::wstring lookup = slash == std::wstring::npos ? path : parent + path.substr(slash);
    // A name spelled exactly as stored wins over others differing only in case.
    const std::wstring wanted = slash == std::wstring::npos ? path : path.substr(slash + 1);
    // The look-up reads "*" and "?" as wildcards; a name holding them is matched literally.
    const bool literal = wanted.find_first_of(L"*?") != std::wstring::npos;
    std::wstring stored;
    for (FoundFile_t found(lookup); found.IsValid(); ++found)
    {
        if (literal && !SameNameBesidesCase(found.Name(), wanted))
            continue;
        // The first match is kept until an exact one replaces it, so without an exact match the
        // order of the look-up decides.
        if (stored.empty() || found.Name() == wanted)
            stored = found.Name();
        if (stored == wanted)
            break;
    }
    if (stored.empty())
        throw FileNotFound_t(__FILE__, __LINE__, path);
    if (slash == std::wstring::npos)
        return stored;
    // After a trailing slash the wanted name is empty and the recursion has already corrected the
    // last folder, so the look-up path is the answer.
    if (path.back() == L'/')
        return lookup;
    return parent + L"/" + stored;
}

std::vector<std::wstring> RecursiveFindFile(const std::wstring& folder,
                                            const glo::Optional_t<std::wstring>& extension,
                                            unsigned maximumDepth,
                                            const std::set<std::wstring>& skip)
{
    return Search(folder, extension, maximumDepth, skip, 1);
}

const std::set<std::wstring>& SystemFolderNameIgnores()
{
    static const std::set<std::wstring> names = {L"Backups.backupdb", L".Trashes", L".spotlight"};
    return names;
}

bool CaseAndDiacriticInsensitiveStringContains(const std::wstring& text, const std::wstring& part)
{
    if (part.empty())
        return false;
    const icu::UnicodeString foldedPart = Folded(part);
    // A part that folds to nothing, such as a lone combining accent, is reported as not contained.
    // "CAFÉ" contains "fe", since both sides are folded.
    return !foldedPart.isEmpty() && Folded(text).indexOf(foldedPart) >= 0;
}
} // namespace win
