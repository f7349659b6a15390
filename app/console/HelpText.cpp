#include "app/console/HelpText.h"

#include <algorithm>
#include <string_view>

#include "app/console/ConsoleTexts.h"
#include "app/console/OptionTable.h"

namespace {

constexpr size_t HelpColumn = 20;

const TOption* FindLong(const char* name) {
    for (const TOption& option : OptionTable()) {
        if (std::string_view(option.Long) == name) return &option;
    }
    return nullptr;
}

// An option as a usage line shows it: by its short name if it has one.
std::string Usage(const TOption& option) {
    if (option.Short != 0) return std::string("-") + option.Short;
    return Spelled(option) + (option.Value != nullptr ? std::string(" ") + option.Value : "");
}

// The options the table shows in action's usage line, each in brackets; two that exclude each
// other share one pair.
std::string ShownOptions(unsigned action) {
    std::string text;
    std::vector<const TOption*> shown;
    for (const TOption& option : OptionTable()) {
        if ((option.ShownIn & action) == 0 ||
            std::find(shown.begin(), shown.end(), &option) != shown.end())
            continue;
        text += '[';
        text += Usage(option);
        if (const TOption* other = option.Excludes ? FindLong(option.Excludes) : nullptr;
            other != nullptr && (other->ShownIn & action) != 0) {
            text += " | ";
            text += Usage(*other);
            shown.push_back(other);
        }
        text += "] ";
    }
    return text;
}

// The options' lines of the help, from the table.
std::string OptionLines(TLanguage language) {
    std::string text;
    for (const TOption& option : OptionTable()) {
        std::string head = "  ";
        head += option.Short != 0 ? std::string("-") + option.Short + ", " : "    ";
        head += Spelled(option);
        if (option.Value != nullptr) head += std::string(" ") + option.Value;
        std::string_view help = option.Help.In(language);
        const std::string indent(HelpColumn, ' ');
        bool first = true;
        while (!help.empty()) {
            const size_t end = std::min(help.find('\n'), help.size());
            if (first) {
                // Two blanks at least between an option and its help, else the help goes below.
                const bool fits = head.size() + 2 <= HelpColumn;
                text +=
                    fits ? head + std::string(HelpColumn - head.size(), ' ') : head + "\n" + indent;
            } else {
                text += indent;
            }
            text.append(help.substr(0, end)).append("\n");
            help.remove_prefix(std::min(end + 1, help.size()));
            first = false;
        }
    }
    return text;
}

}  // namespace

std::string UsageText(TLanguage language) {
    std::string text;
    // Both leads are seven characters wide.
    const char* lead = ConsoleTexts::UsageLead.In(language);
    const std::string indent(7, ' ');
    for (const TActionRow& row : ActionTable()) {
        text += text.empty() ? lead : indent;
        text += "rot-check ";
        if (row.Options != nullptr) {
            text += std::string(row.Options) + " ";
        } else {
            text += ActionNames(row.Action) + " " + ShownOptions(row.Action);
        }
        text += row.Operands;
        while (!text.empty() && text.back() == ' ') text.pop_back();
        text += "\n";
    }
    return text + "\n" + ConsoleTexts::HelpIntro.In(language) + "\n" + OptionLines(language) +
           "\n" + ConsoleTexts::HelpMarks.In(language) + "\n" + ConsoleTexts::HelpExit.In(language);
}

const char* TryHelpText(TLanguage language) { return ConsoleTexts::TryHelp.In(language); }
