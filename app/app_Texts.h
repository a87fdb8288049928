#pragma once
// The application's texts, looked up by their English text (the key), and the conversions
// between wide texts and Qt's.

#include <QString>

#include <string>

namespace app
{
// The text of the default string table.
std::wstring Text(const std::wstring& key);
// The text of the named string table ("POI", "ODX", ...).
std::wstring Text(const std::wstring& key, const std::wstring& table);

QString Q(const std::wstring& text);
std::wstring W(const QString& text);
} // namespace app
