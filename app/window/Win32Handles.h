// The Win32 objects the window's files hold, each let go by the call the system pairs with the
// one that made it, whatever way the holder leaves.
#pragma once

#include <windows.h>

#include <objbase.h>
#include <ole2.h>
#include <shellapi.h>

#include <memory>
#include <type_traits>

// A deleter that hands the held object to Release.
template <auto Release>
struct TReleasedBy {
    template <typename TObject>
    void operator()(TObject object) const {
        Release(object);
    }
};

// A handle of type THandle, owned alone.
template <typename THandle, auto Release>
using TOwnedHandle = std::unique_ptr<std::remove_pointer_t<THandle>, TReleasedBy<Release>>;

using TFont = TOwnedHandle<HFONT, &::DeleteObject>;
using TMenu = TOwnedHandle<HMENU, &::DestroyMenu>;
using TDrop = TOwnedHandle<HDROP, &::DragFinish>;
// A process's, a file's: what CloseHandle closes.
using TKernelHandle = TOwnedHandle<HANDLE, &::CloseHandle>;
// Memory the shell hands over to free with the task allocator, or with LocalFree.
template <typename TObject>
using TTaskMemory = std::unique_ptr<TObject, TReleasedBy<&::CoTaskMemFree>>;
template <typename TObject>
using TLocalMemory = std::unique_ptr<TObject, TReleasedBy<&::LocalFree>>;

// A COM object's one reference.
struct TComRelease {
    void operator()(IUnknown* object) const { object->Release(); }
};
template <typename TInterface>
using TComPointer = std::unique_ptr<TInterface, TComRelease>;

// OLE on this thread for as long as it lives, if the system gave it.
class TOleScope {
  public:
    TOleScope() : FInitialized(SUCCEEDED(::OleInitialize(nullptr))) {}
    TOleScope(const TOleScope&) = delete;
    TOleScope& operator=(const TOleScope&) = delete;
    ~TOleScope() {
        if (FInitialized) ::OleUninitialize();
    }

  private:
    bool FInitialized;
};

// A window's device context (the screen's for no window), given back to it.
class TWindowDc {
  public:
    explicit TWindowDc(HWND window) : FWindow(window), FDc(::GetDC(window)) {}
    TWindowDc(const TWindowDc&) = delete;
    TWindowDc& operator=(const TWindowDc&) = delete;
    ~TWindowDc() { ::ReleaseDC(FWindow, FDc); }
    HDC Dc() const { return FDc; }

  private:
    HWND FWindow;
    HDC FDc;
};

// An object selected into a device context, the one it replaced selected back.
class TSelectedObject {
  public:
    TSelectedObject(HDC dc, HGDIOBJ object) : FDc(dc), FPrevious(::SelectObject(dc, object)) {}
    TSelectedObject(const TSelectedObject&) = delete;
    TSelectedObject& operator=(const TSelectedObject&) = delete;
    ~TSelectedObject() { ::SelectObject(FDc, FPrevious); }

  private:
    HDC FDc;
    HGDIOBJ FPrevious;
};

// A window's device context with a font selected, to measure text as the window draws it.
class TFontDc {
  public:
    TFontDc(HWND window, HFONT font) : FWindowDc(window), FSelected(FWindowDc.Dc(), font) {}
    HDC Dc() const { return FWindowDc.Dc(); }

  private:
    // Declared in this order, the font is selected out before the context goes back.
    TWindowDc FWindowDc;
    TSelectedObject FSelected;
};
