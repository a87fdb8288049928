/*
 * Wraps files, strings, byte ranges and resources as parser inputs, and turns parsed elements into
 * objects. The first Wildcard runs a Reader_t over InputSource and passes the root to the second,
 * which looks up a factory by namespace and then by local name. The constructors only prepare the
 * input; parsing starts when a reader uses it.
 */
#include "XML/xml_IStream.h"

#include "XML/xml_ExceptionConverters.h"
#include "XML/xml_Reader.h"
#include "XML/xml_Wildcard.h"
#include "XML/xml_XercesString.h"

#include "WIN/win_CustomResource.h"

#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/framework/LocalFileInputSource.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/framework/Wrapper4InputSource.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLException.hpp>

namespace xml
{
namespace
{
constexpr XMLCh gcStringStreamId[] = u"String Stream";
// The parser's input over bytes that stay where they are.
std::unique_ptr<xercesc::DOMLSInput> MemoryInput(std::string_view bytes, const XMLCh* name)
{
    try
    {
        // The false leaves the bytes with their owner, so they must outlive the input; the true
        // below makes the wrapper delete the source.
        auto* source = new xercesc::MemBufInputSource(
            reinterpret_cast<const XMLByte*>(bytes.data()), bytes.size(), name, false,
            xercesc::XMLPlatformUtils::fgMemoryManager);
        return std::make_unique<xercesc::Wrapper4InputSource>(
            source, true, xercesc::XMLPlatformUtils::fgMemoryManager);
    }
    catch (const xercesc::XMLException& e)
    {
        ConvertXmlException(e, std::wstring());
    }
}
} // namespace

IStream_t::IStream_t(const Namespaces_t& namespaces) : mNamespaces(namespaces) {}

void IStream_t::AddNamespaces(const Namespaces_t& namespaces)
{
    mNamespaces.insert(namespaces.begin(), namespaces.end());
}

// The reader and its DOM go away on return: the objects built copy what they keep.
WildcardPtr_t IStream_t::Wildcard(glo::Optional_t<win::StringEncoding_t>& encoding)
{
    Reader_t reader(InputSource(), mNamespaces);
    // Set before the object is built, so the caller has the encoding even if a factory throws.
    encoding = reader.Encoding();
    return Wildcard(reader.Node().Get());
}

WildcardPtr_t IStream_t::Wildcard(const xercesc::DOMNode* node)
{
    glo::Assert(node != nullptr, __FILE__, __LINE__);
    const XMLCh* uri = node->getNamespaceURI();
    // An element without a namespace is looked up under the empty string.
    const auto classes = mNamespaces.find(uri != nullptr ? XercesString_t(uri) : XercesString_t());
    // Null for nodes made without namespace support; those end as UnknownWildcard_t.
    const XMLCh* localName = node->getLocalName();
    if (classes != mNamespaces.end() && localName != nullptr)
    {
        const auto factory = classes->second.factories.find(localName);
        // The factory gets this stream as well, and with it the same namespace table.
        if (factory != classes->second.factories.end())
            return WildcardPtr_t(factory->second->Make(node, *this));
    }
    return WildcardPtr_t(new UnknownWildcard_t(node));
}

IFileStream_t::IFileStream_t(const std::wstring& path, const Namespaces_t& namespaces)
    : IStream_t(namespaces)
{
    try
    {
        // The converted path is a temporary that ends with this statement; the source keeps its
        // own copy.
        auto* source = new xercesc::LocalFileInputSource(
            WideToXerces(path).c_str(), xercesc::XMLPlatformUtils::fgMemoryManager);
        mInput.reset(new xercesc::Wrapper4InputSource(source, true,
                                                      xercesc::XMLPlatformUtils::fgMemoryManager));
    }
    catch (const xercesc::XMLException& e)
    {
        ConvertXmlException(e, std::wstring());
    }
}

IFileStream_t::~IFileStream_t() = default;

xercesc::DOMLSInput& IFileStream_t::InputSource()
{
    return *mInput;
}

// mInput points into mBytes, not into text, so mBytes must stay declared first: it is then filled
// before mInput is made and destroyed after it. The unique_ptr member rules out copying the
// stream, which would leave a copy pointing at another object's bytes.
IStringStream_t::IStringStream_t(const std::string& text, const Namespaces_t& namespaces)
    : IStream_t(namespaces), mBytes(text), mInput(MemoryInput(mBytes, gcStringStreamId))
{
}

IStringStream_t::~IStringStream_t() = default;

xercesc::DOMLSInput& IStringStream_t::InputSource()
{
    return *mInput;
}

// Only the name is copied; the bytes are not.
IBytesStream_t::IBytesStream_t(std::string_view bytes, const std::wstring& name,
                               const Namespaces_t& namespaces)
    : IStream_t(namespaces), mInput(MemoryInput(bytes, WideToXerces(name).c_str()))
{
}

IBytesStream_t::~IBytesStream_t() = default;

xercesc::DOMLSInput& IBytesStream_t::InputSource()
{
    return *mInput;
}

// The loaded text is copied into the base's mBytes. The table starts empty, so Wildcard yields
// UnknownWildcard_t until AddNamespaces supplies factories.
IResourceStream_t::IResourceStream_t(const win::ResourceId_t& id, const std::wstring&)
    : IStringStream_t(win::LoadCustomResource(id), Namespaces_t())
{
}
} // namespace xml
