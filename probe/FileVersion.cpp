#include "probe/FileVersion.h"

bool ReadFixedFileVersion(const std::string& path, TFileVersion& version,
                          TPlatform& platform) noexcept {
    version = TFileVersion{};
    try {
        const TResult<TFixedFileInfo> block = platform.FileVersionBlock(path);
        if (!block.IsOk()) return false;
        const TFixedFileInfo& info = block.Value();
        version.Major = static_cast<uint16_t>(info.FileVersionMS >> 16);
        version.Minor = static_cast<uint16_t>(info.FileVersionMS & 0xFFFF);
        version.Release = static_cast<uint16_t>(info.FileVersionLS >> 16);
        version.Revision = static_cast<uint16_t>(info.FileVersionLS & 0xFFFF);
        return true;
    } catch (...) {
        // A probe answers; it never fails. An unreadable version is no version.
        version = TFileVersion{};
        return false;
    }
}

std::string VersionNumberText(const TFileVersion& version) {
    return std::to_string(version.Major) + "." + std::to_string(version.Minor) + "." +
           std::to_string(version.Release) + "." + std::to_string(version.Revision);
}
