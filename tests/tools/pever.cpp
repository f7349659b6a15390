// pever PATH...: prints for each path the fixed file version block that the platform reads from
// its version resource: "<path>\t<1|0>\t<file MS>\t<file LS>\t<product MS>\t<product LS>", the
// numbers in hex (zeros when nothing was read). Exit status 0, 2 without a path.
#include <cstdio>

#include "platform/Platform.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: pever PATH...\n", stderr);
        return 2;
    }
    for (int i = 1; i < argc; ++i) {
        const TResult<TFixedFileInfo> block = TPlatform::Default().FileVersionBlock(argv[i]);
        const TFixedFileInfo& info = block.Value();
        std::printf("%s\t%d\t%08x\t%08x\t%08x\t%08x\n", argv[i], block.IsOk() ? 1 : 0,
                    static_cast<unsigned>(info.FileVersionMS),
                    static_cast<unsigned>(info.FileVersionLS),
                    static_cast<unsigned>(info.ProductVersionMS),
                    static_cast<unsigned>(info.ProductVersionLS));
    }
    return 0;
}
