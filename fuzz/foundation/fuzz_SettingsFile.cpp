// Reads arbitrary bytes as the settings file, as the settings store does at start. A file that
// reads is saved, read and saved again to the same document; one that does not is set aside
// byte for byte as it was, and the store starts with no settings.
//
// What the store read is compared with what the file says, as an XML parser of its own reads
// it: libxml2 reads the same bytes (as UTF-8, nothing fetched) into a tree, which is taken as a
// property list by the format's elements. Where both read the file, the store's settings tree
// is the file's "RegistryRoot" dictionary, and the document the store saved says what the file
// says, with that dictionary as the store keeps it. A file that is well-formed XML but that the
// store refuses (markup it does not read, such as a CDATA section or a comment inside a text)
// is only set aside; one the store reads though XML would not (it is lenient there) is only
// saved again.
#include "fuzz_Target.h"

#include "GLO/glo_Base64.h"
#include "GLO/glo_String.h"
#include "TST/tst_ScratchFolder.h"
#include "WIN/linux/win_LinuxRegistryStore.h"
#include "WIN/win_Mutex.h"
#include "WIN/win_PropertyList.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace
{
// What the store at the path met when it read its file, its settings tree, and the document
// it then saved (empty when the file could not be taken).
struct Start_t
{
    std::optional<win::SettingsTrouble_t> trouble;
    win::PlistDict_t tree;
    std::string saved;
};

Start_t Start(const tst::ScratchFolder_t& folder)
{
    Start_t start;
    win::LinuxRegistryStore_t store(folder.W("app.plist"));
    store.OnTrouble([&start](const win::SettingsTrouble_t& trouble) { start.trouble = trouble; });
    {
        const win::SmartMutex_t lock(store.Mutex());
        start.tree = store.Tree();
    }
    if (!start.trouble && !store.Synchronize())
        std::abort();
    if (!start.trouble)
        start.saved = folder.Read("app.plist");
    store.OnTrouble({});
    return start;
}

void Check(bool holds, const char* rule)
{
    if (holds)
        return;
    std::fprintf(stderr, "Broken: %s\n", rule);
    std::abort();
}

struct FreeDocument_t
{
    void operator()(xmlDoc* document) const { xmlFreeDoc(document); }
};

bool Named(const xmlNode* node, const char* name)
{
    return node->ns == nullptr && std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

bool IsSpace(std::string_view text)
{
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

std::string_view Content(const xmlNode* node)
{
    return node->content == nullptr
               ? std::string_view()
               : std::string_view(reinterpret_cast<const char*>(node->content));
}

// The element children of a container; none when it holds text other than white space or
// anything but elements, comments and processing instructions.
std::optional<std::vector<const xmlNode*>> Elements(const xmlNode* node)
{
    std::vector<const xmlNode*> elements;
    for (const xmlNode* child = node->children; child != nullptr; child = child->next)
    {
        if (child->type == XML_ELEMENT_NODE)
            elements.push_back(child);
        else if (child->type == XML_TEXT_NODE
                     ? !IsSpace(Content(child))
                     : child->type != XML_COMMENT_NODE && child->type != XML_PI_NODE)
            return std::nullopt;
    }
    return elements;
}

// The text of an element that holds character data only (references resolved), as UTF-8.
std::optional<std::string> TextOf(const xmlNode* node)
{
    std::string text;
    for (const xmlNode* child = node->children; child != nullptr; child = child->next)
    {
        if (child->type != XML_TEXT_NODE)
            return std::nullopt;
        text += Content(child);
    }
    return text;
}

// UTF-8 as wide text, Unicode scalar values only.
std::optional<std::wstring> Wide(std::string_view bytes)
{
    std::wstring text;
    for (std::size_t i = 0; i < bytes.size();)
    {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        if ((lead >= 0x80 && lead < 0xC2) || lead > 0xF4 || bytes.size() - i < length)
            return std::nullopt;
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k)
        {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80)
                return std::nullopt;
            c = c << 6 | (next & 0x3F);
        }
        static constexpr char32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
        if (c < minimum[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return std::nullopt;
        text += static_cast<wchar_t>(c);
        i += length;
    }
    return text;
}

// A text element's wide text: the element's text, or the UTF-8 text of its Base64 when its one
// attribute is encoding="base64" (the form the store writes a text XML cannot hold in).
std::optional<std::wstring> TextValue(const xmlNode* node)
{
    const std::optional<std::string> text = TextOf(node);
    if (!text)
        return std::nullopt;
    const xmlAttr* attribute = node->properties;
    const bool base64 =
        attribute != nullptr && attribute->next == nullptr && attribute->ns == nullptr &&
        std::strcmp(reinterpret_cast<const char*>(attribute->name), "encoding") == 0 &&
        attribute->children != nullptr && attribute->children->next == nullptr &&
        Content(attribute->children) == "base64";
    if (!base64)
        return Wide(*text);
    win::PlistData_t bytes;
    if (!glo::Base64DecodeRaw(*text, bytes))
        return std::nullopt;
    return Wide(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// The ASCII text of a number or data element without its white space.
std::optional<std::string> AsciiValue(const xmlNode* node)
{
    std::optional<std::string> text = TextOf(node);
    if (!text || std::any_of(text->begin(), text->end(),
                             [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
        return std::nullopt;
    std::erase_if(*text, [](char c) { return std::strchr(" \t\r\n", c) != nullptr; });
    return text;
}

// An integer may bear a "+"; a real is what from_chars reads, its sign its own.
template <class Number> std::optional<win::PlistValue_t> NumberValue(const xmlNode* node)
{
    const std::optional<std::string> text = AsciiValue(node);
    if (!text || text->empty())
        return std::nullopt;
    const bool plus = std::is_integral_v<Number> && text->size() > 1 && (*text)[0] == '+';
    const char* begin = text->data() + (plus ? 1 : 0);
    const char* end = text->data() + text->size();
    Number number{};
    const auto [ptr, error] = std::from_chars(begin, end, number);
    if (error != std::errc() || ptr != end)
        return std::nullopt;
    return win::PlistValue_t(number);
}

// The property-list value of an element; none when it is not one. Its depth is bounded by
// libxml2's own limit of nesting.
std::optional<win::PlistValue_t> ValueOf(const xmlNode* node)
{
    if (Named(node, "string") || Named(node, "date"))
    {
        const std::optional<std::wstring> text = TextValue(node);
        if (!text)
            return std::nullopt;
        return Named(node, "date") ? win::PlistValue_t(win::PlistDate_t{*text})
                                   : win::PlistValue_t(*text);
    }
    if (Named(node, "true") || Named(node, "false"))
    {
        const auto elements = Elements(node);
        if (!elements || !elements->empty())
            return std::nullopt;
        return win::PlistValue_t(Named(node, "true"));
    }
    if (Named(node, "integer"))
        return NumberValue<std::int64_t>(node);
    if (Named(node, "real"))
        return NumberValue<double>(node);
    if (Named(node, "data"))
    {
        const std::optional<std::string> text = AsciiValue(node);
        win::PlistData_t bytes;
        if (!text || !glo::Base64DecodeRaw(*text, bytes))
            return std::nullopt;
        return win::PlistValue_t(std::move(bytes));
    }
    const auto elements = Elements(node);
    if (!elements)
        return std::nullopt;
    if (Named(node, "array"))
    {
        win::PlistArray_t array;
        for (const xmlNode* element : *elements)
        {
            std::optional<win::PlistValue_t> item = ValueOf(element);
            if (!item)
                return std::nullopt;
            array.push_back(std::move(*item));
        }
        return win::PlistValue_t(std::move(array));
    }
    if (Named(node, "dict"))
    {
        // A key given again holds the value given last.
        win::PlistDict_t dict;
        if (elements->size() % 2 != 0)
            return std::nullopt;
        for (std::size_t i = 0; i < elements->size(); i += 2)
        {
            if (!Named((*elements)[i], "key"))
                return std::nullopt;
            std::optional<std::wstring> key = TextValue((*elements)[i]);
            std::optional<win::PlistValue_t> item = ValueOf((*elements)[i + 1]);
            if (!key || !item)
                return std::nullopt;
            dict.insert_or_assign(std::move(*key), std::move(*item));
        }
        return win::PlistValue_t(std::move(dict));
    }
    return std::nullopt;
}

// The document's property list as libxml2 reads its bytes: none when they are no well-formed
// XML or no property list.
std::optional<win::PlistValue_t> OutsideReading(const std::string& bytes)
{
    const std::unique_ptr<xmlDoc, FreeDocument_t> document(
        xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), "app.plist", "UTF-8",
                      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    const xmlNode* root = document ? xmlDocGetRootElement(document.get()) : nullptr;
    if (root == nullptr || !Named(root, "plist"))
        return std::nullopt;
    const auto elements = Elements(root);
    if (!elements || elements->size() > 1)
        return std::nullopt;
    return elements->empty() ? win::PlistValue_t(win::PlistDict_t()) : ValueOf(elements->front());
}

// Values equal, a real that is not a number equal to one that is not either.
bool Same(const win::PlistValue_t& one, const win::PlistValue_t& other)
{
    if (one.Variant().index() != other.Variant().index())
        return false;
    if (const double* real = one.As<double>())
        return *real == *other.As<double>() ||
               (std::isnan(*real) && std::isnan(*other.As<double>()));
    if (const auto* array = one.As<win::PlistArray_t>())
        return std::equal(array->begin(), array->end(), other.As<win::PlistArray_t>()->begin(),
                          other.As<win::PlistArray_t>()->end(), Same);
    if (const auto* dict = one.As<win::PlistDict_t>())
        return std::equal(dict->begin(), dict->end(), other.As<win::PlistDict_t>()->begin(),
                          other.As<win::PlistDict_t>()->end(),
                          [](const auto& a, const auto& b)
                          { return a.first == b.first && Same(a.second, b.second); });
    return one == other;
}

// Where the store and libxml2 both read the file: the store's tree is the file's settings
// dictionary, and what it saved says what the file says.
void CompareWithTheFile(const std::string& bytes, const Start_t& start)
{
    const std::optional<win::PlistValue_t> file = OutsideReading(bytes);
    if (!file)
        return;
    const std::wstring root = L"RegistryRoot";
    Check(file->Is<win::PlistDict_t>(), "a file read as settings is a dictionary");
    win::PlistDict_t expected = *file->As<win::PlistDict_t>();
    const auto tree = expected.find(root);
    Check(Same(tree == expected.end() ? win::PlistDict_t() : tree->second, start.tree),
          "the settings read are the file's");
    expected.insert_or_assign(root, start.tree);
    const std::optional<win::PlistValue_t> saved = OutsideReading(start.saved);
    Check(saved && Same(*saved, expected), "the settings saved say what the file says");
}
} // namespace

KELVANE_FUZZ_TARGET(SettingsFile, data, size)
{
    static const tst::ScratchFolder_t folder;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    folder.Write("app.plist", bytes);
    const Start_t first = Start(folder);
    if (first.trouble)
    {
        // Kept aside as it was; the settings start anew.
        Check(first.trouble->kind == win::SettingsTrouble_t::eSetAside && first.tree.empty() &&
                  folder.Read("app.plist.damaged") == bytes &&
                  !std::filesystem::exists(folder.Path("app.plist")),
              "a damaged file is set aside as it was");
    }
    else
    {
        CompareWithTheFile(bytes, first);
        const Start_t second = Start(folder);
        Check(!second.trouble && !first.saved.empty() && second.saved == first.saved,
              "a file read and saved reads and saves to the same document");
    }
    std::filesystem::remove(folder.Path("app.plist"));
    std::filesystem::remove(folder.Path("app.plist.damaged"));
    return 0;
}
