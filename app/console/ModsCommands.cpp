/*
 * Connects the command line to the actions on reserved names and mods. For mods it fills a request
 * from the parsed line and picks who receives the results: the console itself, or an object that
 * turns callbacks into the next piece of a JSON document. That document comes out whole only if
 * the callbacks arrive as names, files, result.
 */
#include "app/console/ModsCommands.h"

#include "actions/ModsAction.h"
#include "app/console/ConsoleTexts.h"
#include "app/console/JsonReport.h"

namespace {

// --mods --json: one document written as the files are judged, so that a batch of any size
// costs no memory; complaints still go to stderr.
class TJsonModsOutput : public TActionOutput {
  public:
    TJsonModsOutput(TConsoleFrontEnd& console, TLanguage language)
        : FConsole(console), FLanguage(language) {}
    // Plain lines are dropped, since text between the pieces would spoil the JSON.
    void AppendLine(const std::string&) override {}
    void Complain(const std::string& line) override { FConsole.Complain(line); }
    void NamesIncomplete(const std::vector<TNamesGap>& gaps, TLanguage language) override {
        TActionOutput::NamesIncomplete(gaps, language);
        // This is a complete document with its own result, so it stands in place of head, files
        // and tail and must not follow NamesRead.
        FConsole.Write(JsonErrorReport("names", ConsoleTexts::DamagedInstallation.In(FLanguage)));
    }
    void NamesFileRefused(const std::string& why) override {
        TActionOutput::NamesFileRefused(why);
        FConsole.Write(JsonErrorReport("names", why));
    }
    void NamesRead(const TNamesSource& source) override { FConsole.Write(JsonModsHead(source)); }
    void Judged(const TVerdict& verdict, TLanguage) override {
        FConsole.Write(JsonModsFile(verdict, FLanguage, FFirst));
        // Cleared after the first file so that later ones start with a comma; one object therefore
        // serves one run.
        FFirst = false;
    }
    // The file's part holds what it holds.
    void JudgedInside(const TVerdict&, TLanguage) override {}
    void ModsJudged(TModsResult result, const std::string& listError) override {
        FConsole.Write(JsonModsTail(result, listError));
    }

  private:
    TConsoleFrontEnd& FConsole;
    TLanguage FLanguage;
    bool FFirst = true;
};

}  // namespace

bool RunReservedNames(TConsoleFrontEnd& console, const TCommandLine& line,
                      const TInstallationRoot& root, TPlatform& platform) {
    return WriteReservedNames(root, platform, line.Language, console);
}

TModsResult RunMods(TConsoleFrontEnd& console, const TCommandLine& line,
                    const TInstallationRoot& root, TPlatform& platform) {
    TModsRequest request;
    request.Root = root;
    request.FromNamesFile = root.Text().empty();
    request.NamesFrom = line.NamesFrom;
    request.Files = line.Files;
    request.NullSeparated = line.NullSeparated;
    request.Language = line.Language;
    TJsonModsOutput json(console, line.Language);
    // The cast gives both branches the common base type; without it the conditional would have two
    // different classes and not compile.
    TActionOutput& output = line.Json ? static_cast<TActionOutput&>(json) : console;
    return JudgeMods(request, platform, output);
}
