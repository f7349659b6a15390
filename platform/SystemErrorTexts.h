// The program's own words for the system's failures a player meets (a missing file, a denied
// folder, a full disk ...), in the log's language; every other failure keeps the system's words
// and its code. Every place that shows why a system call failed takes its text from here.
#pragma once

#include <string>

#include "platform/Platform.h"
#include "platform/RuntimeErrors.h"
#include "platform/Status.h"
#include "platform/Texts.h"

namespace SystemErrorTexts {

constexpr TText NotFound = {"Нет такого файла или папки", "No such file or folder"};
constexpr TText NotAFolder = {"Это не папка", "Not a folder"};
constexpr TText IsAFolder = {"Это папка, а не файл", "It is a folder, not a file"};
constexpr TText BadName = {"Недопустимое имя файла или папки",
                           "The file or folder name is not valid"};
constexpr TText AccessDenied = {"Доступ запрещён", "Access denied"};
constexpr TText NotPermitted = {"Операция не разрешена", "Operation not permitted"};
constexpr TText ReadOnly = {"Диск доступен только для чтения", "The disk is read-only"};
constexpr TText DiskFull = {"На диске нет места", "The disk is full"};
constexpr TText InUse = {"Файл занят другой программой", "The file is in use by another program"};
constexpr TText Locked = {"Часть файла заблокирована другой программой",
                          "Another program has locked a part of the file"};
constexpr TText Busy = {"Устройство или ресурс заняты", "The device or resource is busy"};
constexpr TText LinkLoop = {"Путь идёт через ссылку, по которой не пройти",
                            "The path goes through a link that cannot be followed"};
constexpr TText NameTooLong = {"Слишком длинное имя файла или путь",
                               "The file name or the path is too long"};
constexpr TText IoError = {"Ошибка ввода-вывода: диск или носитель, возможно, неисправен",
                           "Input/output error: the disk or the medium may be faulty"};
// Codes the POSIX build gives of its own accord; the English is how Windows words them.
constexpr TText NoMoreFiles = {"Больше файлов нет", "There are no more files"};
constexpr TText NoVersionBlock = {"Не удается найти указанный тип ресурса в файле образа",
                                  "The specified resource type cannot be found in the image file"};
constexpr TText NotRegularFile = {"Это не обычный файл", "Not a regular file"};
// A code the system has no text for.
constexpr TText UnknownCode = {"Системная ошибка %1", "System error %1"};
// Any other failure: the system's text, then its code.
constexpr TText WithCode = {"%1 (код %2)", "%1 (code %2)"};
constexpr TText WithErrno = {"%1 (errno %2)", "%1 (errno %2)"};

}  // namespace SystemErrorTexts

// Why the call that gave status failed, in language: the program's words for the failures a
// player meets, else the system's text followed by its code. REQUIRES: !status.IsOk().
std::string SystemErrorText(const TStatus& status, TPlatform& platform, TLanguage language);
// The same for an open that failed; the system's text as the error holds it when it carries
// no code.
std::string SystemErrorText(const EFOpenError& error, TPlatform& platform, TLanguage language);
