/*
 * Moves geocache data in and out of documents, side files and the thr::Stack_t. The overloads
 * ReadItem, WriteItem, PushItem and PopItem handle one element, and the list templates apply them
 * to vectors, nested once more for the lists inside a log. Read and Write must agree on field
 * order and on what data version 146 changed, and each Pop undoes its Push in reverse. The log
 * lists, side-file name and path are mutable: const calls such as Logs, Write and Cleanup change
 * some of them, and PrepareLogsChange has to run before a list grows.
 */
#include "ODB/geocaches/odb_GeocacheData.h"

#include "BIN/bin_stringstream.h"
#include "GEO/geo_Stack.h"
#include "GEO/geo_Stream.h"
#include "GLO/glo_Exception.h"
#include "GLO/glo_String.h"
#include "ODB/core/odb_DatabaseInfo.h"
#include "ODB/core/odb_Stream.h"
#include "ODB/workspace/odb_Thumbnail.h"
#include "WIN/win_Encoding.h"
#include "WIN/win_FileOperations.h"
#include "WIN/win_Guid.h"
#include "WIN/win_SafeReplace.h"

#include <cmath>
#include <locale>
#include <sstream>

namespace odb
{
namespace
{
// The first data version with four float ratings, tags and a single log list.
constexpr std::uint16_t gcFloatRatingsVersion = 146;

// The fewest bytes each stored element takes: empty texts and zero counts.
constexpr std::uint32_t gcPersonBytes = 2;
constexpr std::uint32_t gcTextBytes = 2;
constexpr std::uint32_t gcDescriptionBytes = 2;
constexpr std::uint32_t gcPositionBytes = 8;
// Three empty texts of 1 byte and three list counts of 4 bytes: 3 + 12 = 15.
constexpr std::uint32_t gcLogBytes = 15;
constexpr std::uint32_t gcTravelBugBytes = 3;
constexpr std::uint32_t gcTagBytes = 1;
constexpr std::uint32_t gcListBytes = 4;

// The ReadItem overloads have to stand above the body of ReadList: its lambda finds them where the
// template is defined, as argument-dependent lookup does not reach into this unnamed namespace.
void ReadItem(doc::Input_t& in, std::wstring& text)
{
    in.Stream() >> text;
}

void ReadItem(doc::Input_t& in, GeocacheData_t::Person_t& person)
{
    in.Stream() >> person.id >> person.name;
}

void ReadItem(doc::Input_t& in, GeocacheData_t::Text_t& text)
{
    in.Stream() >> text.text >> text.encoded;
}

void ReadItem(doc::Input_t& in, GeocacheData_t::Description_t& description)
{
    in.Stream() >> description.text >> description.html;
}

void ReadItem(doc::Input_t& in, GeocacheData_t::TravelBug_t& bug)
{
    in.Stream() >> bug.name >> bug.id >> bug.ref;
}

// A latitude out of range marks the stream bad, as every position read does.
void ReadItem(doc::Input_t& in, geo::Position_t& position)
{
    in >> position;
}

// Declared early because a log holds lists itself: ReadItem for a log calls ReadList, whose
// elements go through ReadItem again.
template <class T> void ReadList(doc::Input_t& in, std::vector<T>& list, std::uint32_t size);

void ReadItem(doc::Input_t& in, GeocacheData_t::Log_t& log)
{
    in.Stream() >> log.date >> log.logType;
    ReadList(in, log.finders, gcPersonBytes);
    ReadList(in, log.texts, gcTextBytes);
    ReadList(in, log.logWpts, gcPositionBytes);
    in.Stream() >> log.logId;
}

// Appends the counted elements; stops at the first failure of the stream.
template <class T> void ReadList(doc::Input_t& in, std::vector<T>& list, std::uint32_t size)
{
    // size is the smallest stored size of one element, not the size of T in memory.
    ReadCounted(in, list, size, [](doc::Input_t& input, T& item) { ReadItem(input, item); });
}

void WriteItem(doc::Output_t& out, const std::wstring& text)
{
    out.Stream() << text;
}

void WriteItem(doc::Output_t& out, const GeocacheData_t::Person_t& person)
{
    out.Stream() << person.id << person.name;
}

void WriteItem(doc::Output_t& out, const GeocacheData_t::Text_t& text)
{
    out.Stream() << text.text << text.encoded;
}

void WriteItem(doc::Output_t& out, const GeocacheData_t::Description_t& description)
{
    out.Stream() << description.text << description.html;
}

void WriteItem(doc::Output_t& out, const GeocacheData_t::TravelBug_t& bug)
{
    out.Stream() << bug.name << bug.id << bug.ref;
}

// Latitude first, then longitude, the two values counted in gcPositionBytes.
void WriteItem(doc::Output_t& out, const geo::Position_t& position)
{
    out.Stream() << position.Lat().Value() << position.Lon().Value();
}

template <class T> void WriteList(doc::Output_t& out, const std::vector<T>& list);

void WriteItem(doc::Output_t& out, const GeocacheData_t::Log_t& log)
{
    out.Stream() << log.date << log.logType;
    WriteList(out, log.finders);
    WriteList(out, log.texts);
    WriteList(out, log.logWpts);
    out.Stream() << log.logId;
}

template <class T> void WriteList(doc::Output_t& out, const std::vector<T>& list)
{
    WriteCounted(out, list, [](doc::Output_t& output, const T& item) { WriteItem(output, item); });
}

// Up to data version 1.45 a list of lists, joined on reading; later one list.
template <class T> void ReadListOfLists(doc::Input_t& in, std::vector<T>& list, std::uint32_t size)
{
    if (DataVersion(in) >= gcFloatRatingsVersion)
    {
        ReadList(in, list, size);
        return;
    }
    std::uint32_t lists = 0;
    if (!ReadCount(in.Stream(), lists, gcListBytes))
        return;
    // Two stored lists of 3 and 1 elements end up as one list of 4, because ReadList appends.
    for (std::uint32_t i = 0; i < lists && !in.Stream().fail(); ++i)
        ReadList(in, list, size);
}

template <class T> void WriteListOfLists(doc::Output_t& out, const std::vector<T>& list)
{
    // The older layout starts with a count of lists, so the single list is wrapped as one, even
    // when it is empty.
    if (DataVersion(out) < gcFloatRatingsVersion)
        out.Stream() << std::uint32_t{1};
    WriteList(out, list);
}

// The text "1.5" gives 1.5 in any user locale, as the classic locale takes the point as decimal
// separator. A text that does not start with a number, an empty one included, marks the stream
// failed, and Read then drops the whole record.
void ReadRatingText(bin::istream& stream, float& rating)
{
    std::wstring text;
    stream >> text;
    if (stream.fail())
        return;
    std::wistringstream parser(text);
    parser.imbue(std::locale::classic());
    if (!(parser >> rating))
        stream.setstate(bin::ios::gcFail);
}

void PushItem(thr::Stack_t& stack, const std::wstring& text)
{
    stack << text;
}

void PushItem(thr::Stack_t& stack, const geo::Position_t& position)
{
    stack << position;
}

// Serves the element types that have a Push of their own; for a text or a position the plain
// overloads above win over the template.
template <class T> void PushItem(thr::Stack_t& stack, const T& item)
{
    item.Push(stack);
}

void PopItem(thr::Stack_t& stack, std::wstring& text)
{
    stack >> text;
}

void PopItem(thr::Stack_t& stack, geo::Position_t& position)
{
    stack >> position;
}

template <class T> void PopItem(thr::Stack_t& stack, T& item)
{
    item.Pop(stack);
}

// The elements from the last to the first, then the count: they come off first to last.
template <class T> void PushList(thr::Stack_t& stack, const std::vector<T>& list)
{
    for (auto item = list.rbegin(); item != list.rend(); ++item)
        PushItem(stack, *item);
    stack << static_cast<std::uint32_t>(list.size());
}

// Replaces what the list held. A pushed {A, B} comes off as 2, A, B, so plain appending restores
// the order.
template <class T> void PopList(thr::Stack_t& stack, std::vector<T>& list)
{
    std::uint32_t count = 0;
    stack >> count;
    list.clear();
    for (std::uint32_t i = 0; i < count; ++i)
    {
        // A new value in each round, so nothing of the previous element carries over.
        T item{};
        PopItem(stack, item);
        list.push_back(item);
    }
}
} // namespace

GeocacheData_t::Log_t::Log_t(const std::wstring& date, const std::wstring& logType,
                             const std::vector<Person_t>& finders, const std::vector<Text_t>& texts,
                             const std::vector<geo::Position_t>& logWpts, const std::wstring& logId)
    : date(date), logType(logType), finders(finders), texts(texts), logWpts(logWpts), logId(logId)
{
}

// The stack returns the last value first, so Pop here and in the structs below names the fields in
// reverse. A field added to Push needs the mirrored place in Pop, or the values after it land in
// the wrong fields.
void GeocacheData_t::Person_t::Push(thr::Stack_t& stack) const
{
    stack << id << name;
}

void GeocacheData_t::Person_t::Pop(thr::Stack_t& stack)
{
    stack >> name >> id;
}

void GeocacheData_t::Text_t::Push(thr::Stack_t& stack) const
{
    stack << text << encoded;
}

void GeocacheData_t::Text_t::Pop(thr::Stack_t& stack)
{
    stack >> encoded >> text;
}

void GeocacheData_t::Description_t::Push(thr::Stack_t& stack) const
{
    stack << text << html;
}

void GeocacheData_t::Description_t::Pop(thr::Stack_t& stack)
{
    stack >> html >> text;
}

void GeocacheData_t::TravelBug_t::Push(thr::Stack_t& stack) const
{
    stack << name << id << ref;
}

void GeocacheData_t::TravelBug_t::Pop(thr::Stack_t& stack)
{
    stack >> ref >> id >> name;
}

void GeocacheData_t::Log_t::Push(thr::Stack_t& stack) const
{
    stack << date << logType;
    PushList(stack, finders);
    PushList(stack, texts);
    PushList(stack, logWpts);
    stack << logId;
}

// Each PopList takes off just the count and elements its PushList put there, which lets the lists
// sit between the plain fields.
void GeocacheData_t::Log_t::Pop(thr::Stack_t& stack)
{
    stack >> logId;
    PopList(stack, logWpts);
    PopList(stack, texts);
    PopList(stack, finders);
    stack >> logType >> date;
}

// An empty list with a known path counts as not loaded yet. A side file without logs is therefore
// read again on the next call, while a missing one is tried once, as LazyLoadLogs then clears the
// path.
const GeocacheData_t::Logs_t& GeocacheData_t::Logs() const
{
    if (mLogs.empty() && !mLogsPath.empty())
        LazyLoadLogs();
    return mLogs;
}

// One load fills both lists, so this call may also replace the elements of a list obtained from
// Logs earlier.
const GeocacheData_t::TravelBugs_t& GeocacheData_t::TravelBugs() const
{
    if (mTravelBugs.empty() && !mLogsPath.empty())
        LazyLoadLogs();
    return mTravelBugs;
}

// A known path means the side file may already stand for the lists, so Duplicate loads them and
// takes a new name. Without a path an existing name is kept, and a missing one is created.
void GeocacheData_t::PrepareLogsChange()
{
    if (!mLogsPath.empty())
        Duplicate();
    else if (mLogsFileName.empty())
        mLogsFileName = win::CreateGUID();
}

void GeocacheData_t::AddLog(const Log_t& log)
{
    // Has to come before the push: Duplicate loads the old logs only while both lists are empty,
    // so a log added first would keep them from being loaded.
    PrepareLogsChange();
    mLogs.push_back(log);
}

void GeocacheData_t::AddTravelBug(const TravelBug_t& bug)
{
    PrepareLogsChange();
    mTravelBugs.push_back(bug);
}

void GeocacheData_t::Read(doc::Input_t& in)
{
    bin::istream& stream = in.Stream();
    const bool floatRatings = DataVersion(in) >= gcFloatRatingsVersion;
    stream.encodingg(win::Utf8Encoding());
    GeocacheData_t read;
    stream >> read.mName >> read.mPlacedBy;
    ReadList(in, read.mOwners, gcPersonBytes);
    stream >> read.mCacheType >> read.mContainer;
    if (floatRatings)
        stream >> read.mDifficulty >> read.mTerrain >> read.mAwesomeness >> read.mSizeRating;
    else
    {
        // This layout holds two ratings, as texts; awesomeness and size rating keep their 0.
        ReadRatingText(stream, read.mDifficulty);
        ReadRatingText(stream, read.mTerrain);
    }
    stream >> read.mCountry >> read.mState;
    ReadList(in, read.mShortDescriptions, gcDescriptionBytes);
    ReadList(in, read.mLongDescriptions, gcDescriptionBytes);
    stream >> read.mEncodedHints >> read.mCacheId >> read.mAvailable >> read.mArchived >>
        read.mOpenCache;
    if (!in.Folder().empty())
    {
        std::string name;
        stream >> name;
        // The name becomes part of a path, so only a GUID is taken. With any other name both
        // members stay empty and the data has no logs.
        if (IsGuid(name))
        {
            read.mLogsFileName = name;
            // Only the path is noted here; whether the file exists is checked in LazyLoadLogs.
            read.mLogsPath = LogsFolder(in.Folder()) + glo::FromUtf8(name);
        }
    }
    else
    {
        ReadLogs(in, read.mLogs, read.mTravelBugs);
    }
    if (floatRatings)
        ReadList(in, read.mTags, gcTagBytes);
    if (!stream.fail())
        *this = read;
}

// With a folder this may load the logs, create a name and move mLogsPath to that folder, although
// it is const. Data versions before 146 lose the tags, awesomeness and size rating, and the other
// two ratings are rounded to halves.
void GeocacheData_t::Write(doc::Output_t& out) const
{
    bin::ostream& stream = out.Stream();
    const bool floatRatings = DataVersion(out) >= gcFloatRatingsVersion;
    stream.encodingp(win::Utf8Encoding());
    stream << mName << mPlacedBy;
    WriteList(out, mOwners);
    stream << mCacheType << mContainer;
    if (floatRatings)
        stream << mDifficulty << mTerrain << mAwesomeness << mSizeRating;
    else
        stream << RatingText(mDifficulty) << RatingText(mTerrain);
    stream << mCountry << mState;
    WriteList(out, mShortDescriptions);
    WriteList(out, mLongDescriptions);
    stream << mEncodedHints << mCacheId << mAvailable << mArchived << mOpenCache;
    if (!out.Folder().empty())
    {
        const std::wstring path = mLogsFileName.empty()
                                      ? std::wstring()
                                      : LogsFolder(out.Folder()) + glo::FromUtf8(mLogsFileName);
        // Logs held in a side file elsewhere go to the new one.
        if (!mLogsPath.empty() && mLogsPath != path && mLogs.empty() && mTravelBugs.empty())
            LazyLoadLogs();
        // Lists without a name, such as logs read inline, get one before it goes into the stream.
        // With no lists either, the empty name is stored and no side file is made.
        if (mLogsFileName.empty() && (!mLogs.empty() || !mTravelBugs.empty()))
            mLogsFileName = win::CreateGUID();
        stream << mLogsFileName;
        if (!mLogsFileName.empty())
        {
            // The previous path is lost here, which is why logs lying elsewhere had to be loaded
            // above.
            mLogsPath = LogsFolder(out.Folder()) + glo::FromUtf8(mLogsFileName);
            // A file already there is left alone. This relies on PrepareLogsChange: changed lists
            // took a new name, so the same name stands for the same logs.
            if (!win::FileExists(mLogsPath))
            {
                // The inner block ends the document's life before bytes.str() is taken. The side
                // file is written with DatabaseInfo(), not with the info of out.
                bin::stringstream bytes;
                {
                    doc::Output_t logs(DatabaseInfo(), bytes);
                    WriteLogs(logs, mLogs, mTravelBugs);
                }
                win::EnsureValidPath(mLogsPath);
                win::SafeReplaceBytes(mLogsPath, bytes.str());
            }
        }
    }
    else
    {
        WriteLogs(out, mLogs, mTravelBugs);
    }
    if (floatRatings)
        WriteList(out, mTags);
}

// Sets the encoding itself, because LazyLoadLogs calls it on a stream of its own that Read never
// touched.
void GeocacheData_t::ReadLogs(doc::Input_t& in, Logs_t& logs, TravelBugs_t& bugs)
{
    if (in.Stream().fail())
        return;
    in.Stream().encodingg(win::Utf8Encoding());
    ReadListOfLists(in, logs, gcLogBytes);
    ReadListOfLists(in, bugs, gcTravelBugBytes);
}

void GeocacheData_t::WriteLogs(doc::Output_t& out, const Logs_t& logs, const TravelBugs_t& bugs)
{
    out.Stream().encodingp(win::Utf8Encoding());
    WriteListOfLists(out, logs);
    WriteListOfLists(out, bugs);
}

void GeocacheData_t::LazyLoadLogs() const
{
    if (mLogsPath.empty())
        return;
    if (!win::FileExists(mLogsPath))
    {
        // Without the path, later calls no longer look for the file, and PrepareLogsChange keeps
        // the present name.
        mLogsPath.clear();
        return;
    }
    // The file holds the lists whole: what is read replaces them, so a second load never
    // doubles them.
    Logs_t logs;
    TravelBugs_t bugs;
    try
    {
        doc::Input_t in(mLogsPath);
        ReadLogs(in, logs, bugs);
    }
    catch (const glo::Exception_t&)
    {
        // Whatever was read stays.
    }
    mLogs = logs;
    mTravelBugs = bugs;
}

// Copies naming the same side file lose it too. The name and any loaded lists stay, so a later
// Write with a folder creates the file again under that name.
void GeocacheData_t::Cleanup() const
{
    if (!mLogsPath.empty() && win::FileExists(mLogsPath))
    {
        win::RemoveFile(mLogsPath);
        mLogsPath.clear();
    }
}

void GeocacheData_t::Duplicate()
{
    // One load fills both lists, so if either has elements there is nothing left to fetch. It must
    // happen before the path is cleared, since LazyLoadLogs returns at once without one.
    if (mLogs.empty() && mTravelBugs.empty())
        LazyLoadLogs();
    mLogsFileName = win::CreateGUID();
    mLogsPath.clear();
}

// Does not load the side file: lists not yet loaded go on empty, and the name and path travel
// along so the receiver can load them when asked.
void GeocacheData_t::Push(thr::Stack_t& stack) const
{
    stack << mName << mPlacedBy;
    PushList(stack, mOwners);
    stack << mCacheType << mContainer << mDifficulty << mTerrain << mAwesomeness << mSizeRating
          << mCountry << mState;
    PushList(stack, mShortDescriptions);
    PushList(stack, mLongDescriptions);
    stack << mEncodedHints;
    PushList(stack, mLogs);
    PushList(stack, mTravelBugs);
    PushList(stack, mTags);
    stack << mCacheId << mAvailable << mArchived << mOpenCache << mLogsFileName << mLogsPath;
}

// Since PopList clears its list first, the target may already hold data.
void GeocacheData_t::Pop(thr::Stack_t& stack)
{
    stack >> mLogsPath >> mLogsFileName >> mOpenCache >> mArchived >> mAvailable >> mCacheId;
    PopList(stack, mTags);
    PopList(stack, mTravelBugs);
    PopList(stack, mLogs);
    stack >> mEncodedHints;
    PopList(stack, mLongDescriptions);
    PopList(stack, mShortDescriptions);
    stack >> mState >> mCountry >> mSizeRating >> mAwesomeness >> mTerrain >> mDifficulty >>
        mContainer >> mCacheType;
    PopList(stack, mOwners);
    stack >> mPlacedBy >> mName;
}

std::wstring LogsFolder(const std::wstring& folder)
{
    return folder + L"GeocacheLogs/";
}

std::wstring RatingText(float rating)
{
    // Adding a half away from zero and then truncating rounds to the nearest half: 3.25 doubles to
    // 6.5, becomes 7 and gives "3.5"; 3.2 doubles to 6.4, becomes 6.9, truncates to 6 and gives
    // "3".
    const double twice = 2.0 * static_cast<double>(rating);
    const double half = std::trunc(twice + (twice >= 0.0 ? 0.5 : -0.5)) * 0.5;
    std::wostringstream text;
    // Keeps the decimal point independent of the user's locale, as ReadRatingText expects it.
    text.imbue(std::locale::classic());
    text << half;
    return text.str();
}
} // namespace odb
