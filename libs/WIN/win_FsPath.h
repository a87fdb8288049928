#pragma once
// The one road between the libraries' wide paths and std::filesystem's paths: UTF-8, the
// encoding of every path here. libstdc++'s own conversions (a path made from wide text, and
// path::wstring()) go through the classic "C" locale, which refuses every character outside
// ASCII whatever the user's locale; scripts/check-wide-paths.sh finds any that come back.

#include <filesystem>
#include <optional>
#include <string>

namespace win
{
// The path of the wide text, as UTF-8 bytes. Throws win::FileError_t naming the text when it
// holds a NUL or a character that is not a Unicode scalar value (a surrogate, past U+10FFFF).
std::filesystem::path FsPath(const std::wstring& path);

// The wide text of the path. Throws win::FileNameNotUtf8_t when its bytes are not UTF-8, as
// names made on another system can be.
std::wstring WidePath(const std::filesystem::path& path);

// For listings, which leave out what they cannot hand on: the wide text of the path, or none,
// with a line in the debug log naming it, when its bytes are not UTF-8 (the path as
// PathForMessage writes it, but each control and separator as its bytes, "\x0A" for a line
// feed, as every log line writes them).
std::optional<std::wstring> ListedPath(const std::filesystem::path& path);

// The path for a message: its UTF-8 as it is, each byte that is not part of a UTF-8 character
// written as "\xNN", each character that NameForMessage escapes written as it does.
std::wstring PathForMessage(const std::filesystem::path& path);

// A name (a path, a file's or a device's name) for a message or a log line: as it is, each
// character that would break its line or turn or hide the words around it written as "\uNNNN"
// ("\UNNNNNNNN" past U+FFFF): the control characters (C0, DEL, C1: a line feed, a carriage
// return, ESC, NEL among them), the line and paragraph separators, and the format characters
// (Unicode's category Cf: the bidi marks, embeddings, overrides and isolates, the zero-width
// and other invisible characters). So a name keeps to its line and none of it turns the words
// around it or hides a part of it. A name written so comes back unchanged.
std::wstring NameForMessage(const std::wstring& name);

// A text of the program's own lines that may hold names (an exception's reason) for a message:
// as NameForMessage writes it, but each line feed kept, as the line break the text gives.
// Where a name stands in such a text, it is written as NameForMessage writes it when the text
// is made, so that its own line feeds show as escapes too.
std::wstring LinesForMessage(const std::wstring& text);

// The folder holding the path: the text before its last slash, slashes at its end aside; "/"
// for a name at the top, "." for a name without a folder.
std::wstring FolderOf(const std::wstring& path);
} // namespace win
