#include "app/ExitStatus.h"

namespace {

template <typename... TCases>
struct TOverloaded : TCases... {
    using TCases::operator()...;
};
template <typename... TCases>
TOverloaded(TCases...) -> TOverloaded<TCases...>;

constexpr TExitStatus PassedIf(bool passed) {
    return passed ? TExitStatus::Passed : TExitStatus::Failed;
}

}  // namespace

TExitStatus ExitStatusOf(const TOutcome& outcome) {
    return std::visit(
        TOverloaded{
            [](const TTextShown&) { return TExitStatus::Passed; },
            [](const TRefused&) { return TExitStatus::UsageOrSetUp; },
            [](const TOutputFailed&) { return TExitStatus::UsageOrSetUp; },
            [](const TInternalError&) { return TExitStatus::InternalError; },
            [](const TRunReport& report) { return PassedIf(report.Success); },
            [](const TModsResult& result) {
                // An offending file outweighs one that could not be judged.
                switch (result) {
                    case mrClean:
                        return TExitStatus::Passed;
                    case mrOffending:
                        return TExitStatus::Failed;
                    case mrIncomplete:
                        break;
                }
                return TExitStatus::UsageOrSetUp;
            },
            [](const TSetAsideOutcome& setAside) {
                if (setAside.Workflow.Result == TWorkflowResult::wrFailed)
                    return TExitStatus::UsageOrSetUp;
                // A restore succeeds when every file went back, whatever the check then finds.
                return setAside.Restore ? TExitStatus::Passed
                                        : PassedIf(setAside.Workflow.CheckPassed);
            },
            [](const TGuardOutcome& guard) {
                // A guard whose game started never returns: the game's status is the process's.
                return guard == TGuardOutcome::goCheckFailed ? TExitStatus::Failed
                                                             : TExitStatus::UsageOrSetUp;
            },
            [](const TInstallationsFound& found) { return PassedIf(found.Count > 0); },
            [](const TReservedNamesOutcome& names) {
                return names.Written ? TExitStatus::Passed : TExitStatus::UsageOrSetUp;
            },
            [](const TWindowOutcome& window) {
                switch (window) {
                    case TWindowOutcome::wiClosed:
                    case TWindowOutcome::wiGameStarted:
                    case TWindowOutcome::wiElevatedDone:
                        return TExitStatus::Passed;
                    case TWindowOutcome::wiNotShown:
                    case TWindowOutcome::wiElevatedFailed:
                        return TExitStatus::Failed;
                    case TWindowOutcome::wiBadLanguage:
                        break;
                }
                return TExitStatus::UsageOrSetUp;
            },
        },
        outcome);
}
