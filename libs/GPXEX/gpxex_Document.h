#pragma once
// One GPX document and its conversion to and from a geographic database.

#include "GLO/glo_NonCopyable.h"
#include "WIN/win_Encoding.h"

namespace odb
{
class Database_t;
}

namespace thr
{
class CancelRequested_t;
}

namespace gpxex
{
class DocumentIntf_t : private glo::NonCopyable_t
{
public:
    virtual ~DocumentIntf_t() = default;

    // Replaces the content by one built from the database, polling cancel before each
    // record; a cancelled build is incomplete and is not to be written.
    virtual void GetFromDatabase(const odb::Database_t& database,
                                 const thr::CancelRequested_t& cancel) = 0;
    // Adds the content to the database, polling cancel before each record. Exceptions of the
    // records and of the database pass out; records added before stay.
    virtual void SendToDatabase(odb::Database_t& database,
                                const thr::CancelRequested_t& cancel) const = 0;
    // The string encoding of the document's texts.
    virtual win::StringEncoding_t Encoding() const = 0;

protected:
    virtual void SendToDatabaseImpl(odb::Database_t& database,
                                    const thr::CancelRequested_t& cancel) const = 0;
};

// The base of the documents of one GPX version.
class Document_t : public DocumentIntf_t
{
};
} // namespace gpxex
