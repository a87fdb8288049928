#pragma once
// The named trails of a map family: each thread's named-trail database (an SQLite file of
// database class 13, read-only) and the SQL file system through which the engine's SQL layer
// finds it; look-ups of trails near a box or by name, a trail's segments, information and
// icon; and a segment list carried between threads on a thr::Stack_t.

#include "GEO/geo_Box.h"
#include "GLO/glo_NonCopyable.h"
#include "GLO/glo_RefCounter.h"
#include "THR/thr_Stack.h"
#include "UNT/MDB/sql/mdb_NamedTrail.h"
#include "UNT/MDB/sql/mdb_SqlFileSystem.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

namespace mpl
{
class NamedTrailDbManager_t
{
public:
    NamedTrailDbManager_t();
    ~NamedTrailDbManager_t();
    NamedTrailDbManager_t(const NamedTrailDbManager_t&) = delete;
    NamedTrailDbManager_t& operator=(const NamedTrailDbManager_t&) = delete;

    // Makes the file the thread's named-trail database: nothing when it is the open one; no
    // database when no file is there. A file SQLite cannot open throws glo::Exception_t
    // ("SQL file is not open!") and leaves no database.
    void Open(const std::wstring& path);
    void Close();
    // The open database's part number; empty without one.
    std::wstring DbPartNumber() const;

private:
    boost::shared_ptr<mdb::SqlFile_t> mDatabase;
    boost::shared_ptr<mdb::SqlFileCollection_t> mCollection;

public:
    // The registry the engine's SQL look-ups read on this thread.
    mdb::SqlFileSystem_t mFileSystem;
};

// The calling thread's manager, made on its first call and kept until the process ends.
NamedTrailDbManager_t* NamedTrailDbManager();

// The engine's work area over every named-trail database of the thread, for one look-up.
class NamedTrailWorkArea_t : public MDB_named_trail_wa_type,
                             public glo::NonCopyable_t,
                             public glo::RefCounter_t
{
public:
    NamedTrailWorkArea_t();
    ~NamedTrailWorkArea_t() override;
    bool IsOpen() const;
};

// Look-ups over the named-trail database of a product's family (the product id's high 16
// bits). A family that is not installed or names no trails file gives empty results and false.
class NamedTrailSearch_t
{
public:
    // Makes the family's trails file the thread's database; false without one.
    bool OpenTrailDb(const unsigned int& productId) const;
    // Ids of trails near the box, nearest to its centre first; at most maxCount.
    std::vector<unsigned int> FindTrails(const unsigned int& productId, const geo::Box_t& box,
                                         unsigned int maxCount) const;
    // Ids of trails whose name holds the text anywhere ("%" and "_" match only themselves);
    // the box is not used.
    std::vector<unsigned int> FindTrailsByName(const unsigned int& productId, const geo::Box_t& box,
                                               const std::wstring& name,
                                               unsigned int maxCount) const;
    std::vector<MDB_trail_seg_type> FindTrailSegments(const unsigned int& productId,
                                                      const unsigned int& trailId) const;
    // The name and description end with a zero byte inside their fields.
    bool GetTrailInfo(const unsigned int& productId, const unsigned int& trailId,
                      MDB_trail_type& info) const;
    // The icon's bytes; false, leaving the vector, without one.
    bool GetTrailIcon(const unsigned int& productId, const unsigned int& trailId,
                      std::vector<unsigned char>& icon) const;
};

NamedTrailSearch_t& NamedTrailSearch();

// The name pattern of FindTrailsByName: the UTF-8 text with "\", "%" and "_" escaped by "\",
// between two "%".
std::string TrailNamePattern(const std::wstring& name);

// A segment's fields, then its origin and destination as positions.
thr::Stack_t& operator<<(thr::Stack_t& stack, const MDB_trail_seg_type& segment);
thr::Stack_t& operator>>(thr::Stack_t& stack, MDB_trail_seg_type& segment);

// A segment list on a stack: the segments last to first, then their count.
class TrailSegments_t
{
public:
    void Push(thr::Stack_t& stack) const;
    void Pop(thr::Stack_t& stack);

    std::vector<MDB_trail_seg_type> mSegments;
};
} // namespace mpl
