// floor INSTALLATION | floor --list ARCHIVE | floor --mods NAMES < FILES: the least a whole
// check (a listing, a batch of mods judged against a names file) has to do, in
// plain POSIX C++ without the project's classes, for the benchmarks to measure against. Per
// archive one open, one fstat, one tail read for the end record and one read of the central
// directory into a buffer kept across archives; a judged archive's walk stops at its first hit.
// The top-level names of the official archives live in a hash set. One line a file or folder.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace {

std::vector<unsigned char> Buffer;  // the central directory, reused
std::string Out;                    // the log, written in blocks

uint32_t U16(const unsigned char* p) { return p[0] | p[1] << 8; }
uint32_t U32(const unsigned char* p) { return U16(p) | U16(p + 2) << 16; }

void Flush(bool always) {
    if (!always && Out.size() < (1 << 16)) return;
    if (!Out.empty() && write(1, Out.data(), Out.size()) < 0) std::perror("write");
    Out.clear();
}

void Line(std::string_view text) {
    Out += text;
    Out += '\n';
    Flush(false);
}

std::string Lower(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lowered;
}

// Reads the central directory of the archive at path into Buffer; the entry count, or -1.
long ReadDirectory(const std::string& path, size_t& size) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat info;
    long count = -1;
    if (fstat(fd, &info) == 0 && info.st_size >= 22) {
        const size_t tail = std::min<size_t>(info.st_size, 22 + 65535);
        unsigned char end[22 + 65535];
        const off_t tailStart = info.st_size - static_cast<off_t>(tail);
        if (pread(fd, end, tail, tailStart) == static_cast<ssize_t>(tail)) {
            for (size_t at = tail - 22 + 1; at-- > 0;) {
                if (U32(end + at) != 0x06054b50) continue;
                count = U16(end + at + 10);
                size = U32(end + at + 12);
                const off_t offset = U32(end + at + 16);
                if (Buffer.size() < size) Buffer.resize(size);
                if (pread(fd, Buffer.data(), size, offset) != static_cast<ssize_t>(size))
                    count = -1;
                break;
            }
        }
    }
    close(fd);
    return count;
}

// Hands visit each entry name until it answers false; false if the archive cannot be read.
template <typename TVisit>
bool Walk(const std::string& path, TVisit&& visit) {
    size_t size = 0;
    const long count = ReadDirectory(path, size);
    if (count < 0) return false;
    // The count in the end record wraps past 65,535 entries; the directory's size does not.
    size_t at = 0;
    while (at + 46 <= size) {
        const unsigned char* header = Buffer.data() + at;
        if (U32(header) != 0x02014b50) return false;
        const size_t nameLength = U16(header + 28);
        const size_t next = at + 46 + nameLength + U16(header + 30) + U16(header + 32);
        if (next > size) return false;
        if (!visit(std::string_view(reinterpret_cast<const char*>(header + 46), nameLength)))
            return true;
        at = next;
    }
    return true;
}

std::string_view First(std::string_view name) { return name.substr(0, name.find('/')); }

bool EndsIgnoreCase(const std::string& name, std::string_view ending) {
    return name.size() >= ending.size() &&
           Lower(std::string_view(name).substr(name.size() - ending.size())) == ending;
}

int Check(const std::string& root) {
    static const char* const Official[] = {"a2p1-data.pak", "a2p1-texts.pak", "data.pak",
                                           "sound.pak",     "soundsfx.pak",   "texts.pak"};
    std::unordered_set<std::string> reserved;
    for (const char* name : Official) {
        const std::string path = root + "/data/" + name;
        Line("Scanning " + path);
        std::string last;
        Walk(path, [&](std::string_view entry) {
            if (entry.empty() || entry.back() == '/') return true;
            std::string first = Lower(First(entry));
            if (first != last) reserved.insert(last = std::move(first));
            return true;
        });
    }
    for (const char* exempt : {"maps", "test", "campaigns"}) reserved.erase(exempt);
    int offending = 0;
    for (const char* folder : {"data", "UserMODs", "Maps", "UserCampaigns"}) {
        const std::string prefix = root + "/" + folder + "/";
        DIR* dir = opendir(prefix.c_str());
        if (dir == nullptr) continue;
        std::vector<std::string> files, folders;
        while (const dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name == "." || name == "..") continue;
            (entry->d_type == DT_DIR ? folders : files).push_back(name);
        }
        closedir(dir);
        std::sort(files.begin(), files.end());
        std::sort(folders.begin(), folders.end());
        for (const std::string& file : files) {
            const bool archive = EndsIgnoreCase(file, ".pak") || EndsIgnoreCase(file, ".h5m") ||
                                 EndsIgnoreCase(file, ".h5c") || EndsIgnoreCase(file, ".h5u");
            if (!archive) {
                Line(prefix + file + " is not an archive");
                continue;
            }
            bool hit = false;
            Walk(prefix + file, [&](std::string_view entry) {
                if (entry.empty() || entry.back() == '/') return true;
                hit = reserved.count(Lower(First(entry))) != 0;
                return !hit;
            });
            offending += hit;
            Line(prefix + file + (hit ? " touches a reserved name" : " is fine"));
        }
        for (const std::string& sub : folders)
            Line(prefix + sub + (reserved.count(Lower(sub)) ? " is reserved" : " is fine"));
    }
    Flush(true);
    return offending > 0 ? 1 : 0;
}

// The names of a names file, then each archive named on standard input judged against them: two
// lines a file, its verdict and why.
int Mods(const char* namesFile) {
    std::unordered_set<std::string> reserved;
    if (FILE* names = std::fopen(namesFile, "r")) {
        char line[4096];
        while (std::fgets(line, sizeof line, names)) {
            std::string name(line, std::strcspn(line, "\r\n"));
            if (!name.empty() && name[0] != '#') reserved.insert(name);
        }
        std::fclose(names);
    }
    int offending = 0;
    char line[4096];
    while (std::fgets(line, sizeof line, stdin)) {
        const std::string path(line, std::strcspn(line, "\r\n"));
        if (path.empty()) continue;
        bool hit = false;
        const bool read = Walk(path, [&](std::string_view entry) {
            if (entry.empty() || entry.back() == '/') return true;
            hit = reserved.count(Lower(First(entry))) != 0;
            return !hit;
        });
        offending += hit;
        Line((hit ? "[!!!]  " : "[???]  ") + path);
        Line(hit ? "       touches a reserved name" : read ? "       is fine" : "       unread");
    }
    Flush(true);
    return offending > 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--mods") == 0) return Mods(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "--list") == 0) {
        long count = 0;
        const bool read = Walk(argv[2], [&](std::string_view entry) {
            ++count;
            return Line(entry), true;
        });
        Line(read ? "OK " + std::to_string(count) : "ERROR");
        Flush(true);
        return read ? 0 : 1;
    }
    if (argc != 2) {
        std::fputs("usage: floor INSTALLATION | floor --list ARCHIVE | floor --mods NAMES\n",
                   stderr);
        return 2;
    }
    return Check(argv[1]);
}
