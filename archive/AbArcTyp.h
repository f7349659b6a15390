// The abstract archive: its read stream, state, lock, item list and notifications, and the load
// that fills the list. Format readers derive from TAbArchive. Nothing here writes a file.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <memory_resource>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "archive/AbSpanSt.h"
#include "platform/Platform.h"

enum TAbArchiveState : uint8_t {
    stInvalid = 0,  // unusable after an aborted load
    stIdle = 1,
    stBusy = 2,
};

enum TAbStoreOption : uint8_t {
    soStripDrive,
    soStripPath,
    soRemoveDots,
    soRecurse,
    soFreshen,
    soReplace,
};

enum TAbExtractOption : uint8_t {
    eoCreateDirs,
    eoRestorePath,
};

// A set of up to eight enumeration members, stored as one byte.
template <typename E>
class TByteSet {
  public:
    constexpr TByteSet() = default;
    constexpr TByteSet(std::initializer_list<E> members) {
        for (E member : members) FBits |= Bit(member);
    }
    constexpr bool Contains(E member) const { return (FBits & Bit(member)) != 0; }
    constexpr TByteSet operator+(E member) const {
        TByteSet result = *this;
        result.FBits |= Bit(member);
        return result;
    }
    constexpr uint8_t Bits() const { return FBits; }
    constexpr bool operator==(const TByteSet&) const = default;

  private:
    static constexpr uint8_t Bit(E member) { return static_cast<uint8_t>(1u << member); }
    uint8_t FBits = 0;
};

using TAbStoreOptions = TByteSet<TAbStoreOption>;
using TAbExtractOptions = TByteSet<TAbExtractOption>;

class TAbArchive;

using TAbArchiveEvent = std::function<void(TAbArchive& sender)>;
// abort is false on entry; setting it stops the load.
using TAbArchiveProgressEvent =
    std::function<void(TAbArchive& sender, uint8_t progress, bool& abort)>;
// confirm is true on entry; clearing it skips the save.
using TAbArchiveConfirmEvent = std::function<void(TAbArchive& sender, bool& confirm)>;
using TAbRequestImageEvent =
    std::function<void(TAbArchive& sender, int imageNumber, std::string& imageName, bool& abort)>;
using TAbRequestDiskEvent = std::function<void(TAbArchive& sender, bool& abort)>;
using TAbRequestNthDiskEvent =
    std::function<void(TAbArchive& sender, uint8_t diskNumber, bool& abort)>;

// A re-entrant lock: a critical section with a count of how often it is held.
class TAbPadLock {
  public:
    void Enter();
    void Leave();  // does nothing when not held
    int Count() const { return FCount; }

  private:
    std::recursive_mutex FSection;
    int FCount = 0;
};

// One entry of an archive. Entries live in their list's arena and hold nothing that needs
// releasing: they are never destroyed one by one, the arena goes as a whole.
class TAbArchiveItem {
  public:
    // The entry's name as the load delivered it, separators as stored.
    virtual std::string_view FileName() const = 0;
    // The name with every "/" replaced by "\".
    std::string DiskFileName() const;
    bool IsDirectory() const { return FIsDirectory; }

  protected:
    ~TAbArchiveItem() = default;

    bool FIsDirectory = false;
};

// The archive's entries in the order they were appended; owns them. Entries and everything they
// hold live in the list's arena, so a directory of many entries costs no allocation per entry.
class TAbArchiveList {
  public:
    TAbArchiveList() = default;
    TAbArchiveList(const TAbArchiveList&) = delete;
    TAbArchiveList& operator=(const TAbArchiveList&) = delete;

    // A new T in the list's arena, released with the list; it is listed once added.
    template <typename T>
    T& Make() {
        static_assert(std::is_trivially_destructible_v<T>, "the arena never runs destructors");
        return *new (FArena.allocate(sizeof(T), alignof(T))) T();
    }
    // Memory that lives as long as the entries, for what they hold.
    std::pmr::memory_resource& Arena() { return FArena; }
    void Add(TAbArchiveItem& item) { FItems.push_back(&item); }
    int Count() const { return static_cast<int>(FItems.size()); }
    // Throws EListError ("List index out of bounds (<index>)") outside 0 to Count() - 1.
    TAbArchiveItem& Item(int index) const {
        if (index < 0 || index >= Count()) RaiseIndexError(index);
        return *FItems[static_cast<size_t>(index)];
    }
    // Room for count entries, to spare the growing of the list.
    void Reserve(size_t count) { FItems.reserve(count); }
    // Forgets every entry and releases the arena with them.
    void Clear();

  private:
    [[noreturn]] static void RaiseIndexError(int index);

    std::pmr::monotonic_buffer_resource FArena;
    std::vector<TAbArchiveItem*> FItems;
};

class TAbArchive {
  public:
    // Reads from stream, which it owns; archiveName is the path the archive was opened by.
    TAbArchive(std::unique_ptr<TAbSpanStream> stream, std::string archiveName, TPlatform& platform);
    TAbArchive(const TAbArchive&) = delete;
    TAbArchive& operator=(const TAbArchive&) = delete;
    virtual ~TAbArchive() = default;

    // Fills the item list from the stream, or raises an archive or stream error. In every case
    // the loaded notification fires before it returns or raises, and the items appended before
    // a failure stay in the list. Afterwards the state is stIdle, or stInvalid after an abort.
    void LoadDirectory();

    // The save rule, applied before the archive is let go: an archive that holds entries and no
    // changes is left alone; otherwise the save is confirmed and announced. Listing never
    // changes an archive, and an archive without entries writes nothing, so nothing is written.
    void ApplySaveRule();

    int Count() const { return FItemList.Count(); }
    TAbArchiveItem& ItemAt(int index) const { return FItemList.Item(index); }
    TAbArchiveState Status() const { return FStatus; }
    bool IsDirty() const { return FIsDirty; }
    bool IsSpanned() const { return FSpanned; }
    const std::string& ArchiveName() const { return FArchiveName; }
    int LockCount() const { return FLock.Count(); }

    TAbArchiveProgressEvent OnArchiveProgress;
    TAbArchiveEvent OnLoad;
    TAbArchiveConfirmEvent OnConfirmSave;
    TAbArchiveEvent OnSave;
    TAbRequestImageEvent OnRequestImage;

    // Settings for adding and extracting entries, handed over by the browser; listing ignores
    // them.
    TAbStoreOptions StoreOptions;
    TAbExtractOptions ExtractOptions;

  protected:
    virtual void ReadEntries() = 0;
    void DoArchiveProgress(uint8_t progress, bool& abort);

    TAbSpanStream& Stream() { return *FStream; }
    void ReplaceStream(std::unique_ptr<TAbSpanStream> stream);
    TAbArchiveList& ItemList() { return FItemList; }
    TPlatform& Platform() { return FPlatform; }

    TAbArchiveState FStatus = stIdle;
    bool FIsDirty = false;
    bool FSpanned = false;

  private:
    // Holds the lock with the state stBusy; leaving turns stBusy back into stIdle.
    class TBusyScope {
      public:
        explicit TBusyScope(TAbArchive& archive);
        ~TBusyScope();

      private:
        TAbArchive& FArchive;
    };

    std::unique_ptr<TAbSpanStream> FStream;
    std::string FArchiveName;
    TAbArchiveList FItemList;
    TAbPadLock FLock;
    TPlatform& FPlatform;
};
