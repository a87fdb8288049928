#pragma once
// The serializer behind Writer_t; includes the parser library's headers, so only the
// writer's source includes it.

#include "XML/xml_DomDocument.h"
#include "XML/xml_DomErrorHandler.h"
#include "XML/xml_Lib.h"
#include "XML/xml_OutputStream.h"

#include <xercesc/dom/DOMLSOutput.hpp>
#include <xercesc/dom/DOMLSSerializer.hpp>

namespace xml
{
class WriterImpl_t
{
public:
    WriterImpl_t();
    virtual ~WriterImpl_t();
    WriterImpl_t(const WriterImpl_t&) = delete;
    WriterImpl_t& operator=(const WriterImpl_t&) = delete;
    void Write(OStream_t& stream, const DomDocument_t& document);

private:
    void Initialize();
    void Release();

    DomErrorHandler_t mHandler;
    Lib_t mLib;
    xercesc::DOMLSSerializer* mSerializer = nullptr;
    xercesc::DOMLSOutput* mOutput = nullptr;
};
} // namespace xml
