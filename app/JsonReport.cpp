#include "app/JsonReport.h"

#include <nlohmann/json.hpp>

namespace {

const char* StopName(TRunStop stop) {
    switch (stop) {
        case rsEditionGate:
            return "edition";
        case rsVersionGate:
            return "version";
        case rsModFiles:
            return "modFiles";
        case rsError:
            return "error";
        case rsNone:
            break;
    }
    return nullptr;
}

const char* KindName(TVerdictKind kind) {
    switch (kind) {
        case vkArchive:
            return "archive";
        case vkFolder:
            return "folder";
        case vkFile:
            break;
    }
    return "file";
}

}  // namespace

std::string JsonReport(const TRunReport& report) {
    using nlohmann::json;

    json document;
    document["root"] = report.Root;
    document["edition"] = {{"name", EditionName(report.Edition)},
                           {"text", EditionText(report.Edition)}};
    if (report.Version) {
        const TFileVersion& v = *report.Version;
        document["executableVersion"] = std::to_string(v.Major) + "." + std::to_string(v.Minor) +
                                        "." + std::to_string(v.Release) + "." +
                                        std::to_string(v.Revision);
    } else {
        document["executableVersion"] = nullptr;
    }
    const char* stop = StopName(report.Stop);
    document["failedStep"] = stop ? json(stop) : json(nullptr);
    document["modFiles"] = json::array();
    for (const TModFile& file : report.ModFiles) {
        document["modFiles"].push_back(
            {{"path", file.Path}, {"present", file.Present ? json(*file.Present) : json(nullptr)}});
    }
    document["verdicts"] = json::array();
    for (const TVerdict& verdict : report.Verdicts) {
        document["verdicts"].push_back(
            {{"kind", KindName(verdict.Kind)},
             {"verdict", verdict.Offending ? "offending" : "questionable"},
             {"path", verdict.Path}});
    }
    document["offendingArchives"] = json::array();
    for (const std::string& file : report.OffendingFiles) {
        document["offendingArchives"].push_back(file);
    }
    document["result"] = report.Success ? "success" : "failure";
    // File names need not be valid UTF-8; such bytes are replaced rather than refused.
    return document.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}
