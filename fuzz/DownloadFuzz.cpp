// A mod as downloaded, judged with what it holds: the download's verdict must agree with the
// verdicts on the archives inside it, and nothing stays open.
#include <functional>

#include "checker/CheckerTexts.h"
#include "checker/URoTChecker.h"
#include "fixtures/ZipBuilder.h"
#include "fuzz/FuzzTarget.h"
#include "tests/support/MemPlatform.h"

namespace {

std::string ZipHolding(const std::vector<std::pair<std::string, std::string>>& entries) {
    TZipBuilder builder;
    for (const auto& [name, data] : entries) builder.Add(name, data);
    return builder.Build().Bytes;
}

// Looks one level down only; walk applies it again at each deeper level.
bool AnyOffends(const TVerdict& verdict) {
    for (const TVerdict& inner : verdict.Inside) {
        if (inner.Offending) return true;
    }
    return false;
}

}  // namespace

// Text/ matches a name that FuzzOne reserves and Mod/ does not. The third seed nests inner.zip,
// deep.zip and m.h5m, at depths 1, 2 and 3.
std::vector<std::string> FuzzSeeds() {
    const std::string offending = ZipHolding({{"Text/a.txt", "x"}});
    const std::string clean = ZipHolding({{"Mod/a.xdb", "y"}});
    return {
        ZipHolding({{"SuperMod/readme.txt", "hi"}, {"SuperMod/SuperMod.h5u", offending}}),
        ZipHolding({{"a.h5u", clean}, {"b.PAK", clean}}),
        ZipHolding({{"inner.zip", ZipHolding({{"deep.zip", ZipHolding({{"m.h5m", clean}})}})}}),
        ZipHolding({{"Text/x", "own"}, {"m.h5c", clean}}),
        ZipHolding({{"bad.h5u", "not an archive"}}),
    };
}

void FuzzOne(std::string_view data) {
    TMemPlatform platform;
    const std::string path = platform.PathOf("download.zip");
    platform.AddFile(path, std::string(data));
    TRoTChecker checker(platform);
    // The reserved names are put in directly, so the run needs no official archive to learn them
    // from.
    checker.FReservedNames.Add("text");
    checker.FReservedNames.Add("ui");
    checker.FLookInside = true;
    const TVerdict verdict = checker.JudgeArchive(path);
    FuzzCheck(platform.OpenFiles == 0, "a file stays open");
    // The download is never called clean past an archive inside that offends or was not judged.
    const std::function<void(const TVerdict&, int)> walk = [&](const TVerdict& at, int depth) {
        // The download is depth 0 and the archives it holds are depth 1. The extra level leaves
        // room for the verdict on an archive found too deep to open.
        FuzzCheck(depth <= TRoTChecker::MaxInsideDepth + 1, "opened too deep");
        // Holding at each level, this carries an offence upwards: an offending archive at depth 3
        // forces its holder at depth 2 to offend, then the one at depth 1, then the download.
        if (AnyOffends(at)) FuzzCheck(at.Offending, "an offending archive inside was passed over");
        // Only a verdict that claims all is clean is held to this; other reasons may stand over an
        // archive that could not be judged.
        if (at.Reason == vrInsideClean) {
            for (const TVerdict& inner : at.Inside)
                FuzzCheck(IsJudged(inner) && !inner.Offending, "clean over an unjudged archive");
        }
        for (const TVerdict& inner : at.Inside) walk(inner, depth + 1);
    };
    walk(verdict, 0);
    (void)VerdictReasonText(verdict, lgEnglish);
}
