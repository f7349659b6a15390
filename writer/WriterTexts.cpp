#include "writer/WriterTexts.h"

const char* JournalFaultText(TJournalFault fault, TLanguage language) {
    switch (fault) {
        case TJournalFault::jfOutsideFolders:
            return WriterTexts::OutsideFolders.In(language);
        case TJournalFault::jfNotPlainName:
            return WriterTexts::NotPlainName.In(language);
        default:
            return WriterTexts::UnknownRecord.In(language);
    }
}
