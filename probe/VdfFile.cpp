#include "probe/VdfFile.h"

namespace {

constexpr size_t MaxDepth = 64;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

bool SameKey(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

enum TTokenKind { tkEnd, tkText, tkOpen, tkClose, tkCondition, tkError };

struct TToken {
    TTokenKind Kind = tkEnd;
    std::string Text;
};

class TLexer {
  public:
    explicit TLexer(std::string_view text) : FText(text) {}

    TToken Next() {
        SkipBlanks();
        TToken token;
        if (FAt >= FText.size()) return token;
        const char c = FText[FAt];
        if (c == '{' || c == '}') {
            ++FAt;
            token.Kind = c == '{' ? tkOpen : tkClose;
            return token;
        }
        if (c == '"') return Quoted();
        const size_t start = FAt;
        while (FAt < FText.size() && !IsSpace(FText[FAt]) && FText[FAt] != '{' &&
               FText[FAt] != '}' && FText[FAt] != '"') {
            ++FAt;
        }
        token.Text = std::string(FText.substr(start, FAt - start));
        token.Kind = token.Text.front() == '[' ? tkCondition : tkText;
        return token;
    }

  private:
    void SkipBlanks() {
        while (FAt < FText.size()) {
            if (IsSpace(FText[FAt])) {
                ++FAt;
            } else if (FText.substr(FAt, 2) == "//") {
                while (FAt < FText.size() && FText[FAt] != '\n') ++FAt;
            } else {
                return;
            }
        }
    }

    // Steam escapes "\\", "\"" and the control letters n, t, r inside quotes.
    TToken Quoted() {
        TToken token;
        token.Kind = tkText;
        for (++FAt; FAt < FText.size(); ++FAt) {
            const char c = FText[FAt];
            if (c == '"') {
                ++FAt;
                return token;
            }
            if (c == '\\' && FAt + 1 < FText.size()) {
                const char e = FText[++FAt];
                token.Text += e == 'n' ? '\n' : e == 't' ? '\t' : e == 'r' ? '\r' : e;
            } else {
                token.Text += c;
            }
        }
        token.Kind = tkError;
        return token;
    }

    std::string_view FText;
    size_t FAt = 0;
};

// Iterative, so that no input can exhaust the stack.
std::optional<std::vector<TVdfEntry>> Parse(std::string_view text) {
    TLexer lexer(text);
    std::vector<std::vector<TVdfEntry>> open(1);
    std::vector<std::string> keys;
    for (;;) {
        TToken token = lexer.Next();
        if (token.Kind == tkCondition) continue;
        if (token.Kind == tkError) return std::nullopt;
        if (token.Kind == tkEnd) {
            if (open.size() != 1) return std::nullopt;
            return std::move(open.front());
        }
        if (token.Kind == tkClose) {
            if (open.size() == 1) return std::nullopt;
            TVdfEntry block;
            block.Key = std::move(keys.back());
            block.IsBlock = true;
            block.Entries = std::move(open.back());
            keys.pop_back();
            open.pop_back();
            open.back().push_back(std::move(block));
            continue;
        }
        if (token.Kind == tkOpen) return std::nullopt;  // a block needs a key
        TToken value = lexer.Next();
        while (value.Kind == tkCondition) value = lexer.Next();
        if (value.Kind == tkText) {
            TVdfEntry entry;
            entry.Key = std::move(token.Text);
            entry.Text = std::move(value.Text);
            open.back().push_back(std::move(entry));
        } else if (value.Kind == tkOpen) {
            if (open.size() > MaxDepth) return std::nullopt;
            keys.push_back(std::move(token.Text));
            open.emplace_back();
        } else {
            return std::nullopt;
        }
    }
}

bool IsNumber(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

}  // namespace

std::optional<std::vector<TVdfEntry>> ParseVdf(std::string_view text) { return Parse(text); }

std::optional<std::vector<std::string>> SteamLibraryFolders(std::string_view text) {
    const auto entries = Parse(text);
    if (!entries) return std::nullopt;
    for (const TVdfEntry& top : *entries) {
        if (!top.IsBlock || !SameKey(top.Key, "libraryfolders")) continue;
        std::vector<std::string> folders;
        for (const TVdfEntry& library : top.Entries) {
            if (!IsNumber(library.Key)) continue;
            if (!library.IsBlock) {
                if (!library.Text.empty()) folders.push_back(library.Text);
                continue;
            }
            for (const TVdfEntry& field : library.Entries) {
                if (!field.IsBlock && SameKey(field.Key, "path") && !field.Text.empty()) {
                    folders.push_back(field.Text);
                    break;
                }
            }
        }
        return folders;
    }
    return std::nullopt;
}
