// The version block of an executable, as the POSIX build reads it from the file.
#include <algorithm>
#include <cstring>

#include "fixtures/PeBuilder.h"
#include "fuzz/FuzzTarget.h"
#include "platform/PeVersion.h"

namespace {

class TBytesFile : public TReadFile {
  public:
    explicit TBytesFile(std::string_view bytes) : FBytes(bytes) {}
    int64_t Size() override { return static_cast<int64_t>(FBytes.size()); }
    size_t ReadAt(int64_t offset, void* buffer, size_t count) override {
        FuzzCheck(offset >= 0, "a read before the start");
        if (static_cast<uint64_t>(offset) >= FBytes.size()) return 0;
        const size_t take = std::min(count, FBytes.size() - static_cast<size_t>(offset));
        std::memcpy(buffer, FBytes.data() + offset, take);
        return take;
    }

  private:
    std::string_view FBytes;
};

}  // namespace

std::vector<std::string> FuzzSeeds() {
    return {
        TPeBuilder().FileVersion({3, 1, 0, 0}).Build().Bytes,
        TPeBuilder().Kind(TPeKind::pkPe32).FileVersion({1, 0, 0, 0}).Build().Bytes,
        TPeBuilder().ShiftedSections().ProductVersion({2, 5, 7, 9}).Build().Bytes,
        TPeBuilder().ValueLength(48).Build().Bytes,
        TPeBuilder().WithoutVersionResource().Build().Bytes,
        TPeBuilder().WithoutResourceSection().Build().Bytes,
    };
}

void FuzzOne(std::string_view data) {
    TBytesFile file(data);
    const bool found = ReadPeFixedFileInfo(file).IsOk();
    FuzzCheck(!found || data.size() >= FixedFileInfoSize, "a version from too few bytes");
}
