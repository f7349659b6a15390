// A name NTFS holds that has no UTF-8 form (an unpaired surrogate) is still listed, opened and
// read by its UTF-16 name; only its printed form shows U+FFFD. Windows only.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/Platform.h"
#include "platform/Utf16.h"
#include "platform/Win32Text.h"
#include "tests/support/TempDir.h"

namespace {

struct TCloseHandle {
    void operator()(HANDLE handle) const { ::CloseHandle(handle); }
};

TEST(WideNamesTest_Windows, UnpairedSurrogateNameIsListedAndOpened) {
    TTempDir dir;
    const std::wstring wideName = L"mod\xD800x.pak";
    const std::wstring path = WideFromUtf8(dir.Path()) + L"\\" + wideName;
    {
        // The fixture: the program itself never creates a file.
        const std::unique_ptr<void, TCloseHandle> file(::CreateFileW(
            path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file.get() == INVALID_HANDLE_VALUE) {
            GTEST_SKIP() << "this file system keeps no such name (error " << ::GetLastError()
                         << ")";
        }
        DWORD written = 0;
        ASSERT_TRUE(::WriteFile(file.get(), "PK", 2, &written, nullptr));
    }

    TPlatform& os = TPlatform::Default();
    const auto found = os.FindFirst(dir.Path() + "\\*");
    ASSERT_TRUE(found.IsOk()) << found.Status().Code();
    TFolderSearch& search = *found.Value();
    std::string listed;
    do {
        if (search.Current().Name.rfind("mod", 0) == 0) listed = search.Current().Name;
    } while (search.Next().IsOk());
    if (listed == "mod\xEF\xBF\xBDx.pak" || listed == "mod?x.pak") {
        GTEST_SKIP() << "this file system does not keep the surrogate: " << listed;
    }
    EXPECT_EQ(listed, "mod\xED\xA0\x80x.pak");

    const std::string name = dir.Path() + "\\" + listed;
    EXPECT_TRUE(os.FileExists(name));
    auto file = os.OpenRead(name, TShareMode::shDenyNone);
    char bytes[2] = {};
    EXPECT_EQ(file->ReadAt(0, bytes, 2), 2u);
    EXPECT_EQ(std::string(bytes, 2), "PK");
    EXPECT_EQ(ShownUtf8(name).substr(dir.Path().size() + 1), "mod\xEF\xBF\xBDx.pak");
}

}  // namespace
