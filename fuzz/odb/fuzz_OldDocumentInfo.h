#pragma once
// The document header of the old-layout fuzz targets: the input's first byte picks the data
// version (1.00 to 1.43) and the header version (1.01 or 1.02).
#include "DOC/doc_Info.h"

#include <cstdint>

inline doc::Info_t OldDocumentInfo(std::uint8_t selector)
{
    constexpr std::uint16_t cFirstVersion = 100;
    constexpr std::uint16_t cVersionCount = 44;
    const auto version = static_cast<std::uint16_t>(cFirstVersion + selector % cVersionCount);
    const std::uint16_t header = selector / cVersionCount % 2 == 0 ? 102 : 101;
    return doc::Info_t(doc::DocumentType("VtRc"),
                       doc::ApplicationDataVersion_t(doc::Version_t(version)),
                       doc::AppBuildInfo_t(doc::Version_t(100), L"", L"", L""),
                       doc::AppName_t(L"Kelvane"), doc::Version_t(header));
}
