/*
 * Writes a report, then tells the player through a desktop notice or, failing that, a separate
 * window. The report comes first because the notice may name its path only once it has been kept.
 */
#include "actions/PlayFailure.h"

#include "actions/DesktopNotice.h"
#include "platform/SystemErrorTexts.h"
#include "writer/PlayReport.h"

void TellPlayFailure(TPlayFailure failure, const std::string& remarked,
                     const std::vector<std::string>& command, TPlatform& platform,
                     TLanguage language, TActionOutput& output) {
    if (platform.IsWindows()) return;
    const std::string title = PlayNoticeTitle(language);
    failure.ReportPath = PlayReportPath(platform);
    if (!failure.ReportPath.empty()) {
        const std::string report = platform.LocalTimeStamp() + "\n" + title + "\n" +
                                   PlayNoticeBody(failure, platform, language) + "\n\n" + remarked;
        const TStatus kept = WritePlayReport(platform, report);
        if (!kept.IsOk()) {
            output.Complain(ReportNotKeptText(failure.ReportPath, language) +
                            SystemErrorText(kept, platform, language));
            // Clearing the path makes the body built below leave out the line that names the
            // report.
            failure.ReportPath.clear();
        }
    }
    const std::string body = PlayNoticeBody(failure, platform, language);
    if (ShowDesktopNotice(title, body, platform)) return;
    TEnvironmentAdditions environment;
    // This call comes before StartProgram because both share environment. An empty command means
    // there is no window to open.
    const std::vector<std::string> window =
        NoticeWindowCommand(failure.Root, command, platform, environment);
    if (!window.empty()) platform.Processes().StartProgram(window, std::string(), environment);
}
