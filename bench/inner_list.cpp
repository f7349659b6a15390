// inner_list DOWNLOAD ENTRY: opens ENTRY of the archive DOWNLOAD as an archive of its own, in
// memory, lists its directory and prints its entry count; for bench/inner_archive.py to time.
#include <cstdio>
#include <exception>
#include <string>

#include "archive/AbZipTyp.h"
#include "archive/InnerArchive.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: inner_list DOWNLOAD ENTRY\n");
        return 2;
    }
    TPlatform& platform = TPlatform::Default();
    try {
        TAbZipArchive download(platform.ExpandFileName(argv[1]), platform);
        download.LoadDirectory();
        for (int i = 0; i < download.Count(); ++i) {
            if (download.ItemAt(i).FileName() != argv[2]) continue;
            TAbZipArchive inner(OpenInnerArchive(download, download.ItemAt(i), platform), argv[2],
                                platform);
            inner.LoadDirectory();
            size_t names = 0;
            for (int k = 0; k < inner.Count(); ++k) names += inner.ItemAt(k).FileName().size();
            std::printf("OK %d entries, %zu name bytes\n", inner.Count(), names);
            return 0;
        }
        std::fprintf(stderr, "no entry %s\n", argv[2]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "ERROR %s\n", error.what());
    }
    return 1;
}
