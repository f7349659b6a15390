// exe-resources EXE: prints what Windows reads from an executable's resources, one item a line:
// "FixedFileVersion\t<a.b.c.d>", "FixedProductVersion\t<a.b.c.d>", "Translation\t<hex>",
// "String\t<name>\t<value>" for each standard version string present, "IconGroups\t<count>",
// then "Manifest" and the manifest's text to the end. Exit status 1 when the file has no
// version resource.
#include <windows.h>

#include <cstdio>
#include <vector>

namespace {

const char* const StringNames[] = {
    "Comments",     "CompanyName",    "FileDescription", "FileVersion",
    "InternalName", "LegalCopyright", "LegalTrademarks", "OriginalFilename",
    "PrivateBuild", "ProductName",    "ProductVersion",  "SpecialBuild",
};

void PrintVersion(const char* label, DWORD high, DWORD low) {
    std::printf("%s\t%u.%u.%u.%u\n", label, HIWORD(high), LOWORD(high), HIWORD(low), LOWORD(low));
}

BOOL CALLBACK CountGroup(HMODULE, LPCSTR, LPSTR, LONG_PTR count) {
    ++*reinterpret_cast<int*>(count);
    return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: exe-resources EXE\n", stderr);
        return 2;
    }
    DWORD ignored = 0;
    const DWORD size = ::GetFileVersionInfoSizeA(argv[1], &ignored);
    std::vector<char> block(size);
    if (size == 0 || !::GetFileVersionInfoA(argv[1], 0, size, block.data())) return 1;
    void* value = nullptr;
    UINT length = 0;
    if (::VerQueryValueA(block.data(), "\\", &value, &length) &&
        length >= sizeof(VS_FIXEDFILEINFO)) {
        const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
        PrintVersion("FixedFileVersion", fixed->dwFileVersionMS, fixed->dwFileVersionLS);
        PrintVersion("FixedProductVersion", fixed->dwProductVersionMS, fixed->dwProductVersionLS);
    }
    if (!::VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", &value, &length) ||
        length < 4) {
        return 1;
    }
    const auto* translation = static_cast<const WORD*>(value);
    char table[16];
    std::snprintf(table, sizeof table, "%04x%04x", translation[0], translation[1]);
    std::printf("Translation\t%s\n", table);
    for (const char* name : StringNames) {
        char path[96];
        std::snprintf(path, sizeof path, "\\StringFileInfo\\%s\\%s", table, name);
        if (::VerQueryValueA(block.data(), path, &value, &length) && length > 0) {
            std::printf("String\t%s\t%s\n", name, static_cast<const char*>(value));
        }
    }

    HMODULE module = ::LoadLibraryExA(argv[1], nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (module == nullptr) return 1;
    int groups = 0;
    ::EnumResourceNamesA(module, RT_GROUP_ICON, CountGroup, reinterpret_cast<LONG_PTR>(&groups));
    std::printf("IconGroups\t%d\n", groups);
    HRSRC manifest = ::FindResourceA(module, MAKEINTRESOURCEA(1), RT_MANIFEST);
    if (manifest != nullptr) {
        const DWORD bytes = ::SizeofResource(module, manifest);
        const void* text = ::LockResource(::LoadResource(module, manifest));
        std::printf("Manifest\n");
        std::fwrite(text, 1, bytes, stdout);
    }
    ::FreeLibrary(module);
    return 0;
}
