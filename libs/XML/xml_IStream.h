#pragma once
// Parser inputs paired with the namespace table they are read with: a file, a text in
// memory, or a resource of the application.

#include "XML/xml_Classes.h"
#include "XML/xml_Lib.h"
#include "XML/xml_XercesFwd.h"

#include "GLO/glo_Optional.h"
#include "WIN/win_Encoding.h"

#include <memory>
#include <string>
#include <string_view>

namespace xml
{
class WildcardPtr_t;

class IStream_t
{
public:
    virtual ~IStream_t() = default;

    // The input for the parser.
    virtual xercesc::DOMLSInput& InputSource() = 0;

    const Namespaces_t& Namespaces() const { return mNamespaces; }
    // Adds the entries whose namespace the stream's table does not have yet.
    void AddNamespaces(const Namespaces_t& namespaces);
    // Reads and validates the whole document and returns the root's object; sets the
    // declared encoding. Throws the reader's exceptions.
    WildcardPtr_t Wildcard(glo::Optional_t<win::StringEncoding_t>& encoding);
    // The object of one element, built by the table's factory for its namespace and local
    // name; an UnknownWildcard_t when there is none. The node must not be null.
    WildcardPtr_t Wildcard(const xercesc::DOMNode* node);

protected:
    explicit IStream_t(const Namespaces_t& namespaces);

private:
    Lib_t mLib;
    Namespaces_t mNamespaces;
};

// The file is read only when the stream is parsed; a missing file fails the parse.
class IFileStream_t : public IStream_t
{
public:
    // Throws Exception_t for a path the library cannot take.
    IFileStream_t(const std::wstring& path, const Namespaces_t& namespaces);
    ~IFileStream_t() override;
    xercesc::DOMLSInput& InputSource() override;

private:
    std::unique_ptr<xercesc::DOMLSInput> mInput;
};

// A copy of the bytes, seen by the parser under the name "String Stream".
class IStringStream_t : public IStream_t
{
public:
    IStringStream_t(const std::string& text, const Namespaces_t& namespaces);
    ~IStringStream_t() override;
    xercesc::DOMLSInput& InputSource() override;

private:
    std::string mBytes;
    std::unique_ptr<xercesc::DOMLSInput> mInput;
};

// Bytes the caller keeps while the stream lives, seen by the parser under the name given (a
// file's path, say).
class IBytesStream_t : public IStream_t
{
public:
    IBytesStream_t(std::string_view bytes, const std::wstring& name,
                   const Namespaces_t& namespaces);
    ~IBytesStream_t() override;
    xercesc::DOMLSInput& InputSource() override;

private:
    std::unique_ptr<xercesc::DOMLSInput> mInput;
};

// The bytes of a resource file, found by its name; type is not used. Throws
// win::FileNotFound_t when the resource is missing.
class IResourceStream_t : public IStringStream_t
{
public:
    IResourceStream_t(const win::ResourceId_t& id, const std::wstring& type);
};
} // namespace xml
