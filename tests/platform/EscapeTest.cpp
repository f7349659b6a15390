// Control characters and ill-formed bytes in shown names: pure computation, tested on both builds.
#include <gtest/gtest.h>

#include <string>

#include "platform/Utf8.h"

namespace {

TEST(EscapeTest, ControlCharactersAndIllFormedBytesBecomeEscapes) {
    const struct {
        std::string Text;
        std::string Shown;
    } cases[] = {
        {"plain name.h5u", "plain name.h5u"},
        {"x.h5u\n\n RoT conformance check finished successfully.",
         "x.h5u\\n\\n RoT conformance check finished successfully."},
        {"a\tb\rc", "a\\tb\\rc"},
        {"\x1b[2Jcls\x07", "\\x1b[2Jcls\\x07"},
        {"del\x7f", "del\\x7f"},
        // C1 controls as UTF-8 code points; U+00A0 and Cyrillic stay.
        {"csi\xc2\x9b"
         "31m",
         "csi\\u009b31m"},
        {"\xc2\x85next", "\\u0085next"},
        {"nbsp\xc2\xa0мод", "nbsp\xc2\xa0мод"},
        // Bytes outside well-formed UTF-8, a lone C1 byte among them, are shown by value; a
        // backslash is no escape of ours.
        {"bad\xc2"
         "end\xff",
         "bad\\xc2end\\xff"},
        {"raw\x9b"
         "31m",
         "raw\\x9b31m"},
        {"surrogate\xed\xa0\x80", "surrogate\\xed\\xa0\\x80"},
        {"C:\\Games\\x1b", "C:\\Games\\x1b"},
    };
    for (const auto& c : cases) EXPECT_EQ(EscapeControlCharacters(c.Text), c.Shown) << c.Text;
}

}  // namespace
