#include "ADV/adv_MetadataValidation.h"

#include "ADV/adv_Adventure.h"
#include "GLO/glo_Text.h"
#include "WIN/win_Encoding.h"
#include "WIN/win_ResourceId.h"
#include "WIN/win_ResourceString.h"

#include <cstddef>
#include <vector>

namespace adv
{
namespace
{
bool TooLong(const std::wstring& text, std::size_t limit)
{
    return glo::SizeInBytes(text, win::Utf8Encoding()) > limit;
}

std::wstring CutTo(const std::wstring& text, std::size_t limit)
{
    return glo::TrimToByteLength(text, win::Utf8Encoding(), limit);
}

bool Refuse(const wchar_t* message, std::wstring& reason)
{
    reason = win::WResourceString_t(win::ResourceId_t(message, L"ADV"), __FILE__, __LINE__).Str();
    return false;
}
} // namespace

bool ValidateTitle(const std::wstring& title, std::wstring& reason)
{
    if (title.empty())
        return Refuse(L"Title may not be empty.", reason);
    if (TooLong(title, gcMaxTitleByteLength))
        return Refuse(L"Title is too long.", reason);
    return true;
}

bool ValidateDescription(const std::wstring& description, std::wstring& reason)
{
    if (description.empty())
        return Refuse(L"Description may not be empty.", reason);
    return true;
}

bool ValidateType(const std::wstring& type, std::wstring& reason)
{
    if (type.empty())
        return Refuse(L"Activity may not be empty.", reason);
    if (TooLong(type, gcMaxTypeByteLength))
        return Refuse(L"Activity is too long.", reason);
    return true;
}

bool ValidateTag(const std::wstring& tag, std::wstring& reason)
{
    if (TooLong(tag, gcMaxTagByteLength))
        return Refuse(L"Tag is too long.", reason);
    return true;
}

bool ValidateComment(const std::wstring& comment, std::wstring& reason)
{
    if (TooLong(comment, gcMaxCommentByteLength))
        return Refuse(L"Comment is too long.", reason);
    return true;
}

void ValidateAdventureMetadata(Adventure_t& adventure)
{
    std::wstring reason;
    const std::wstring title = adventure.Title();
    if (!ValidateTitle(title, reason) && !title.empty())
        adventure.Title(CutTo(title, gcMaxTitleByteLength));
    const std::wstring type = adventure.Type();
    if (!ValidateType(type, reason) && !type.empty())
        adventure.Type(CutTo(type, gcMaxTypeByteLength));
    std::vector<std::wstring> tags;
    bool cut = false;
    for (const std::wstring& tag : adventure.Tags())
    {
        const bool fits = ValidateTag(tag, reason);
        cut = cut || !fits;
        tags.push_back(fits ? tag : CutTo(tag, gcMaxTagByteLength));
    }
    if (cut)
        adventure.Tags(tags);
    // The metadata document holds a difficulty of at least 1.
    if (adventure.Difficulty() == 0)
        adventure.Difficulty(1);
}
} // namespace adv
