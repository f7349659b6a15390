// locate-probe: prints what the installation locator finds in this system's registry, one line
// per lookup, "<lookup>\t<folder>" with the folder's bytes as they are (empty when none).
#include <cstdio>

#include "probe/UHoMM5Locate.h"

int main() {
    std::printf("association\t%s\n", LocateByFileAssociation().c_str());
    std::printf("apppaths\t%s\n", LocateByAppPaths().c_str());
    std::printf("installation\t%s\n", LocateInstallation().c_str());
    return 0;
}
