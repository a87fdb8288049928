#include "TST/tst_ScratchFolder.h"

#include "TST/tst_Refusals.h"

#include "WIN/win_FsPath.h"

#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace tst
{
std::error_code RemoveTree(const std::filesystem::path& folder)
{
    namespace fs = std::filesystem;
    std::error_code error;
    fs::remove_all(folder, error);
    if (!error)
        return error;
    error.clear();
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, error);
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error))
    {
        SetImmutable(it->path(), false);
        if (it->symlink_status().type() == fs::file_type::directory)
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, error);
    }
    error.clear();
    fs::remove_all(folder, error);
    return error;
}

ScratchFolder_t::ScratchFolder_t() : ScratchFolder_t(std::filesystem::temp_directory_path()) {}

ScratchFolder_t::ScratchFolder_t(const std::filesystem::path& parent)
{
    std::filesystem::create_directories(parent);
    // Named outside ASCII, as users name their folders, so that every test that writes or
    // reads files meets such a path.
    std::string pattern = (parent / "kelvane-\u00FC\u6771-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("no scratch folder in " + parent.string());
    mPath = pattern;
}

ScratchFolder_t::~ScratchFolder_t()
{
    RemoveTree(mPath);
}

std::filesystem::path ScratchFolder_t::Path(const std::string& relative) const
{
    return relative.empty() ? mPath : mPath / relative;
}

std::wstring ScratchFolder_t::W(const std::string& relative) const
{
    return win::WidePath(Path(relative)) + (relative.empty() ? L"/" : L"");
}

std::wstring ScratchFolder_t::Write(const std::string& relative, std::string_view bytes) const
{
    namespace fs = std::filesystem;
    const fs::path path = Path(relative);
    // The modes every user may read by, whatever the umask of the run: a test that opens the
    // scratch folder to the ordinary user finds what it wrote readable by that user. The
    // folder itself stays private until the test widens it.
    const fs::perms folderMode = fs::perms::owner_all | fs::perms::group_read |
                                 fs::perms::group_exec | fs::perms::others_read |
                                 fs::perms::others_exec;
    const fs::perms fileMode = fs::perms::owner_read | fs::perms::owner_write |
                               fs::perms::group_read | fs::perms::others_read;
    // The folder itself too, where the test moved it away.
    fs::create_directories(mPath);
    fs::path folder = mPath;
    for (const fs::path& name : path.parent_path().lexically_relative(mPath))
        if (name != "." && fs::create_directory(folder /= name))
            fs::permissions(folder, folderMode);
    const bool made = !fs::exists(fs::symlink_status(path));
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush())
        throw std::runtime_error("cannot write " + path.string());
    if (made)
        fs::permissions(path, fileMode);
    return W(relative);
}

std::string ScratchFolder_t::Read(const std::string& relative) const
{
    // Read whole: files of several MiB are read often under the sanitizers.
    std::ifstream in(Path(relative), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}
} // namespace tst
