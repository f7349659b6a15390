#include "tests/archive/ArchiveListing.h"

#include "archive/AbExcept.h"

TListing ListThrough(TAbZipKit& kit, const std::string& path) {
    TListing listing;
    try {
        kit.SetFileName(path);
    } catch (const EAbException& error) {
        listing.Error = error.ClassName();
        listing.Message = error.what();
        listing.Code = error.ErrorCode();
    } catch (const EBaseException& error) {
        listing.Error = error.ClassName();
        listing.Message = error.what();
    }
    listing.ItemCount = kit.ItemCount();
    for (int i = 0; i < kit.ItemCount(); ++i) listing.Names.emplace_back(kit.ItemAt(i).FileName());
    return listing;
}

TListing ListBytes(TMemPlatform& platform, const std::string& bytes, const std::string& name) {
    const std::string path = platform.PathOf(name);
    platform.AddFile(path, bytes);
    TAbZipKit kit(platform);
    PrepareKit(kit);
    return ListThrough(kit, path);
}
