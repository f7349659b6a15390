// The case-insensitive comparison and ordering of names: an order that is not total and
// consistent would make the checker's verdicts depend on the order of a folder.
#include "fuzz/FuzzTarget.h"
#include "platform/Platform.h"

namespace {

int Sign(int value) { return (value > 0) - (value < 0); }

}  // namespace

std::vector<std::string> FuzzSeeds() {
    return {
        JoinParts({"GameMechanics", "gamemechanics", "GAMEMECHANICS/x.txt"}),
        JoinParts({"Текстуры", "ТЕКСТУРЫ", "Ёжик"}),
        JoinParts({"\xE0\x81\x87"
                   "ameMechanics",
                   "G", "\xC3\x9F"}),
        JoinParts({"\xF4\x8F\xBF\xBF", "\xF4\x90\x80\x80", "\xED\xA0\x80"}),
        JoinParts({"\xff\xfe", "\xce\xa3\xcf\x83", "\xe1\xba\x9e"}),
    };
}

void FuzzOne(std::string_view data) {
    TPlatform& platform = TPlatform::Default();
    const std::vector<std::string_view> parts = SplitParts(data, 3);
    const std::string_view a = parts[0];
    const std::string_view b = parts.size() > 1 ? parts[1] : std::string_view();
    const std::string_view c = parts.size() > 2 ? parts[2] : std::string_view();

    const int ab = Sign(platform.CompareTextIgnoreCase(a, b));
    const int ba = Sign(platform.CompareTextIgnoreCase(b, a));
    const int bc = Sign(platform.CompareTextIgnoreCase(b, c));
    const int ac = Sign(platform.CompareTextIgnoreCase(a, c));
    FuzzCheck(platform.CompareTextIgnoreCase(a, a) == 0, "a text differs from itself");
    FuzzCheck(ab == -ba, "the order depends on the side");
    FuzzCheck(platform.SameTextIgnoreCase(a, b) == (ab == 0), "equality and order disagree");
    if (ab <= 0 && bc <= 0) FuzzCheck(ac <= 0, "the order is not transitive");
    if (ab == 0 && bc == 0) FuzzCheck(ac == 0, "equality is not transitive");
    if (platform.EndsTextIgnoreCase(a, b)) {
        FuzzCheck(!b.empty() && b.size() <= a.size(), "an impossible tail");
    }
}
