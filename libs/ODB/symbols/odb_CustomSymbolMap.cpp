/*
 * Maps file names with a number from 0 to 63 to the custom symbols 500 to 563. Add parses the
 * number, then HandleFileTypePriority enters the file or lets it compete with the one already held
 * for that symbol. A new symbol takes the next image index, counted up from the constructor's
 * firstIndex, so indices follow the order in which symbols were first added; names that do not fit
 * are ignored.
 */
#include "ODB/symbols/odb_CustomSymbolMap.h"

namespace odb
{
namespace
{
constexpr Symbol_t gcFirstCustomSymbol = 500;
constexpr std::uint32_t gcMaxCustomNumber = 63;
// Highest priority first; the dot is part of each.
const wchar_t* const gcFileTypes[] = {L".png", L".tga", L".tif", L".tiff",
                                      L".bmp", L".jpg", L".jpeg"};
} // namespace

std::wstring FileBase(const std::wstring& name)
{
    return name.substr(0, name.rfind(L'.'));
}

std::wstring FileExtension(const std::wstring& name)
{
    const std::size_t dot = name.rfind(L'.');
    return dot == std::wstring::npos ? std::wstring() : name.substr(dot);
}

CustomSymbolMap_t::CustomSymbolMap_t(std::uint32_t firstIndex) : mNextIndex(firstIndex) {}

bool CustomSymbolMap_t::GetFileId(const std::wstring& name, std::uint32_t& number)
{
    const std::wstring base = FileBase(name);
    if (base.empty())
        return false;
    std::uint32_t value = 0;
    for (const wchar_t digit : base)
    {
        if (digit < L'0' || digit > L'9')
            return false;
        // The limit is checked after each digit, so value stays at 639 or below (63 * 10 + 9) and
        // cannot overflow however long the name is.
        value = value * 10 + static_cast<std::uint32_t>(digit - L'0');
        if (value > gcMaxCustomNumber)
            return false;
    }
    number = value;
    return true;
}

void CustomSymbolMap_t::Add(const std::wstring& name)
{
    std::uint32_t number = 0;
    if (GetFileId(name, number))
        HandleFileTypePriority(gcFirstCustomSymbol + static_cast<Symbol_t>(number), name);
}

void CustomSymbolMap_t::HandleFileTypePriority(Symbol_t symbol, const std::wstring& name)
{
    const std::wstring extension = FileExtension(name);
    if (CustomSymbolMapElement_t* element = FindSymbol(symbol))
    {
        const std::wstring oldExtension = FileExtension(element->mFileName);
        // The earlier type in gcFileTypes wins: 7.png replaces 7.tga, and 7.tga leaves 7.png in
        // place. On equal types, such as 7.png and 07.png, the old file stays. A replacement keeps
        // the symbol's index.
        for (const wchar_t* type : gcFileTypes)
        {
            if (type == oldExtension)
                return;
            if (type == extension)
            {
                element->mFileName = name;
                return;
            }
        }
        return;
    }
    for (const wchar_t* type : gcFileTypes)
    {
        if (type == extension)
        {
            // mNextIndex advances here alone, so an unknown extension leaves no gap in the
            // indices.
            mElements.push_back(CustomSymbolMapElement_t{symbol, mNextIndex++, name});
            return;
        }
    }
}

const CustomSymbolMapElement_t* CustomSymbolMap_t::FindSymbol(Symbol_t symbol) const
{
    for (const auto& element : mElements)
        if (element.mSymbol == symbol)
            return &element;
    return nullptr;
}

CustomSymbolMapElement_t* CustomSymbolMap_t::FindSymbol(Symbol_t symbol)
{
    for (auto& element : mElements)
        if (element.mSymbol == symbol)
            return &element;
    return nullptr;
}

const CustomSymbolMapElement_t* CustomSymbolMap_t::FindIndex(std::uint32_t index) const
{
    for (const auto& element : mElements)
        if (element.mIndex == index)
            return &element;
    return nullptr;
}
} // namespace odb
