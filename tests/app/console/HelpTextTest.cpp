// rot-check's help as the table makes it: one usage line per action, each naming the options the
// table shows for it.
#include <gtest/gtest.h>

#include <string>

#include "app/console/HelpText.h"

TEST(HelpTextTest, OneUsageLinePerActionFromTheTable) {
    const std::string usage =
        "usage: rot-check [OPTION]... [FOLDER]\n"
        "       rot-check --list\n"
        "       rot-check --mods [--game FOLDER | --names-from LIST] [-0] FILE...\n"
        "       rot-check --reserved-names [FOLDER]\n"
        "       rot-check --set-aside [-n] [FOLDER]\n"
        "       rot-check --restore [FOLDER]\n"
        "       rot-check --play [FOLDER] [-- COMMAND [ARG]...]\n"
        "\n";
    EXPECT_EQ(UsageText(lgEnglish).substr(0, usage.size()), usage);
    const std::string russian = UsageText(lgRussian);
    EXPECT_EQ(russian.rfind("вызов: rot-check [OPTION]... [FOLDER]\n       rot-check --list\n", 0),
              0u);
}
