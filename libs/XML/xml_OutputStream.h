#pragma once
// Where the writer puts a document's bytes: a file or a buffer in memory.

#include "XML/xml_Lib.h"
#include "XML/xml_XercesFwd.h"

#include "GLO/glo_NonCopyable.h"

#include <memory>
#include <string>

XERCES_CPP_NAMESPACE_BEGIN
class LocalFileFormatTarget;
class MemBufFormatTarget;
XERCES_CPP_NAMESPACE_END

namespace xml
{
class OStream_t : private glo::NonCopyable_t
{
public:
    virtual ~OStream_t() = default;
    // The target that receives the bytes.
    virtual xercesc::XMLFormatTarget& OutputTarget() = 0;

private:
    Lib_t mLib;
};

class OFileStream_t : public OStream_t
{
public:
    // Opens the file for writing; throws Exception_t when it cannot be opened.
    explicit OFileStream_t(const std::wstring& path);
    // Closes the file; a failure to close is swallowed.
    ~OFileStream_t() override;
    xercesc::XMLFormatTarget& OutputTarget() override;

private:
    std::unique_ptr<xercesc::LocalFileFormatTarget> mTarget;
};

class OStringStream_t : public OStream_t
{
public:
    OStringStream_t();
    ~OStringStream_t() override;
    xercesc::XMLFormatTarget& OutputTarget() override;
    // Every byte written so far, as encoded (UTF-8), zero bytes included.
    std::string Str() const;

private:
    std::unique_ptr<xercesc::MemBufFormatTarget> mTarget;
};
} // namespace xml
