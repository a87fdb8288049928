#include "MIC/mic_MapProductItem.h"

#include "MIC/mic_ProductSizeEstimateCache.h"

#include "GLO/glo_Exception.h"
#include "GLO/glo_Markup.h"
#include "ODX/odx_Capability.h"
#include "TDB/tdb_Exception.h"
#include "TDB/tdb_ProductDir.h"
#include "WIN/win_DiskSpace.h"
#include "WIN/win_FileOperations.h"
#include "WIN/win_ResourceString.h"
#include "WIN/win_WPath.h"

#include <algorithm>
#include <map>

namespace mic
{
namespace
{
constexpr std::uint32_t gcBaseMapProduct = 0x7F90001;
const wchar_t* const gcItemIndent = L"\n    ";

std::wstring ItemText(const wchar_t* key, const wchar_t* table = L"MIC")
{
    return win::WResourceString_t(win::ResourceId_t(key, table), __FILE__, __LINE__).Str();
}

// The texts of the rows, loaded once per process.
struct ItemTexts_t
{
    std::wstring mixedMaps = ItemText(L"Mixed Maps: ");
    std::wstring willUninstall = ItemText(L"WILL UNINSTALL: ");
    std::wstring partialInstall = ItemText(L"PARTIAL INSTALL: ");
    std::wstring willInstall = ItemText(L"WILL INSTALL: ");
    std::wstring alreadyInstalled = ItemText(L"ALREADY INSTALLED: ");
    std::wstring notInstalled = ItemText(L"NOT INSTALLED: ");
    std::wstring leave = ItemText(L"Leave as is");
    std::wstring remove = ItemText(L"Remove", L"CRL_Common");
    std::wstring full = ItemText(L"Full Install");
};

const ItemTexts_t& Texts()
{
    static const ItemTexts_t texts;
    return texts;
}

std::wstring ItemFileName(const odx::ImgFileInfo_t& image)
{
    return win::WPath_t(image.mPath).BaseExtension();
}

const wchar_t* StateWord(const MapProductItem_t& item)
{
    if (item.Uneditable)
        return L"uneditable";
    if (item.PartlyInstalled)
        return item.InstallState == gcInstallRemove  ? L"unsent"
               : item.InstallState == gcInstallLeave ? L"partialsent"
                                                     : L"sent";
    return item.Chosen ? L"sent" : L"unsent";
}

std::wstring DescriptionDiv(const std::wstring& index, const std::wstring& word,
                            const std::wstring& rowWord, const std::wstring& text)
{
    std::wstring div = L"    <div class='description'";
    if (word != rowWord)
        div += L" style='display: none;'";
    return div + L" id='map_" + index + L"_" + word + L"'>" + glo::EscapeMarkup(text) + L"</div>\n";
}

std::wstring OptionLine(const wchar_t* value, bool selected, const std::wstring& text)
{
    return std::wstring(L"        <option value='") + value + L"' " +
           (selected ? L"selected='selected'" : L"") + L">" + glo::EscapeMarkup(text) +
           L"</option>\n";
}

void AddRowForImage(const odx::ImgFileInfo_t& image, std::vector<MapProductItem_t>& items)
{
    items.emplace_back(image);
}
} // namespace

MapProductItem_t::MapProductItem_t(const tdb::Product_t& product, odx::Device_t& device)
    : ProductId(product.mId), Name(product.mName), ToolTip(product.mName)
{
    std::multimap<odx::Capability_t, std::wstring> files;
    std::uint64_t extras = 0;
    device.AdditionalFilesInfo({product.mId}, files, extras);
    const std::uint64_t estimate = ProductSizeEstimateCache().FullProductSizeEstimate(product);
    if (estimate == 0)
        throw tdb::BadProductInstallation_t(__FILE__, __LINE__, product.mName,
                                            L"Could not determine size estimate, map must be bad.",
                                            L"");
    FullSizeText = win::FileSizeString(estimate + extras);
}

MapProductItem_t::MapProductItem_t(const odx::ImgFileInfo_t& image)
    : Chosen(true), Uneditable(image.mPreprogrammed), Installed(true),
      FullSizeText(win::FileSizeString(image.mSize)),
      DeviceImgBytes(image.mSize), DeviceImages{image}
{
    if (image.mProducts.size() == 1)
    {
        Name = image.mProducts.begin()->second;
        UpdateSingleProductDeviceInstallNameToolTip();
        return;
    }
    Name = Texts().mixedMaps + ItemFileName(image);
    ToolTip = Texts().mixedMaps;
    for (const auto& [productId, name] : image.mProducts)
        ToolTip += gcItemIndent + name;
}

bool MapProductItem_t::AddInstallForImgInfo(const odx::ImgFileInfo_t& image, odx::Device_t& device,
                                            odx::RemovableMedia_t* removableMedium)
{
    if (!ProductId.IsKnown() || image.mProducts.size() != 1 ||
        image.mProducts.begin()->first != ProductId.Value())
        return false;
    const tdb::Product_t& product = tdb::ProductDir().FindProduct(ProductId.Value());
    if (image.mPreprogrammed)
    {
        if (!odx::ImgFilesAreFullInstallOfProduct({image}, product))
            return false;
        Uneditable = true;
    }
    if (!ExtrasCounted)
    {
        ExtrasCounted = true;
        DeviceExtraBytes = 0;
        std::vector<std::wstring> paths;
        odx::AdditionalFilesForImg(&device, image, paths);
        if (removableMedium != nullptr)
            odx::AdditionalFilesForImg(removableMedium, image, paths);
        for (const std::wstring& path : paths)
        {
            if (win::FileExists(path))
                DeviceExtraBytes += win::FileSize(path);
        }
    }
    Installed = true;
    DeviceImgBytes += image.mSize;
    DeviceSizeText = win::FileSizeString(DeviceImgBytes + DeviceExtraBytes);
    DeviceImages.push_back(image);
    if (odx::ImgFilesAreFullInstallOfProduct(DeviceImages, product))
    {
        PartlyInstalled = false;
        FullSizeText = DeviceSizeText;
        Chosen = Installed;
    }
    else
        PartlyInstalled = true;
    UpdateSingleProductDeviceInstallNameToolTip();
    return true;
}

bool MapProductItem_t::RemoveImgInfo(const odx::ImgFileInfo_t& image)
{
    bool removed = false;
    for (auto at = DeviceImages.begin(); at != DeviceImages.end();)
    {
        if (at->mDeviceId == image.mDeviceId && at->mPath == image.mPath)
        {
            DeviceImgBytes -= at->mSize;
            // Without the additional files, as the rows always showed it.
            DeviceSizeText = win::FileSizeString(DeviceImgBytes);
            at = DeviceImages.erase(at);
            removed = true;
        }
        else
            ++at;
    }
    return removed;
}

void MapProductItem_t::UpdateSingleProductDeviceInstallNameToolTip()
{
    ToolTip = Name + L":";
    for (const odx::ImgFileInfo_t& image : DeviceImages)
        ToolTip += gcItemIndent + ItemFileName(image);
}

std::wstring MapProductItem_t::InstallDescString(bool chosen, bool partly,
                                                 PartialInstallState_t state) const
{
    const ItemTexts_t& texts = Texts();
    if (partly)
    {
        switch (state)
        {
        case gcInstallRemove:
            return texts.willUninstall + DeviceSizeText;
        case gcInstallLeave:
            return texts.partialInstall + DeviceSizeText;
        case gcInstallFull:
            return texts.willInstall + FullSizeText;
        default:
            throw glo::OutOfRange_t(__FILE__, __LINE__,
                                    L"Invalid enum value for PartialInstallState");
        }
    }
    if (chosen)
        return (Installed ? texts.alreadyInstalled : texts.willInstall) + FullSizeText;
    return (Installed ? texts.willUninstall : texts.notInstalled) + FullSizeText;
}

std::wstring MapProductItem_t::Html(std::uint16_t index) const
{
    const std::wstring number = std::to_wstring(index);
    const std::wstring word = StateWord(*this);
    const ItemTexts_t& texts = Texts();
    std::wstring row;
    if (Uneditable || !PartlyInstalled)
    {
        row += L"<div id='map_" + number + L"' class='map_item " + word + L"'";
        if (!Uneditable)
            row += L" OnClick=\"ItemClicked( " + number + L" );\"";
        row += L" >\n";
        row += L"    <input type='checkbox' id='map_" + number + L"_check'";
        if (Chosen)
            row += L" checked='checked'";
        if (Uneditable)
            row += L" disabled='disabled'";
        row += L" />\n";
    }
    else
    {
        row += L"<div id='map_" + number + L"' class='map_item " + word + L"'>\n";
        row += L"    <select  id='map_" + number + L"_select' OnChange=\"SelectionChanged( " +
               number + L" );\" />\n";
        row += OptionLine(L"1", InstallState == gcInstallLeave, texts.leave);
        row += OptionLine(L"0", InstallState == gcInstallRemove, texts.remove);
        row += OptionLine(L"2", InstallState == gcInstallFull, texts.full);
        row += L"    </select>\n";
    }
    row += L"    <div class='name'>" + glo::EscapeMarkup(Name) + L"</div>\n";
    if (Uneditable)
        row += L"    <div class='description'>" +
               glo::EscapeMarkup(InstallDescString(Chosen, PartlyInstalled, InstallState)) +
               L"</div>\n";
    else if (PartlyInstalled)
    {
        row += DescriptionDiv(number, L"sent", word, InstallDescString(true, true, gcInstallFull));
        row += DescriptionDiv(number, L"unsent", word,
                              InstallDescString(false, true, gcInstallRemove));
        row += DescriptionDiv(number, L"partialsent", word,
                              InstallDescString(false, true, gcInstallLeave));
    }
    else
    {
        row += DescriptionDiv(number, L"sent", word, InstallDescString(true, false, gcInstallFull));
        row += DescriptionDiv(number, L"unsent", word,
                              InstallDescString(false, false, gcInstallRemove));
    }
    return row + L"</div>\n";
}

bool MapProductItem_t::WillInstallNewFiles() const
{
    if (PartlyInstalled)
        return InstallState == gcInstallFull;
    return Chosen && !Installed;
}

bool CompareMapProductItem_t::operator()(const MapProductItem_t& a, const MapProductItem_t& b) const
{
    if (a.Installed != b.Installed)
        return a.Installed;
    return a.Name < b.Name;
}

void CreateMapProductItemList(const tdb::VersionedProducts_t& versionedProducts,
                              odx::Device_t& device, odx::RemovableMedia_t* removableMedium,
                              std::vector<MapProductItem_t>& items)
{
    items.clear();
    const tdb::ProductDir_t& directory = tdb::ProductDir();
    if (device.Capabilities().count(odx::Capability_t::eUnitId) == 0)
    {
        // The "No Map" placeholder is no product to install: it has nothing to size.
        for (const auto& [id, product] : directory.Products())
        {
            if (id != gcBaseMapProduct && id != tdb::NoMapProduct().mId)
                items.emplace_back(product, device);
        }
    }
    else
    {
        for (const auto& [name, versions] : versionedProducts)
        {
            if (versions.Versions().empty())
                continue;
            const std::uint32_t id = versions.Versions().begin()->second;
            if (id == gcBaseMapProduct || directory.Products().count(id) == 0)
                continue;
            try
            {
                items.emplace_back(directory.FindProduct(id), device);
            }
            catch (const tdb::BadProductInstallation_t&)
            {
                // A broken product gets no row.
            }
        }
    }

    odx::ImgFileInfos_t images;
    odx::DeviceImgFileInfoCache().ImgFileInfo(device, images);
    if (removableMedium != nullptr)
        odx::DeviceImgFileInfoCache().ImgFileInfo(*removableMedium, images);
    for (const odx::ImgFileInfo_t& image : images)
    {
        if (image.mProducts.empty())
            continue;
        if (image.mProducts.size() > 1)
        {
            AddRowForImage(image, items);
            continue;
        }
        const std::uint32_t productId = image.mProducts.begin()->first;
        const auto row =
            std::find_if(items.begin(), items.end(),
                         [&](const MapProductItem_t& item) {
                             return item.ProductId.IsKnown() && item.ProductId.Value() == productId;
                         });
        if (row != items.end())
        {
            if (!row->AddInstallForImgInfo(image, device, removableMedium))
                AddRowForImage(image, items);
            continue;
        }
        if (directory.Products().count(productId) == 0)
        {
            AddRowForImage(image, items);
            continue;
        }
        try
        {
            MapProductItem_t item(directory.FindProduct(productId), device);
            item.AddInstallForImgInfo(image, device, removableMedium);
            items.push_back(std::move(item));
        }
        catch (const tdb::BadProductInstallation_t&)
        {
            // The product cannot be sized: the image still shows as it is.
            AddRowForImage(image, items);
        }
    }
    std::stable_sort(items.begin(), items.end(), CompareMapProductItem_t());
}

void UpdateFreeSpaceForRemovedImgs(const std::vector<odx::ImgFileInfo_t>& images,
                                   const win::UniqueDeviceId_t& deviceId,
                                   const glo::Optional_t<win::UniqueDeviceId_t>& mediumId,
                                   std::uint64_t& freeSpace,
                                   glo::Optional_t<std::uint64_t>& mediumFreeSpace)
{
    for (const odx::ImgFileInfo_t& image : images)
    {
        if (image.mDeviceId == deviceId)
            freeSpace += image.mSize;
        else if (mediumId.IsKnown() && mediumFreeSpace.IsKnown() &&
                 image.mDeviceId == mediumId.Value())
            mediumFreeSpace.Value(mediumFreeSpace.Value() + image.mSize);
    }
}
} // namespace mic
