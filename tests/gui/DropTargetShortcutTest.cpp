// Shortcuts among dropped files: a real shortcut, made with the shell-link
// object in a temporary folder, reaches the view as the path of its target;
// names that only look like shortcuts pass unchanged.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/DropData.h"
#include "support/DropScene.h"

namespace {

// A temporary folder holding a file with a long name and a shortcut to it;
// removed again at the end.
class ShortcutFolder {
  public:
    ShortcutFolder()
    {
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        folder = std::string(temp) + "stipple-drop-" + std::to_string(GetCurrentProcessId());
        CreateDirectoryA(folder.c_str(), nullptr);
        target = folder + "\\a long target name.wav";
        shortcut = folder + "\\Take.LNK";
        notShortcut = folder + "\\broken.lnk";
        writeFile(target, "RIFF");
        writeFile(notShortcut, "no shortcut inside");
        made = makeShortcut();
    }
    ~ShortcutFolder()
    {
        DeleteFileA(shortcut.c_str());
        DeleteFileA(notShortcut.c_str());
        DeleteFileA(target.c_str());
        RemoveDirectoryA(folder.c_str());
    }
    ShortcutFolder(const ShortcutFolder&) = delete;
    ShortcutFolder& operator=(const ShortcutFolder&) = delete;

    std::string folder, target, shortcut, notShortcut;
    bool made = false;

  private:
    static void writeFile(const std::string& path, const char* text)
    {
        HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        WriteFile(file, text, DWORD(std::strlen(text)), &written, nullptr);
        CloseHandle(file);
    }

    bool makeShortcut()
    {
        IShellLinkA* link = nullptr;
        if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                    reinterpret_cast<void**>(&link))))
            return false;
        bool saved = false;
        IPersistFile* file = nullptr;
        if (SUCCEEDED(link->SetPath(target.c_str())) &&
            SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
            wchar_t wide[MAX_PATH];
            MultiByteToWideChar(CP_ACP, 0, shortcut.c_str(), -1, wide, MAX_PATH);
            saved = SUCCEEDED(file->Save(wide, TRUE));
            file->Release();
        }
        link->Release();
        return saved && GetFileAttributesA(shortcut.c_str()) != INVALID_FILE_ATTRIBUTES;
    }
};

std::string shortPathOf(const std::string& path)
{
    char shortPath[MAX_PATH] = "";
    GetShortPathNameA(path.c_str(), shortPath, MAX_PATH);
    return shortPath;
}

// The frame of the scene initialises OLE for the shell-link object.
class DropTargetShortcut : public ::testing::Test {
  protected:
    DropScene scene;
    ShortcutFolder files;
};

} // namespace

// The shell-link object is asked for the target's short form, which Windows
// gives; wine 8's gives the long form instead. Either form must name the
// target itself, which their common short form shows.
TEST_F(DropTargetShortcut, AShortcutInCapitalsArrivesAsItsTarget)
{
    ASSERT_TRUE(files.made) << "the shell-link object could not save a shortcut";
    const std::string target = shortPathOf(files.target);
    ASSERT_FALSE(target.empty());

    DropData data;
    const std::string inFolderName = "C:\\takes.lnk\\take1";
    data.offerFiles({files.shortcut, "C:\\notes.lnk.txt", inFolderName});
    DWORD effect = DROPEFFECT_COPY;
    scene.target->Drop(&data, 0, {}, &effect);
    ASSERT_EQ(scene.record.calls, 1);
    ASSERT_EQ(scene.record.count, 3);
    EXPECT_EQ(shortPathOf(scene.record.items[0]), target) << scene.record.items[0];
    EXPECT_EQ(scene.record.items[1], "C:\\notes.lnk.txt");
    EXPECT_EQ(scene.record.items[2], inFolderName);

    char buffer[FrameDropTarget::pathCapacity] = {};
    files.shortcut.copy(buffer, files.shortcut.size());
    EXPECT_TRUE(FrameDropTarget::resolveShortcut(buffer));
    EXPECT_EQ(std::string(buffer), scene.record.items[0]);
}

TEST_F(DropTargetShortcut, NamesThatAreNoShortcutOrCannotBeResolvedStayAsTheyAre)
{
    const std::string unchanged[] = {
        "C:\\notes.lnk.txt", "C:\\takes.lnk\\take1", "C:\\no full stop", files.folder + "\\missing.lnk",
        files.notShortcut,   files.target,
    };
    for (const std::string& path : unchanged) {
        SCOPED_TRACE(path);
        char buffer[FrameDropTarget::pathCapacity] = {};
        path.copy(buffer, path.size());
        EXPECT_FALSE(FrameDropTarget::resolveShortcut(buffer));
        EXPECT_EQ(std::string(buffer), path);
    }
}
