#pragma once
// Path texts and file searches: slashes for backslashes, redundant separators removed, file
// names cleaned and made unique, the spelling a file system stores, recursive searches by
// extension, and a case- and diacritic-insensitive text search.

#include "GLO/glo_Optional.h"

#include <set>
#include <string>
#include <vector>

namespace win
{
// Every backslash becomes "/", except two leading ones, which stay.
std::wstring BackslashFreePath(const std::wstring& path);
// BackslashFreePath, then "/./" and "//" become "/" until none is left. "/../", a trailing
// "/." and a trailing "/" stay.
std::wstring NormalizePath(const std::wstring& path);
// Whether a name from a folder's listing names only itself once joined to its folder: these
// helpers read a backslash as a separator, so that a listed "..\x" would lead out of it.
bool NamesOnlyItself(const std::wstring& listedName);

// The name without the characters <>?*:"/\| or, with a replacement, with each of them
// replaced. A replacement that is itself one of them halts through glo::Assert.
std::wstring RemoveInvalidFilenameCharacters(const std::wstring& name,
                                             glo::Optional_t<wchar_t> replacement);

// A name for a new file in the folder of the reference path (the reference's own name plays
// no role). With a limit, the base name is first cut so that the name fits that many bytes
// of UTF-8. While a file of the name exists, the end of the base name is overwritten by a
// counter from 1 («Waypoint1.txt», ..., «Waypoin10.txt»): the name keeps its length.
// Returns the name alone. Throws std::out_of_range when the counter needs more digits than
// the base name has, and win::FileError_t when the name leads out of the folder.
std::wstring UniqueFileName(const std::wstring& name, const std::wstring& reference,
                            glo::Optional_t<unsigned long> limit);

// Equal names without regard to case, character by character (Unicode simple case folding),
// as file-name look-ups compare them.
bool SameNameBesidesCase(const std::wstring& a, const std::wstring& b);
// The name with each character case-folded on its own, as look-ups compare names: names equal
// besides case fold alike.
std::wstring FoldedName(const std::wstring& name);

// The path with every component spelled as the file system stores it, looked up without
// regard to case below the root or a fixed folder of the program (the data folders, the
// cache folder, the resource folder), which come back as given. Throws win::FileNotFound_t
// naming the path up to the first component that does not exist.
std::wstring GetFilenameOnDisk(const std::wstring& path);

// The files below the folder (which must end in "/") whose extension (with its ".") matches
// without regard to case, or all files without an extension. The top folder is depth 1;
// folders at the maximum depth are not entered, nor folders named in the skip set (compared
// exactly). The files of sub-folders come first, the sub-folders met later first, then the
// folder's own files in listing order. Unreadable folders give nothing.
std::vector<std::wstring> RecursiveFindFile(const std::wstring& folder,
                                            const glo::Optional_t<std::wstring>& extension,
                                            unsigned maximumDepth,
                                            const std::set<std::wstring>& skip);
// The folder names searches skip: "Backups.backupdb", ".Trashes", ".spotlight".
const std::set<std::wstring>& SystemFolderNameIgnores();

// True when the part occurs in the text without regard to case and diacritics; an empty
// part is found nowhere.
bool CaseAndDiacriticInsensitiveStringContains(const std::wstring& text, const std::wstring& part);
} // namespace win
