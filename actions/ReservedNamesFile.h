// The reserved names as a text file that mod authors and mod sites keep beside their builds:
// a first line naming the format, comment lines beginning with "#" that say where the names
// came from, then one name a line, UTF-8, in the set's order, escaped so that each reads back
// as the same name. Written by --reserved-names, read back by --names-from, which also takes a
// file made by hand.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "checker/CheckerTexts.h"
#include "checker/ReservedNameSet.h"
#include "platform/Platform.h"

// The first line of a names file, after "# ", ends with the format's version.
inline constexpr std::string_view NamesFileFormat = "rot-check reserved names ";
inline constexpr int NamesFileVersion = 1;

// name as a line of the file, without its line end: "\" doubled; control characters and bytes
// outside well-formed UTF-8 as "\n", "\t", "\r" or "\xHH"; a leading "#" or blank and a trailing
// blank or "/" as "\xHH".
std::string NamesFileLine(std::string_view name);

// The file's text, handed to write in pieces of some KiB as it is made: the format's line, each
// comment line after "# " and escaped as a name is, then the names of set, each line ending in
// "\n". Errors of write pass through.
void WriteReservedNamesText(const std::vector<std::string>& comments, const TReservedNameSet& set,
                            const std::function<void(const std::string&)>& write);
// The same text whole.
std::string ReservedNamesText(const std::vector<std::string>& comments,
                              const TReservedNameSet& set);

// What reading a names file found.
enum TNamesFileProblem {
    nfRead,
    nfNotText,      // a NUL byte: no text file
    nfLaterFormat,  // written in a later version of the format
    nfNoName,       // no name in it
};

// Adds to set every name of text: a UTF-8 byte-order mark is skipped; lines end in LF, CRLF or
// a lone CR; blanks and TABs at a line's ends are dropped; blank lines and lines beginning with
// "#" are passed over; one trailing "/" or "\" (not part of an escape) is dropped; the escapes
// of NamesFileLine are undone.
TNamesFileProblem ParseReservedNames(std::string_view text, TReservedNameSet& set);

// Adds to set every name of the file at path. Empty when read; else why the file cannot serve,
// in language: the system's text when it cannot be opened or read, that it is a folder, no text
// file, of a later format, larger than any names file, or that it holds no name.
std::string ReadReservedNames(TPlatform& platform, const std::string& path, TReservedNameSet& set,
                              TLanguage language);
