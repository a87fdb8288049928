#pragma once
// Checks of the texts a user gives an adventure, against the byte limits of their UTF-8 form
// (gcMaxTitleByteLength and the others, adv_Adventure.h). Each check returns true and leaves
// the reason alone for an acceptable text, or sets the reason to a localized message (table
// "ADV") and returns false.

#include <string>

namespace adv
{
class Adventure_t;

// Not empty, at most gcMaxTitleByteLength bytes.
bool ValidateTitle(const std::wstring& title, std::wstring& reason);
// Not empty; no limit.
bool ValidateDescription(const std::wstring& description, std::wstring& reason);
// Not empty, at most gcMaxTypeByteLength bytes.
bool ValidateType(const std::wstring& type, std::wstring& reason);
// At most gcMaxTagByteLength bytes; may be empty.
bool ValidateTag(const std::wstring& tag, std::wstring& reason);
// At most gcMaxCommentByteLength bytes; may be empty.
bool ValidateComment(const std::wstring& comment, std::wstring& reason);

// Cuts an over-long title, activity type and tags to their limits at character boundaries,
// each through its setter (a recorded, announced change; the tags only when one was cut), and
// raises a difficulty of 0, which the metadata document cannot hold, to 1. Empty texts stay
// empty; the description is not checked.
void ValidateAdventureMetadata(Adventure_t& adventure);
} // namespace adv
