#pragma once
// What a product bundle says about one of its products, and the small texts that go with
// products: the name of an install type and the user's language code for notice files.

#include "TDB/tdb_ProductTypes.h"

#include "GLO/glo_Optional.h"
#include "WIN/win_Encoding.h"

#include <string>
#include <utility>
#include <vector>

namespace tdb
{
class ProductInfo_t
{
public:
    // The notice is the UTF-8 one with win::Utf8Encoding() when given, else the other with
    // win::SystemEncoding() when given, else absent.
    ProductInfo_t(const std::wstring& familyName, const std::wstring& tdbPath,
                  const std::wstring& baseMapPath, const std::wstring& productPath,
                  const std::vector<std::wstring>& startupLogos,
                  const std::vector<std::wstring>& aboutLogos,
                  const glo::Optional_t<std::wstring>& noticePath,
                  const glo::Optional_t<std::wstring>& utf8NoticePath, bool tilesByFile,
                  DataFormat_t dataFormat, InstallType_t installType,
                  const glo::Optional_t<std::wstring>& mapLogosPath, bool infoFlag);

    std::wstring mFamilyName;
    // Full paths; mProductPath ends in "/".
    std::wstring mTdbPath;
    std::wstring mBaseMapPath;
    std::wstring mProductPath;
    std::vector<std::wstring> mStartupLogos;
    std::vector<std::wstring> mAboutLogos;
    // The notice file and the encoding to read it with.
    glo::Optional_t<std::pair<std::wstring, win::StringEncoding_t>> mNotice;
    // Bundles give false: the product's tiles come from its product file.
    bool mTilesByFile = false;
    DataFormat_t mDataFormat = 0;
    InstallType_t mInstallType = eBundle;
    glo::Optional_t<std::wstring> mMapLogosPath;
    // Handed to the product record; bundles give false.
    bool mInfoFlag = false;
};

// "Legacy", "Bundle", "Card", "CardWithoutBaseMap", "EncryptedCard",
// "EncryptedCardWithoutBaseMap"; "Unknown" for any other value.
std::wstring InstallTypeToString(const InstallType_t& type);

// The three-letter Windows language code of the user's language ("enu", "deu", ...), taken
// from a fixed table of the codes that the program knows; empty for any other.
std::wstring FindLangCode();
} // namespace tdb
