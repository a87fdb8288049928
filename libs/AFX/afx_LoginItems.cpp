#include "AFX/afx_LoginItems.h"

#include "GLO/glo_String.h"
#include "WIN/win_AppMetaData.h"
#include "WIN/win_FsPath.h"
#include "WIN/win_SafeReplace.h"
#include "WIN/win_SpecialFolders.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <string_view>

namespace afx
{
namespace
{
namespace fs = std::filesystem;

// Characters that make the desktop-entry specification quote an argument.
constexpr std::string_view gcReservedCharacters = " \t\n\"'\\><~|&;$*?#()`";
// Characters escaped by a backslash inside a quoted argument.
constexpr std::string_view gcQuotedEscapes = "\"`$\\";
constexpr std::string_view gcEntryGroup = "[Desktop Entry]";

std::optional<fs::path> EntryPath()
{
    // The maker's configuration folder lies directly in the XDG configuration folder.
    const std::wstring maker = win::MakerConfigPath();
    if (maker.empty())
        return std::nullopt;
    const fs::path config = win::FsPath(maker).parent_path().parent_path();
    return config / "autostart" / (glo::Utf8(win::MainBundleIdentifier()) + ".desktop");
}

fs::path ThisProgram()
{
    return fs::read_symlink("/proc/self/exe");
}

// A desktop-entry string value with its escapes (\s \n \t \r \\) resolved.
std::string UnescapeString(std::string_view value)
{
    std::string text;
    for (std::size_t i = 0; i < value.size(); ++i)
    {
        if (value[i] != '\\' || i + 1 == value.size())
        {
            text += value[i];
            continue;
        }
        switch (value[++i])
        {
        case 's':
            text += ' ';
            break;
        case 'n':
            text += '\n';
            break;
        case 't':
            text += '\t';
            break;
        case 'r':
            text += '\r';
            break;
        default:
            text += value[i];
            break;
        }
    }
    return text;
}

struct Entry_t
{
    std::string exec;
    bool hidden = false;
};

// The keys of the entry's main group; none when the file cannot be read.
std::optional<Entry_t> ReadEntry(const fs::path& path)
{
    std::ifstream file(path);
    if (!file)
        return std::nullopt;
    Entry_t entry;
    bool inGroup = false;
    std::string line;
    while (std::getline(file, line))
    {
        if (!line.empty() && line.front() == '[')
        {
            inGroup = line == gcEntryGroup;
            continue;
        }
        const auto equals = line.find('=');
        if (!inGroup || equals == std::string::npos)
            continue;
        auto key = std::string_view(line).substr(0, equals);
        while (!key.empty() && key.back() == ' ')
            key.remove_suffix(1);
        auto value = std::string_view(line).substr(equals + 1);
        while (!value.empty() && value.front() == ' ')
            value.remove_prefix(1);
        if (key == "Exec")
            entry.exec = value;
        else if (key == "Hidden")
            entry.hidden = value == "true";
    }
    return entry;
}

bool NamesThisProgram(const Entry_t& entry)
{
    // Only a path names a file: a bare name would be looked up in the search path.
    const std::string program = detail::DesktopExecProgram(entry.exec);
    if (program.empty() || program.front() != '/')
        return false;
    const fs::path self = ThisProgram();
    std::error_code error;
    return fs::path(program) == self || fs::equivalent(program, self, error);
}

bool EntryNamesThisProgram(const fs::path& path)
{
    const std::optional<Entry_t> entry = ReadEntry(path);
    return entry && NamesThisProgram(*entry);
}
} // namespace

namespace detail
{
std::string DesktopExecValue(const std::string& program)
{
    std::string argument;
    if (program.find_first_of(gcReservedCharacters) == std::string::npos)
        argument = program;
    else
    {
        argument = "\"";
        for (const char c : program)
        {
            if (gcQuotedEscapes.find(c) != std::string_view::npos)
                argument += '\\';
            argument += c;
        }
        argument += '"';
    }
    std::string value;
    for (const char c : argument)
    {
        switch (c)
        {
        case '%':
            value += "%%";
            break;
        case '\\':
            value += "\\\\";
            break;
        case '\n':
            value += "\\n";
            break;
        case '\t':
            value += "\\t";
            break;
        case '\r':
            value += "\\r";
            break;
        default:
            value += c;
            break;
        }
    }
    return value;
}

std::string DesktopExecProgram(const std::string& escaped)
{
    const std::string value = UnescapeString(escaped);
    std::string program;
    std::size_t i = value.find_first_not_of(' ');
    if (i == std::string::npos)
        return program;
    if (value[i] == '"')
    {
        for (++i; i < value.size() && value[i] != '"'; ++i)
        {
            if (value[i] == '\\' && i + 1 < value.size())
                ++i;
            program += value[i];
        }
        // An unterminated quote starts no program.
        if (i == value.size())
            return {};
    }
    else
    {
        for (; i < value.size() && value[i] != ' '; ++i)
            program += value[i];
    }
    std::string unescaped;
    for (std::size_t k = 0; k < program.size(); ++k)
    {
        unescaped += program[k];
        if (program[k] == '%' && k + 1 < program.size() && program[k + 1] == '%')
            ++k;
    }
    return unescaped;
}
} // namespace detail

bool AFX_LoginItems::isOpenAtLogin()
{
    try
    {
        const std::optional<fs::path> path = EntryPath();
        if (!path)
            return false;
        const std::optional<Entry_t> entry = ReadEntry(*path);
        return entry && !entry->hidden && NamesThisProgram(*entry);
    }
    catch (const std::exception&)
    {
        return false;
    }
}

bool AFX_LoginItems::addApplication()
{
    try
    {
        const std::optional<fs::path> path = EntryPath();
        if (!path)
            return false;
        fs::create_directories(path->parent_path());
        const std::string name = glo::Utf8(win::AppMetaData().ProductName());
        std::string entry(gcEntryGroup);
        entry.append("\nType=Application\nName=").append(name).append("\nExec=");
        entry.append(detail::DesktopExecValue(ThisProgram().string()));
        entry.append("\nX-GNOME-Autostart-enabled=true\n");
        win::SafeReplaceBytes(glo::FromUtf8(path->string()), entry);
        return true;
    }
    catch (const std::exception&)
    {
        return false;
    }
}

bool AFX_LoginItems::removeApplication()
{
    try
    {
        const std::optional<fs::path> path = EntryPath();
        if (!path || !EntryNamesThisProgram(*path))
            return false;
        return fs::remove(*path);
    }
    catch (const std::exception&)
    {
        return false;
    }
}
} // namespace afx
