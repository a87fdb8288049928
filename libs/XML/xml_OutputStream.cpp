/*
 * Opens a file or a growing memory buffer as a target of the library and lends it to the writer by
 * reference. The base class holds the library guard, so the library is up before a target is made
 * and until after it is destroyed.
 */
#include "XML/xml_OutputStream.h"

#include "XML/xml_ExceptionConverters.h"
#include "XML/xml_XercesString.h"

#include <xercesc/framework/LocalFileFormatTarget.hpp>
#include <xercesc/framework/MemBufFormatTarget.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLException.hpp>

namespace xml
{
namespace
{
constexpr XMLSize_t gcInitialCapacity = 1023;
} // namespace

OFileStream_t::OFileStream_t(const std::wstring& path)
{
    try
    {
        mTarget = std::make_unique<xercesc::LocalFileFormatTarget>(
            WideToXerces(path).c_str(), xercesc::XMLPlatformUtils::fgMemoryManager);
    }
    catch (const xercesc::XMLException& e)
    {
        ConvertXmlException(e, std::wstring());
    }
}

OFileStream_t::~OFileStream_t()
{
    try
    {
        mTarget.reset();
    }
    catch (...)
    {
    }
}

xercesc::XMLFormatTarget& OFileStream_t::OutputTarget()
{
    glo::Assert(mTarget != nullptr, __FILE__, __LINE__);
    return *mTarget;
}

OStringStream_t::OStringStream_t()
    : mTarget(std::make_unique<xercesc::MemBufFormatTarget>(
          gcInitialCapacity, xercesc::XMLPlatformUtils::fgMemoryManager))
{
}

// Defined where MemBufFormatTarget is complete, which unique_ptr needs in order to delete it.
OStringStream_t::~OStringStream_t() = default;

xercesc::XMLFormatTarget& OStringStream_t::OutputTarget()
{
    glo::Assert(mTarget != nullptr, __FILE__, __LINE__);
    return *mTarget;
}

std::string OStringStream_t::Str() const
{
    // The explicit length keeps a zero byte from ending the string, and the copy stays valid when
    // the buffer grows or goes.
    return std::string(reinterpret_cast<const char*>(mTarget->getRawBuffer()), mTarget->getLen());
}
} // namespace xml
