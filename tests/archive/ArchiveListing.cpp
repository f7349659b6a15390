#include "tests/archive/ArchiveListing.h"

#include <algorithm>
#include <cstring>

#include "archive/AbExcept.h"
#include "archive/AbZipTyp.h"

namespace {

class TMemoryFile final : public TReadFile {
  public:
    explicit TMemoryFile(std::string bytes) : FBytes(std::move(bytes)) {}
    int64_t Size() override { return static_cast<int64_t>(FBytes.size()); }
    size_t ReadAt(int64_t offset, void* buffer, size_t count) override {
        if (offset < 0 || static_cast<size_t>(offset) >= FBytes.size()) return 0;
        const size_t take = std::min(count, FBytes.size() - static_cast<size_t>(offset));
        std::memcpy(buffer, FBytes.data() + offset, take);
        return take;
    }

  private:
    std::string FBytes;
};

// Runs load, recording the error it raises.
template <typename TLoad>
void Record(TListing& listing, TLoad&& load) {
    try {
        load();
    } catch (const EAbException& error) {
        listing.Error = error.ClassName();
        listing.Message = error.what();
        listing.Code = error.ErrorCode();
    } catch (const EBaseException& error) {
        listing.Error = error.ClassName();
        listing.Message = error.what();
    }
}

}  // namespace

std::unique_ptr<TReadFile> MemoryFile(std::string bytes) {
    return std::make_unique<TMemoryFile>(std::move(bytes));
}

TListing ListFile(std::unique_ptr<TReadFile> file, TPlatform& platform) {
    TListing listing;
    TAbZipArchive archive(std::move(file), "inner", platform);
    Record(listing, [&] { archive.LoadDirectory(); });
    listing.ItemCount = archive.Count();
    for (int i = 0; i < archive.Count(); ++i) {
        listing.Names.emplace_back(archive.ItemAt(i).FileName());
    }
    return listing;
}

TListing ListThrough(TAbZipKit& kit, const std::string& path) {
    TListing listing;
    Record(listing, [&] { kit.SetFileName(path); });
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

TLoaded::TLoaded(const std::string& bytes, bool abortAtFirst) {
    const std::string path = Platform.PathOf("test.zip");
    Platform.AddFile(path, bytes);
    Archive = std::make_unique<TAbZipArchive>(path, Platform);
    Archive->OnLoad = [this](TAbArchive&) { ++Loaded; };
    Archive->OnArchiveProgress = [this, abortAtFirst](TAbArchive&, uint8_t p, bool& abort) {
        Progress.push_back(p);
        if (abortAtFirst) abort = true;
    };
    try {
        Archive->LoadDirectory();
    } catch (const EBaseException& error) {
        Error = error.ClassName();
    }
}

std::vector<std::string> TLoaded::ItemNames() const {
    std::vector<std::string> names;
    for (int i = 0; i < Archive->Count(); ++i) names.emplace_back(Archive->ItemAt(i).FileName());
    return names;
}
