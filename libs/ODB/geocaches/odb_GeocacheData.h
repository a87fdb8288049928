#pragma once
// The geocache description a waypoint may carry: listing texts, ratings, logs and travel
// bugs. In a database file the logs and travel bugs lie in a side file of their own,
// "GeocacheLogs/<guid>" beside the database file, written once under a fresh name and loaded
// only when first asked for; other documents carry them inline. Copies name the same side
// file until Duplicate separates them; changing the logs of data whose side file was written
// takes a new name, so the next write keeps the change.

#include "DOC/doc_Input.h"
#include "DOC/doc_Output.h"
#include "GEO/geo_Position.h"
#include "THR/thr_Stack.h"

#include <string>
#include <vector>

namespace odb
{
class GeocacheData100to143_t;

class GeocacheData_t
{
public:
    // A rating the listing gives in a form that does not parse.
    static constexpr float gcUnknownRating = 0.0f;

    struct Person_t
    {
        Person_t() = default;
        Person_t(const std::wstring& id, const std::wstring& name) : id(id), name(name) {}
        void Push(thr::Stack_t& stack) const;
        void Pop(thr::Stack_t& stack);
        bool operator==(const Person_t&) const = default;

        std::wstring id;
        std::wstring name;
    };

    struct Text_t
    {
        void Push(thr::Stack_t& stack) const;
        void Pop(thr::Stack_t& stack);
        bool operator==(const Text_t&) const = default;

        std::wstring text;
        // The listing's encoding attribute of the text; empty when none.
        std::wstring encoded;
    };

    struct Description_t
    {
        void Push(thr::Stack_t& stack) const;
        void Pop(thr::Stack_t& stack);
        bool operator==(const Description_t&) const = default;

        std::wstring text;
        bool html = false;
    };

    struct TravelBug_t
    {
        void Push(thr::Stack_t& stack) const;
        void Pop(thr::Stack_t& stack);
        bool operator==(const TravelBug_t&) const = default;

        std::wstring name;
        std::wstring id;
        std::wstring ref;
    };

    struct Log_t
    {
        Log_t() = default;
        Log_t(const std::wstring& date, const std::wstring& logType,
              const std::vector<Person_t>& finders, const std::vector<Text_t>& texts,
              const std::vector<geo::Position_t>& logWpts, const std::wstring& logId);
        void AddFinder(const Person_t& finder) { finders.push_back(finder); }
        void AddText(const Text_t& text) { texts.push_back(text); }
        void AddLogWpt(const geo::Position_t& position) { logWpts.push_back(position); }
        void Push(thr::Stack_t& stack) const;
        void Pop(thr::Stack_t& stack);
        bool operator==(const Log_t&) const = default;

        std::wstring date;
        std::wstring logType;
        std::vector<Person_t> finders;
        std::vector<Text_t> texts;
        std::vector<geo::Position_t> logWpts;
        std::wstring logId;
    };

    using Logs_t = std::vector<Log_t>;
    using TravelBugs_t = std::vector<TravelBug_t>;

    GeocacheData_t() = default;
    // The old record's texts (unknown ones empty), ratings parsed from their texts (the
    // unknown rating when they do not parse), all inner log and travel bug lists joined,
    // positions without altitudes, and a new side-file name.
    explicit GeocacheData_t(const GeocacheData100to143_t& old);

    bool IsOpenCache() const { return mOpenCache; }
    void OpenCache(bool openCache) { mOpenCache = openCache; }

    const std::wstring& Name() const { return mName; }
    void Name(const std::wstring& name) { mName = name; }
    const std::wstring& PlacedBy() const { return mPlacedBy; }
    void PlacedBy(const std::wstring& placedBy) { mPlacedBy = placedBy; }
    const std::vector<Person_t>& Owners() const { return mOwners; }
    const std::wstring& CacheType() const { return mCacheType; }
    void CacheType(const std::wstring& cacheType) { mCacheType = cacheType; }
    const std::wstring& Container() const { return mContainer; }
    void Container(const std::wstring& container) { mContainer = container; }
    float Difficulty() const { return mDifficulty; }
    void Difficulty(float rating) { mDifficulty = rating; }
    float Terrain() const { return mTerrain; }
    void Terrain(float rating) { mTerrain = rating; }
    float Awesomeness() const { return mAwesomeness; }
    void Awesomeness(float rating) { mAwesomeness = rating; }
    float SizeRating() const { return mSizeRating; }
    void SizeRating(float rating) { mSizeRating = rating; }
    const std::wstring& Country() const { return mCountry; }
    void Country(const std::wstring& country) { mCountry = country; }
    const std::wstring& State() const { return mState; }
    void State(const std::wstring& state) { mState = state; }
    const std::vector<Description_t>& ShortDescriptions() const { return mShortDescriptions; }
    const std::vector<Description_t>& LongDescriptions() const { return mLongDescriptions; }
    const std::wstring& EncodedHints() const { return mEncodedHints; }
    void EncodedHints(const std::wstring& hints) { mEncodedHints = hints; }
    const std::vector<std::wstring>& Tags() const { return mTags; }
    const std::wstring& CacheId() const { return mCacheId; }
    void CacheId(const std::wstring& id) { mCacheId = id; }
    const std::wstring& Available() const { return mAvailable; }
    void Available(const std::wstring& available) { mAvailable = available; }
    const std::wstring& Archived() const { return mArchived; }
    void Archived(const std::wstring& archived) { mArchived = archived; }
    const std::string& LogsFileName() const { return mLogsFileName; }
    const std::wstring& LogsPath() const { return mLogsPath; }

    // Load the side file first when the list is empty and a side file is known.
    const Logs_t& Logs() const;
    const TravelBugs_t& TravelBugs() const;

    void AddLog(const Log_t& log);
    void AddTravelBug(const TravelBug_t& bug);
    void AddOwner(const Person_t& owner) { mOwners.push_back(owner); }
    void AddShortDescription(const Description_t& d) { mShortDescriptions.push_back(d); }
    void AddLongDescription(const Description_t& d) { mLongDescriptions.push_back(d); }
    void AddTag(const std::wstring& tag) { mTags.push_back(tag); }

    // Reads into fresh data and assigns it only when the stream has not failed; with a
    // folder the logs stay in their side file until asked for.
    void Read(doc::Input_t& in);
    // With a folder, writes the side file when none exists under the name (logs without a
    // name get one first); otherwise the logs go inline.
    void Write(doc::Output_t& out) const;
    // The log block: logs, then travel bugs. The reader appends to the lists.
    static void ReadLogs(doc::Input_t& in, Logs_t& logs, TravelBugs_t& bugs);
    static void WriteLogs(doc::Output_t& out, const Logs_t& logs, const TravelBugs_t& bugs);

    // Loads the side file; a missing file forgets its path, other errors are dropped.
    void LazyLoadLogs() const;
    // Deletes the side file and forgets its path.
    void Cleanup() const;
    // Loads the logs and takes a new name, so the next write makes a side file of its own.
    void Duplicate();

    void Push(thr::Stack_t& stack) const;
    void Pop(thr::Stack_t& stack);

private:
    // Before the lists change: a written side file must not keep standing for them.
    void PrepareLogsChange();

    std::wstring mName;
    std::wstring mPlacedBy;
    std::vector<Person_t> mOwners;
    std::wstring mCacheType;
    std::wstring mContainer;
    float mDifficulty = 0.0f;
    float mTerrain = 0.0f;
    float mAwesomeness = 0.0f;
    float mSizeRating = 0.0f;
    std::wstring mCountry;
    std::wstring mState;
    std::vector<Description_t> mShortDescriptions;
    std::vector<Description_t> mLongDescriptions;
    std::wstring mEncodedHints;
    mutable Logs_t mLogs;
    mutable TravelBugs_t mTravelBugs;
    std::vector<std::wstring> mTags;
    std::wstring mCacheId;
    std::wstring mAvailable;
    std::wstring mArchived;
    bool mOpenCache = false;
    mutable std::string mLogsFileName;
    mutable std::wstring mLogsPath;
};

// The folder followed by "GeocacheLogs/"; the folder must end with a separator.
std::wstring LogsFolder(const std::wstring& folder);
// A rating as data versions before 1.46 store it: rounded to the nearest half, halves away
// from zero, in the "C" locale.
std::wstring RatingText(float rating);
} // namespace odb
