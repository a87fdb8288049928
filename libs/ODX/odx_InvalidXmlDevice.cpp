/*
 * Finds a part number in a malformed description file by plain text search, and serves as base for
 * a device known only by its name and part number. The device works through a transfer interface
 * that a derived class puts into mXfer. Listing maps, the volume prefix and the update location
 * all go through it, so it must be installed before they are called.
 */
#include "ODX/odx_InvalidXmlDevice.h"

#include "GLO/glo_Assert.h"
#include "GLO/glo_String.h"
#include "GLO/glo_Text.h"

#include <array>
#include <fstream>

namespace odx
{
// The extern declarations in the header give these constants external linkage. They are
// constructed at run time, so initialisers of globals in other source files must not read them.
const std::wstring gcSupplementalMapsPath = L"Orvelt";
const std::wstring gcSupplementalMapsAltPath = L"Map";
const std::wstring gcSupplementalMapsAlt2Path = L".System";
const std::wstring gcUpdateFileName = L"OUPDATE.OCD";

namespace
{
const std::string gcModelOpen = "<Model>";
const std::string gcModelClose = "</Model>";
const std::string gcPartNumberOpen = "<PartNumber>";
const std::string gcPartNumberClose = "</PartNumber>";
// The four tags and room for a model and a part number.
constexpr std::size_t gcMinimumSize = 52;
constexpr std::size_t gcScanSize = 2048;

// The text between the first open tag that has a character after it and the first close
// tag after that; unknown when either is missing.
bool Between(const std::string& text, const std::string& open, const std::string& close,
             std::string& content)
{
    const std::size_t start = text.find(open);
    // A tag that ends the text counts as missing. With open "[", close "]" and text "a[bc]", start
    // is 1, from is 2, end is 4 and the content is "bc"; "[]" gives an empty content and still
    // true.
    if (start == std::string::npos || start + open.size() >= text.size())
        return false;
    const std::size_t from = start + open.size();
    const std::size_t end = text.find(close, from);
    if (end == std::string::npos)
        return false;
    content = text.substr(from, end - from);
    return true;
}
} // namespace

std::wstring PartNumberFromInvalidXml(const std::wstring& path)
{
    std::ifstream file(glo::Utf8(path), std::ios::binary);
    if (!file)
        return std::wstring();
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    // A failed tellg gives -1, so the sign is tested before the cast, which would turn it into a
    // huge size.
    if (size < 0 || static_cast<std::size_t>(size) < gcMinimumSize)
        return std::wstring();
    file.seekg(0);
    // Zero-filled and one character longer than the read, so the text is terminated even when all
    // 2,048 bytes are used. It ends at the first zero byte of the file.
    std::array<char, gcScanSize + 1> buffer{};
    file.read(buffer.data(), gcScanSize);
    const std::string text(buffer.data());
    std::string model;
    std::string partNumber;
    // The second search runs inside the model's content, so a part number elsewhere in the file is
    // not taken.
    if (!Between(text, gcModelOpen, gcModelClose, model) ||
        !Between(model, gcPartNumberOpen, gcPartNumberClose, partNumber))
        return std::wstring();
    return glo::TrimWhiteSpace(glo::wstring(partNumber, win::gcEncodingAscii));
}

InvalidXmlDevice_t::InvalidXmlDevice_t(const std::wstring& displayName,
                                       const std::wstring& partNumber)
    : mDisplayName(displayName), mPartNumber(partNumber)
{
}

InvalidXmlDevice_t::InvalidXmlDevice_t(const InvalidXmlDevice_t& other)
    : Device_t(), mDisplayName(other.mDisplayName), mPartNumber(other.mPartNumber)
{
}

InvalidXmlDevice_t::~InvalidXmlDevice_t()
{
    // Left to themselves, members are destroyed in reverse order of declaration, mLocations before
    // mXfer; these resets fix the opposite order.
    mXfer.reset();
    mLocations.reset();
}

const DeviceXferIntf_t& InvalidXmlDevice_t::Xfer() const
{
    if (mXfer.get() == nullptr)
        glo::Assert_t(__FILE__, __LINE__);
    return *mXfer;
}

std::wstring InvalidXmlDevice_t::DisplayName() const
{
    return mDisplayName;
}

const Capabilities_t& InvalidXmlDevice_t::Capabilities() const
{
    // Built once, on the first call, so the returned reference stays valid after the device is
    // gone.
    static const Capabilities_t capabilities{Capability_t::eSoftwareUpdate};
    return capabilities;
}

std::vector<std::wstring> InvalidXmlDevice_t::MapLocations()
{
    std::vector<std::wstring> found;
    Xfer().RecursiveFindFiles(gcSupplementalMapsPath + L"/*.img", found);
    Xfer().RecursiveFindFiles(gcSupplementalMapsAltPath + L"/*.img", found);
    Xfer().RecursiveFindFiles(gcSupplementalMapsAlt2Path + L"*.img", found);
    for (std::wstring& path : found)
        path = Xfer().AbsolutePath(path);
    return found;
}

bool InvalidXmlDevice_t::SupportsFileIntf() const
{
    return true;
}

DeviceXferIntf_t& InvalidXmlDevice_t::GetFileXferIntf()
{
    if (mXfer.get() == nullptr)
        glo::Assert_t(__FILE__, __LINE__);
    return *mXfer;
}

glo::AutoPtr<AsyncDeviceXferIntf_t>& InvalidXmlDevice_t::GetAsyncFileXferIntf()
{
    return mAsync;
}

FileLocationIntf_t& InvalidXmlDevice_t::GetFileLocationIntf()
{
    return *mLocations;
}

std::wstring InvalidXmlDevice_t::VolumePrefix() const
{
    return Xfer().AbsolutePath(std::wstring());
}

std::wstring InvalidXmlDevice_t::LocationForUpdate() const
{
    if (Xfer().IsDirectory(gcSupplementalMapsAlt2Path))
        return Xfer().AbsolutePath(gcSupplementalMapsAlt2Path) + L"/" + gcUpdateFileName;
    return Xfer().AbsolutePath(gcSupplementalMapsPath + L"/" + gcUpdateFileName);
}
} // namespace odx
