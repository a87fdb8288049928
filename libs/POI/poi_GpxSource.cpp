/*
 * Streams a GPX file through libxml2's reader and adds a point to the caller's list as each
 * waypoint ends. ReadGpxSource opens the file and checks that it did not change, ReadGpxFile runs
 * the loop over the nodes, and WaypointReader_t keeps the state between them: the kind of each
 * open element by depth, and the buffer that text now goes to. Child gives an element its meaning
 * from its parent, namespace and name, so one in an unexpected place is passed over with all it
 * holds. Points added before a fault are not taken back here.
 */
#include "POI/poi_GpxSource.h"

#include "GLO/glo_String.h"
#include "GPXEX/gpxex_Constants.h"
#include "POI/poi_CsvReader.h"
#include "POI/poi_Exception.h"
#include "POI/poi_Localized.h"
#include "POI/poi_RegularFile.h"
#include "POI/poi_Utf8.h"
#include "WIN/win_FsPath.h"
#include "XML/xml_XercesString.h"

#include <libxml/xmlreader.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

namespace poi
{
namespace
{
// Nodes read between two progress reports.
const unsigned gcNodesPerStep = 4096;

// Xerces strings are UTF-16 and libxml2 gives UTF-8, so the namespace constants are converted
// before the two are compared.
std::string Utf8(const xml::XercesString_t& text)
{
    return glo::Utf8(xml::XercesToWide(text));
}

// The namespaces of the waypoint extensions, as libxml2 gives them.
struct Namespaces_t
{
    std::string mGpxx2 = Utf8(gpxex::gcGpxx2Namespace);
    std::string mGpxx3 = Utf8(gpxex::gcGpxx3Namespace);
};

// Converted once, on the first call; a function's static is set up safely even when several
// threads read sources at once.
const Namespaces_t& Namespaces()
{
    static const Namespaces_t namespaces;
    return namespaces;
}

// A null pointer becomes an empty view, since a string_view must not be built from null. The view
// does not own its bytes: what libxml2 returns for the current node may be gone after the next
// read, so text that must last is copied.
std::string_view Text(const xmlChar* text)
{
    return text == nullptr ? std::string_view() : reinterpret_cast<const char*>(text);
}

// Cuts the four XML blanks from both ends and keeps those inside. For "  a b " first is 2 and the
// last non-blank is 4, so 4 - 2 + 1 = 3 characters remain. Text of blanks alone gives an empty
// view.
std::string_view GpxSourceTrimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Takes the whole text or nothing: "12.5" and " +12.5 " pass, "12 m" does not. std::from_chars
// ignores the locale but refuses a leading "+", which is why it is removed first, and it accepts
// "inf" and "nan", which the finite check turns down. number may have been written even when the
// result is false, so read it only after true.
bool GpxSourceReadNumber(std::string_view text, double& number)
{
    text = GpxSourceTrimmed(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return !text.empty() && error == std::errc() && end == text.data() + text.size() &&
           std::isfinite(number);
}

struct FreeReader_t
{
    void operator()(xmlTextReaderPtr reader) const { xmlFreeTextReader(reader); }
};

// The first fatal error libxml2 reports, with its line.
struct ParseError_t
{
    bool mSeen = false;
    int mLine = 0;
    std::string mMessage;
};

// Called by libxml2 during xmlTextReaderRead, with the ParseError_t that ReadGpxFile registered.
// The first fatal error is kept because later ones tend to follow from it. The message is trimmed,
// as libxml2 ends its messages with a line break.
void OnError(void* data, xmlErrorPtr error)
{
    auto& seen = *static_cast<ParseError_t*>(data);
    // Errors libxml2 recovers from (a namespace prefix never declared) leave the file
    // readable.
    if (seen.mSeen || error == nullptr || error->level < XML_ERR_FATAL)
        return;
    seen.mSeen = true;
    seen.mLine = error->line;
    seen.mMessage = std::string(GpxSourceTrimmed(error->message == nullptr ? "" : error->message));
}

// libxml2's read callback: the count of bytes, 0 at the end, -1 on failure. The context pairs the
// file with the running count of bytes handed over, which progress and the empty-file test use.
// Exceptions are turned into -1 here because they must not pass through libxml2's C code.
int ReadFile(void* context, char* buffer, int length)
{
    auto& source = *static_cast<std::pair<RegularFile_t*, std::uint64_t>*>(context);
    try
    {
        const std::size_t read = source.first->Read(buffer, static_cast<std::size_t>(length));
        source.second += read;
        return static_cast<int>(read);
    }
    catch (const glo::Exception_t&)
    {
        return -1;
    }
}

// Where an open element lies, as far as the reader cares: one of these per level, so that
// what the reader keeps grows with the depth alone, never with the length of the names.
enum class Node_t : std::uint8_t
{
    eOther, // anything the reader does not read, and everything inside it
    eGpx,
    eWaypoint,
    eName,
    eComment,
    eDescription,
    eExtensions,
    eExtension2,
    eExtension3,
    eProximity2,
    eProximity3,
    eAddress3,
    eStreet3,
    ePhone3,
    eRoute,
    eRoutePoint,
    eTrack
};

// The namespace of an element as the reader tells them apart.
enum class Space_t : std::uint8_t
{
    eRoot, // the root's own: GPX 1.0 or 1.1, or none
    eGpxx2,
    eGpxx3,
    eOther
};

// The node of a child named name in space under parent.
Node_t Child(Node_t parent, Space_t space, std::string_view name)
{
    // A parent of kind eOther falls to the default and gives eOther again, so a "name" somewhere
    // below an unknown element is never taken for the waypoint's own. The same holds inside tracks
    // and route points, which are counted but not read.
    switch (parent)
    {
    case Node_t::eGpx:
        if (space != Space_t::eRoot)
            return Node_t::eOther;
        if (name == "wpt")
            return Node_t::eWaypoint;
        if (name == "rte")
            return Node_t::eRoute;
        return name == "trk" ? Node_t::eTrack : Node_t::eOther;
    case Node_t::eRoute:
        return space == Space_t::eRoot && name == "rtept" ? Node_t::eRoutePoint : Node_t::eOther;
    case Node_t::eWaypoint:
        if (space != Space_t::eRoot)
            return Node_t::eOther;
        if (name == "name")
            return Node_t::eName;
        if (name == "cmt")
            return Node_t::eComment;
        if (name == "desc")
            return Node_t::eDescription;
        return name == "extensions" ? Node_t::eExtensions : Node_t::eOther;
    // Both versions of the extension use the same element name, so the namespace alone tells them
    // apart. From here on each branch accepts children of its own namespace only.
    case Node_t::eExtensions:
        if (name != "WaypointExtension")
            return Node_t::eOther;
        if (space == Space_t::eGpxx2)
            return Node_t::eExtension2;
        return space == Space_t::eGpxx3 ? Node_t::eExtension3 : Node_t::eOther;
    case Node_t::eExtension2:
        return space == Space_t::eGpxx2 && name == "Proximity" ? Node_t::eProximity2
                                                               : Node_t::eOther;
    case Node_t::eExtension3:
        if (space != Space_t::eGpxx3)
            return Node_t::eOther;
        if (name == "Proximity")
            return Node_t::eProximity3;
        if (name == "Address")
            return Node_t::eAddress3;
        return name == "PhoneNumber" ? Node_t::ePhone3 : Node_t::eOther;
    case Node_t::eAddress3:
        return space == Space_t::eGpxx3 && name == "StreetAddress" ? Node_t::eStreet3
                                                                   : Node_t::eOther;
    default:
        return Node_t::eOther;
    }
}

// Walks the document's nodes, gathering each waypoint as it goes.
class WaypointReader_t
{
public:
    // The reader and the list are borrowed and must outlive this object.
    WaypointReader_t(const std::wstring& path, xmlTextReaderPtr reader, PointListIntf_t& points)
        : mFile(path), mReader(reader), mPoints(points)
    {
    }

    // Handles a start tag. It first brings mNodes in line with the depth, then classifies the
    // element, and last decides where its text goes.
    void Element()
    {
        const int depth = xmlTextReaderDepth(mReader);
        const std::string_view name = Text(xmlTextReaderConstLocalName(mReader));
        const std::string_view space = Text(xmlTextReaderConstNamespaceUri(mReader));
        if (depth == 0)
        {
            if (name != "gpx")
                Fail(L"not a GPX file (its root element is <" + glo::FromUtf8(std::string(name)) +
                     L">)");
            // Whatever namespace the root has is taken as the GPX one, even none; SpaceOf then
            // compares the elements below with it. It is copied because it is needed for the whole
            // read.
            mRoot = space;
        }
        // Drops what earlier siblings left behind, so that back() is the parent. When a second
        // "wpt" (depth 1) follows a "name" (depth 2), the three entries shrink to the root's one.
        // The root has no parent, hence the separate case for depth 0.
        mNodes.resize(static_cast<std::size_t>(depth));
        const Node_t node = depth == 0 ? Node_t::eGpx : Child(mNodes.back(), SpaceOf(space), name);
        mNodes.push_back(node);
        mContents.mRoutes += node == Node_t::eRoute ? 1 : 0;
        mContents.mRoutePoints += node == Node_t::eRoutePoint ? 1 : 0;
        mContents.mTracks += node == Node_t::eTrack ? 1 : 0;
        if (node == Node_t::eWaypoint)
            StartWaypoint();
        // An element written as "<wpt ... />" brings no end node, so a waypoint of that form must
        // be finished here or it would be lost. It holds no text either, so mText is left as it
        // is.
        if (xmlTextReaderIsEmptyElement(mReader))
        {
            if (node == Node_t::eWaypoint)
                EndWaypoint();
            return;
        }
        // Null for elements whose text is not wanted, which also stops text inside them from
        // reaching the buffer of an element around them.
        mText = Target(node);
        mTextDepth = depth;
    }

    void EndElement()
    {
        // An end node has the depth of its start tag, so mNodes[depth] is still the element that
        // closes, even with entries of its children behind it.
        const auto depth = static_cast<std::size_t>(xmlTextReaderDepth(mReader));
        if (depth < mNodes.size() && mNodes[depth] == Node_t::eWaypoint)
            EndWaypoint();
        if (mText != nullptr && xmlTextReaderDepth(mReader) == mTextDepth)
            mText = nullptr;
    }

    void TextNode()
    {
        // A text node lies one level below its element; text at another depth belongs to some
        // other element.
        if (mText == nullptr || xmlTextReaderDepth(mReader) != mTextDepth + 1)
            return;
        const std::string_view text = Text(xmlTextReaderConstValue(mReader));
        // One element's text can come in several nodes, for instance around a CDATA section, so
        // the limit applies to the sum and is tested before the buffer grows.
        if (mText->size() + text.size() > gcMaxCsvRecordBytes)
            Fail(L"a text longer than " + std::to_wstring(gcMaxCsvRecordBytes) + L" bytes");
        mText->append(text);
    }

    [[noreturn]] void Fail(const std::wstring& reason) const
    {
        throw SourceError_t(__FILE__, __LINE__, mFile, Line(), reason);
    }

    // The parser's current line, or 0 when it has none; SourceLine then leaves the number out of
    // the message.
    std::uint64_t Line() const
    {
        const int line = xmlTextReaderGetParserLineNumber(mReader);
        return line > 0 ? static_cast<std::uint64_t>(line) : 0;
    }

    // mNodes keeps the root's entry after the root has closed, so this stays true to the end of
    // the read.
    bool SawRoot() const { return !mNodes.empty(); }
    const GpxSourceContents_t& Contents() const { return mContents; }

private:
    // The texts of a waypoint, as read; their buffers are kept from waypoint to waypoint.
    struct Waypoint_t
    {
        std::string mName;
        std::string mComment;
        std::string mDescription;
        std::string mProximity2;
        std::string mProximity3;
        std::vector<std::string> mStreet;
        // How many entries of mStreet belong to this waypoint. Those beyond are buffers of earlier
        // waypoints with old text in them and must not be read; mPhoneCount does the same for
        // mPhones.
        std::size_t mStreetLines = 0;
        std::array<std::string, 16> mPhones;
        std::size_t mPhoneCount = 0;

        // Street lines and phones only have their counts reset; Target empties each buffer as it
        // hands it out.
        void Clear()
        {
            for (std::string* text : {&mName, &mComment, &mDescription, &mProximity2, &mProximity3})
                text->clear();
            mStreetLines = 0;
            mPhoneCount = 0;
        }
    };

    Space_t SpaceOf(std::string_view space) const
    {
        // The root's namespace is tried first, so it wins should it equal one of the extension
        // namespaces.
        if (space == mRoot)
            return Space_t::eRoot;
        if (space == Namespaces().mGpxx2)
            return Space_t::eGpxx2;
        return space == Namespaces().mGpxx3 ? Space_t::eGpxx3 : Space_t::eOther;
    }

    // Where the text of the node goes, if anywhere.
    std::string* Target(Node_t node)
    {
        switch (node)
        {
        case Node_t::eName:
            return &mWaypoint.mName;
        case Node_t::eComment:
            return &mWaypoint.mComment;
        case Node_t::eDescription:
            return &mWaypoint.mDescription;
        case Node_t::eProximity2:
            return &mWaypoint.mProximity2;
        case Node_t::eProximity3:
            return &mWaypoint.mProximity3;
        case Node_t::eStreet3:
            // Grows only when this waypoint has more lines than any before it. Growth can move the
            // strings, which does no harm because Element replaces mText with the pointer returned
            // here.
            if (mWaypoint.mStreetLines == mWaypoint.mStreet.size())
                mWaypoint.mStreet.emplace_back();
            mWaypoint.mStreet[mWaypoint.mStreetLines].clear();
            return &mWaypoint.mStreet[mWaypoint.mStreetLines++];
        case Node_t::ePhone3:
            // More phone numbers than a point record carries are not kept.
            if (mWaypoint.mPhoneCount == mWaypoint.mPhones.size())
                return nullptr;
            mWaypoint.mPhones[mWaypoint.mPhoneCount].clear();
            return &mWaypoint.mPhones[mWaypoint.mPhoneCount++];
        default:
            return nullptr;
        }
    }

    void StartWaypoint()
    {
        // Must come before any child is read, or texts of the previous waypoint would carry over
        // to one that lacks them.
        mWaypoint.Clear();
        double lat = 0.0;
        double lon = 0.0;
        // A missing attribute reads as empty text, which is no number, so it fails here as well.
        // The bounds themselves are valid: 90 and -90 pass.
        if (!GpxSourceReadNumber(Attribute("lat"), lat) || lat < -90.0 || lat > 90.0)
            Fail(L"the waypoint's latitude is not a number from -90 to 90");
        if (!GpxSourceReadNumber(Attribute("lon"), lon) || lon < -180.0 || lon > 180.0)
            Fail(L"the waypoint's longitude is not a number from -180 to 180");
        mPosition = geo::Position_t();
        mPosition.LatDegrees(lat);
        mPosition.LonDegrees(lon);
    }

    void EndWaypoint()
    {
        // Tested before the point is added, so a file of exactly gcMaxPointsPerFile waypoints is
        // still accepted.
        if (mPoints.Count() >= gcMaxPointsPerFile)
            Fail(L"more than " + std::to_wstring(gcMaxPointsPerFile) + L" points");
        Waypoint_t& w = mWaypoint;
        PointView_t point;
        point.mPosition = mPosition;
        point.mName = Checked(w.mName);
        // A comment of blanks counts as missing and gives way to the description.
        point.mComment =
            Checked(GpxSourceTrimmed(w.mComment).empty() ? w.mDescription : w.mComment);
        // The second version's value wins; the third is tried when that is absent or no number.
        // With neither, mProximity keeps its default.
        double proximity = 0.0;
        if (GpxSourceReadNumber(w.mProximity2, proximity) ||
            GpxSourceReadNumber(w.mProximity3, proximity))
            point.mProximity = proximity;
        mStreet.clear();
        // Joins the lines that are not blank: " 1 Main St ", "" and "Springfield" give "1 Main St,
        // Springfield".
        for (std::size_t i = 0; i < w.mStreetLines; ++i)
        {
            const std::string_view line = GpxSourceTrimmed(w.mStreet[i]);
            if (line.empty())
                continue;
            if (!mStreet.empty())
                mStreet += ", ";
            mStreet += Checked(line);
        }
        point.mStreetAddress = mStreet;
        mPhones.clear();
        // mPhones holds views into the waypoint's buffers, good until the next waypoint reuses
        // them; the point is added before that.
        for (std::size_t i = 0; i < w.mPhoneCount; ++i)
            if (!GpxSourceTrimmed(w.mPhones[i]).empty())
                mPhones.push_back(Checked(w.mPhones[i]));
        point.mPhones = mPhones;
        mPoints.Add(point);
    }

    std::string Attribute(const char* name) const
    {
        // libxml2 allocates the value for the caller, so it is copied and then released with
        // xmlFree. An absent attribute gives null and ends as an empty string.
        xmlChar* value = xmlTextReaderGetAttribute(mReader, reinterpret_cast<const xmlChar*>(name));
        const std::string text(Text(value));
        xmlFree(value);
        return text;
    }

    // The text without the blanks around it; nothing when it is not UTF-8.
    static std::string_view Checked(std::string_view text)
    {
        text = GpxSourceTrimmed(text);
        return IsUtf8(text) ? text : std::string_view();
    }

    std::wstring mFile;
    xmlTextReaderPtr mReader;
    PointListIntf_t& mPoints;
    std::string mRoot;
    // Each open element's node, by depth.
    std::vector<Node_t> mNodes;
    GpxSourceContents_t mContents;
    // Points into mWaypoint, or is null while text is not wanted. It goes with mTextDepth, the
    // depth of the element whose text is gathered.
    std::string* mText = nullptr;
    int mTextDepth = 0;
    Waypoint_t mWaypoint;
    geo::Position_t mPosition;
    std::string mStreet;
    std::vector<std::string_view> mPhones;
};

// ReadGpxSource's read of the file it opened.
GpxSourceContents_t ReadGpxFile(RegularFile_t& file, const std::wstring& path,
                                PointListIntf_t& points, const ReadProgress_t& progress)
{
    // Declared before the reader so that it outlives it: ReadFile gets its address on every read.
    std::pair<RegularFile_t*, std::uint64_t> source(&file, 0);
    // No network, no external DTD, entities left as they are.
    const std::unique_ptr<xmlTextReader, FreeReader_t> reader(xmlReaderForIO(
        &ReadFile, nullptr, &source, glo::Utf8(path).c_str(), nullptr, XML_PARSE_NONET));
    if (!reader)
        throw SourceError_t(__FILE__, __LINE__, path, 0, L"the file cannot be read");
    ParseError_t error;
    xmlTextReaderSetStructuredErrorHandler(reader.get(), &OnError, &error);
    WaypointReader_t walk(path, reader.get(), points);
    unsigned nodes = 0;
    int status = 0;
    while ((status = xmlTextReaderRead(reader.get())) == 1)
    {
        switch (xmlTextReaderNodeType(reader.get()))
        {
        case XML_READER_TYPE_ELEMENT:
            walk.Element();
            break;
        case XML_READER_TYPE_END_ELEMENT:
            walk.EndElement();
            break;
        case XML_READER_TYPE_TEXT:
        case XML_READER_TYPE_CDATA:
        case XML_READER_TYPE_SIGNIFICANT_WHITESPACE:
            walk.TextNode();
            break;
        default:
            break;
        }
        // Counts nodes of every type, so a long stretch without waypoints still reports, and
        // progress gets its chance to stop the read by throwing.
        if (++nodes == gcNodesPerStep && progress)
        {
            nodes = 0;
            progress(source.second);
        }
    }
    // The loop ends with 0 at the end of the document and -1 on an error. The recorded error is
    // looked at too, so a fatal one fails the file whatever the status.
    if (status != 0 || error.mSeen)
    {
        // A file of no bytes is not well-formed XML either, so it is singled out before the XML
        // fault is worded.
        if (source.second == 0)
            throw EmptySource_t(__FILE__, __LINE__, path);
        const std::wstring message = glo::FromUtf8(error.mMessage);
        throw SourceError_t(__FILE__, __LINE__, path,
                            error.mLine > 0 ? static_cast<std::uint64_t>(error.mLine) : 0,
                            L"the XML is not well-formed" +
                                (message.empty() ? std::wstring() : L" (" + message + L")"));
    }
    if (!walk.SawRoot())
        throw SourceError_t(__FILE__, __LINE__, path, 0, L"not a GPX file");
    // The last report gives the full count, and the only one for a file of fewer than
    // gcNodesPerStep nodes.
    if (progress)
        progress(source.second);
    return walk.Contents();
}
} // namespace

GpxSourceContents_t ReadGpxSource(const std::wstring& path, PointListIntf_t& points,
                                  const ReadProgress_t& progress)
{
    // libxml2's global state has to be set up once before several threads use it.
    static std::once_flag initialized;
    std::call_once(initialized, xmlInitParser);
    RegularFile_t file(path);
    GpxSourceContents_t contents;
    // Only this library's exceptions are caught; a glo::Terminate_t thrown by progress passes
    // straight through, without the check for a change.
    try
    {
        contents = ReadGpxFile(file, path, points, progress);
    }
    catch (const Exception_t&)
    {
        // A fault that the change made (the XML cut short) is told as the change.
        file.RequireUnchanged();
        throw;
    }
    // A file cut or added to while it was read would give waypoints of no file that ever was.
    file.RequireUnchanged();
    return contents;
}

std::wstring WhyNoWaypoints(const GpxSourceContents_t& contents)
{
    const auto many = [](std::uint64_t count, const wchar_t* one, const wchar_t* more)
    { return count == 1 ? std::wstring(one) : LocalizedCount(count) + L" " + more; };
    // Holds two entries at most, routes then tracks, so front() and back() cover them all. The
    // points are the sum over all routes: two routes with one point between them and one track
    // give "holds 2 routes (1 point) and a track but no waypoints".
    std::vector<std::wstring> held;
    if (contents.mRoutes > 0)
        held.push_back(many(contents.mRoutes, L"a route", L"routes") + L" (" +
                       (contents.mRoutePoints == 0
                            ? std::wstring(L"no points")
                            : many(contents.mRoutePoints, L"1 point", L"points")) +
                       L")");
    if (contents.mTracks > 0)
        held.push_back(many(contents.mTracks, L"a track", L"tracks"));
    if (held.empty())
        return L"no points";
    return L"holds " + held.front() + (held.size() > 1 ? L" and " + held.back() : L"") +
           L" but no waypoints";
}
} // namespace poi
