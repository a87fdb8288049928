#pragma once
// The application workspace: the folder under which the program keeps its data files, and
// the conversions between the paths stored relative to it and absolute paths.

#include "GLO/glo_Optional.h"

#include <string>

namespace win
{
// The folder the user chose (the setting "ApplicationWorkspace", untrimmed) unless it is
// missing or blank.
glo::Optional_t<std::wstring> ApplicationWorkspace();
// The chosen folder, else the default: the application's data folder, ending in "/".
std::wstring AppWorkspace();
// Remembers the workspace in force as "LastApplicationWorkspace", then chooses the folder.
void SetAppWorkspace(const std::wstring& folder);
// Goes back to the default workspace, remembering the chosen one; nothing without a choice.
void UseDefaultAppWorkspace();
// The path without one leading "/" or "\".
std::wstring EnsureRelativePath(const std::wstring& path);

namespace wsp
{
// A relative path, or a rooted one into "JnxFiles", "KmlOverlays" or "GeotaggedPhotos",
// placed in the workspace; a database path of another version moves into the running
// version's "Database/<major>.<minor>/". A "/" is put between a workspace and a path
// that have none between them. Other rooted paths and drive paths are returned as
// they are. Throws win::FileError_t when ".." components would lead out of the workspace.
std::wstring RelativeToAbsolutePath(const std::wstring& path);
// The part after the chosen, the last, or the default workspace, or after the product name,
// without its leading separator; otherwise the path itself.
std::wstring AbsoluteToRelativePath(const std::wstring& path);
// Moves a path stored under an earlier workspace into the current one.
std::wstring ToWorkspaceAbsolutePath(const std::wstring& path);
} // namespace wsp
} // namespace win
