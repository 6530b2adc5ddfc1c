// The floors of the configuration window's figures, made by plain Win32 calls: a bare window
// from the window's own dialog template with its controls, menu texts and icons, toolbar and
// image lists, whose tree is filled from the benchmark database by a plain scan and plain
// inserts; and the reloads of that tree (emptied, then filled with all strings or with the
// matches of a search), each drawn as the window's figures are.
#pragma once

#include "framework/cstring.h"

#include <windows.h>

#include <commctrl.h>

#include <initializer_list>
#include <utility>

class BareConfWindow {
public:
    BareConfWindow() = default;
    ~BareConfWindow();
    BareConfWindow(const BareConfWindow&) = delete;
    BareConfWindow& operator=(const BareConfWindow&) = delete;

    // Opens the window with the whole tree of the database at path (count strings) and draws
    // it; the time it took. settle runs what the window posted to itself. Every fill reads
    // through a connection opened for it, as the window's views do.
    double Open(const CString& path, int count, void (*settle)());
    // Toolbar buttons by position (the window's first four: add, down, up, delete) and the
    // state a figure leaves them in.
    using Buttons = std::initializer_list<std::pair<int, bool>>;
    // Empties the tree (the view switched to an empty dictionary), shows title and sets the
    // buttons as the window does; the time.
    double Empty(void (*settle)(), const wchar_t* title, Buttons buttons);
    // Empties the tree and fills it again: every string, or (search not empty) the strings whose
    // text contains search, with their folders; the time. With boxText, the search box first
    // shows that text (typed or emptied), as the search and its clearing change it; with title,
    // the window shows that title, as a view switch changes it; the buttons change as the
    // window's do.
    double Reload(const CString& path, int count, const wchar_t* search, void (*settle)(),
                  const wchar_t* boxText, const wchar_t* title, Buttons buttons);
    void Close();

    HWND Window() const { return m_window; }

private:
    // What the window's WM_INITDIALOG does: everything but showing it.
    static INT_PTR CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void Init(HWND window);
    void Fill(const CString& path, int count, const wchar_t* search);
    void SetButtons(Buttons buttons);

    CString m_path;
    int m_count = 0;

    HWND m_window = nullptr;
    HWND m_tree = nullptr;
    HWND m_toolbar = nullptr;
    HIMAGELIST m_treeImages = nullptr;
    HIMAGELIST m_toolbarImages = nullptr;
    HIMAGELIST m_stripImages = nullptr;
    HMENU m_contextMenu = nullptr;
    HMENU m_macroMenus[3] = {};
};
