#include "app_Texts.h"

#include "WIN/win_ResourceString.h"

namespace app
{
std::wstring Text(const std::wstring& key)
{
    return win::WResourceString_t(win::ResourceId_t(key), __FILE__, __LINE__).Str();
}

std::wstring Text(const std::wstring& key, const std::wstring& table)
{
    return win::WResourceString_t(win::ResourceId_t(key, table), __FILE__, __LINE__).Str();
}

QString Q(const std::wstring& text)
{
    return QString::fromStdWString(text);
}

std::wstring W(const QString& text)
{
    return text.toStdWString();
}
} // namespace app
