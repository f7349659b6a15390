// The abstract archive: its read stream, state, lock, item list and notifications, and the load
// that fills the list. Format readers derive from TAbArchive. Nothing here writes a file.
#pragma once

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <memory_resource>
#include <mutex>
#include <new>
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

// One entry of an archive. Entries live in their list's blocks and hold nothing that needs
// releasing: they are never destroyed one by one, the arena goes as a whole. The name is a view
// of bytes the list's arena keeps.
class TAbArchiveItem {
  public:
    // The entry's name as the load delivered it, separators as stored.
    std::string_view FileName() const { return std::string_view(FFileName, FFileNameLength); }
    // The name with every "/" replaced by "\".
    std::string DiskFileName() const;
    bool IsDirectory() const { return FIsDirectory; }

  protected:
    ~TAbArchiveItem() = default;
    void SetFileName(std::string_view name) {
        FFileName = name.data();
        FFileNameLength = static_cast<uint32_t>(name.size());
    }

    // A pointer and a 32-bit length rather than a view: a large directory holds hundreds of
    // thousands of entries, and each byte of an entry is paid for that many times.
    const char* FFileName = nullptr;
    uint32_t FFileNameLength = 0;
    bool FIsDirectory = false;
};

// The archive's entries in the order they were appended; owns them. All entries of a list are of
// one type and lie side by side in blocks of the list's arena, each block twice the size of the
// one before, so a directory of many entries costs neither an allocation nor a pointer per entry.
class TAbArchiveList {
  public:
    // Blocks of entries and what they hold come from upstream.
    explicit TAbArchiveList(std::pmr::memory_resource& upstream)
        : FArena(FirstArenaBlock, &upstream) {}
    TAbArchiveList(const TAbArchiveList&) = delete;
    TAbArchiveList& operator=(const TAbArchiveList&) = delete;

    // A new T in the place of the next entry, released with the list; it is listed once added.
    // Until then the next Make takes the same place. Every entry of a list is a T.
    template <typename T>
    T& Make() {
        static_assert(std::is_trivially_destructible_v<T>, "the arena never runs destructors");
        static_assert(std::is_base_of_v<TAbArchiveItem, T>);
        if (FNext == FBlockEnd) {
            const size_t count = FirstBlockItems << FBlocks.size();
            FNext = static_cast<std::byte*>(FArena.allocate(count * sizeof(T), alignof(T)));
            FBlockEnd = FNext + count * sizeof(T);
            FBlocks.push_back(FNext);
        }
        T* item = new (FNext) T();
        FItemSize = sizeof(T);
        FBaseOffset = reinterpret_cast<std::byte*>(static_cast<TAbArchiveItem*>(item)) - FNext;
        return *item;
    }
    // Memory that lives as long as the entries, for what they hold.
    std::pmr::memory_resource& Arena() { return FArena; }
    // count bytes of that memory.
    uint8_t* Allocate(size_t count);
    // Lists the entry the last Make placed.
    void Add(TAbArchiveItem& item) {
        // Only the entry in the next place can be listed: the places are the list's order.
        assert(reinterpret_cast<std::byte*>(&item) == FNext + FBaseOffset);
        (void)item;
        FNext += FItemSize;
        ++FCount;
    }
    int Count() const { return static_cast<int>(FCount); }
    // Throws EListError ("List index out of bounds (<index>)") outside 0 to Count() - 1.
    TAbArchiveItem& Item(int index) const {
        if (index < 0 || index >= Count()) RaiseIndexError(index);
        return At(static_cast<size_t>(index));
    }
    // Hands visit each entry in order until it answers false; false then. Block by block, with
    // no index to place.
    template <typename TVisit>
    bool ForEach(TVisit&& visit) const {
        size_t left = FCount;
        for (size_t block = 0; left > 0; ++block) {
            const size_t count = std::min(left, FirstBlockItems << block);
            const std::byte* at = FBlocks[block] + FBaseOffset;
            for (size_t i = 0; i < count; ++i, at += FItemSize) {
                if (!visit(*std::launder(reinterpret_cast<const TAbArchiveItem*>(at))))
                    return false;
            }
            left -= count;
        }
        return true;
    }
    // Forgets every entry and releases the arena with them.
    void Clear();

  private:
    static constexpr size_t FirstBlockItems = 64;
    // A mod's whole directory and its entries, in one block from upstream.
    static constexpr size_t FirstArenaBlock = 64 * 1024;
    struct TSlot {
        size_t Block;
        size_t Index;  // within the block
    };
    // Block k holds FirstBlockItems << k entries and starts at entry FirstBlockItems * (2^k - 1).
    static TSlot SlotOf(size_t entry) {
        const size_t block = std::bit_width(entry / FirstBlockItems + 1) - 1;
        return {block, entry - FirstBlockItems * ((size_t{1} << block) - 1)};
    }
    TAbArchiveItem& At(size_t entry) const {
        const TSlot slot = SlotOf(entry);
        return *std::launder(reinterpret_cast<TAbArchiveItem*>(
            FBlocks[slot.Block] + slot.Index * FItemSize + FBaseOffset));
    }
    [[noreturn]] static void RaiseIndexError(int index);

    std::pmr::monotonic_buffer_resource FArena;
    std::vector<std::byte*> FBlocks;
    std::byte* FNext = nullptr;  // the place of the next entry
    std::byte* FBlockEnd = nullptr;
    size_t FCount = 0;
    size_t FItemSize = 0;
    ptrdiff_t FBaseOffset = 0;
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
    // The entries the load read, listed or not.
    virtual int EntriesRead() const { return Count(); }
    TAbArchiveItem& ItemAt(int index) const { return FItemList.Item(index); }
    // Hands visit each entry in order until it answers false (TAbArchiveList::ForEach).
    template <typename TVisit>
    bool ForEachItem(TVisit&& visit) const {
        return FItemList.ForEach(visit);
    }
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
