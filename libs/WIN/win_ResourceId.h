#pragma once
// Names a localized string (its English text and its string table) or a custom resource
// (its file name in the resource folder).

#include <string>

namespace win
{
class ResourceId_t
{
public:
    ResourceId_t() = default;
    // The name alone: the default string table.
    ResourceId_t(const std::wstring& name);
    ResourceId_t(const std::wstring& name, const std::wstring& section);
    ResourceId_t(const ResourceId_t&) = default;
    ResourceId_t& operator=(const ResourceId_t&) = default;
    virtual ~ResourceId_t() = default;

    const std::wstring& Name() const { return mName; }
    // The string table; empty for the default table and for custom resources.
    const std::wstring& Section() const { return mSection; }

private:
    std::wstring mName;
    std::wstring mSection;
};

// Names and sections compare character for character.
bool operator==(const ResourceId_t& left, const ResourceId_t& right);
} // namespace win
