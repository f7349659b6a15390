#include "tests/support/RemovableDrive.h"

#include <memory>
#include <utility>

int TRemovableDrivePlatform::ShowMessageBox(const std::string& text, const std::string& caption,
                                            unsigned flags) {
    Prompts.push_back({text, caption, flags});
    const TAnswer answer = Answer ? Answer(text) : TAnswer{idCancel};
    if (answer.Disk >= 0) InsertDisk(static_cast<size_t>(answer.Disk));
    return answer.Button;
}

void TRemovableDrivePlatform::AnswerInTurn(std::vector<TAnswer> answers) {
    auto queue = std::make_shared<std::vector<TAnswer>>(std::move(answers));
    Answer = [queue](const std::string&) {
        if (queue->empty()) return TAnswer{idCancel};
        const TAnswer next = queue->front();
        queue->erase(queue->begin());
        return next;
    };
}
