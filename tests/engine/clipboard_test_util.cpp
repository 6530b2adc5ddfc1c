/*
 * Reaches the real clipboard through plain system calls and builds known pictures and bare windows
 * for the tests. Open retries while another program holds the clipboard; the functions that write,
 * list, read or empty it go through Open and close the clipboard again before they return. MakeDib
 * takes its colours from Pixel, so a test can compute the colour expected at a position. The
 * fixture empties the clipboard before and after a test, so no data passes from one to the next.
 */
#include "clipboard_test_util.h"

#include "shell/seldlg.h"

#include <cstring>

namespace cliptest {

bool Open() {
    const DWORD start = GetTickCount();
    while (!OpenClipboard(nullptr)) {
        // Unsigned subtraction keeps the elapsed time right when the tick count wraps during the
        // wait.
        if (GetTickCount() - start > 5000)
            return false;
        Sleep(1);
    }
    return true;
}

bool Put(const std::vector<FormatBytes>& formats) {
    if (!Open())
        return false;
    bool ok = EmptyClipboard() != FALSE;
    for (const auto& [format, bytes] : formats) {
        HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
        if (!h) {
            ok = false;
            continue;
        }
        // A moveable block of zero bytes has no memory to lock or fill.
        if (!bytes.empty()) {
            void* p = GlobalLock(h);
            memcpy(p, bytes.data(), bytes.size());
            GlobalUnlock(h);
        }
        // On success the system owns the block; a refused one is still ours to free.
        if (!SetClipboardData(format, h)) {
            GlobalFree(h);
            ok = false;
        }
    }
    CloseClipboard();
    return ok;
}

std::vector<UINT> Formats() {
    std::vector<UINT> formats;
    if (!Open())
        return formats;
    for (UINT f = EnumClipboardFormats(0); f; f = EnumClipboardFormats(f))
        formats.push_back(f);
    CloseClipboard();
    return formats;
}

bool Read(UINT format, std::string& bytes) {
    bytes.clear();
    if (!Open())
        return false;
    bool ok = false;
    // The handle stays the clipboard's: its bytes are copied while the clipboard is open and it is
    // not freed here.
    if (HANDLE h = GetClipboardData(format)) {
        const SIZE_T size = GlobalSize(h);
        if (const void* p = size ? GlobalLock(h) : nullptr) {
            bytes.assign(static_cast<const char*>(p), size);
            GlobalUnlock(h);
            ok = true;
        } else {
            // A block without bytes counts as read; a block that cannot be locked does not.
            ok = size == 0;
        }
    }
    CloseClipboard();
    return ok;
}

void Empty() {
    if (Open()) {
        EmptyClipboard();
        CloseClipboard();
    }
}

HWND CreateTestWindow(const wchar_t* className, WNDPROC proc, const void* userData, HWND parent) {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = className;
    // Registering a name again leaves the first class in place, so keep one procedure to a class
    // name.
    RegisterClassW(&wc);
    HWND window =
        CreateWindowExW(0, className, L"", 0, 0, 0, 0, 0, parent, nullptr, wc.hInstance, nullptr);
    // Messages sent during creation reach the procedure while the user data is still zero.
    if (window)
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(userData));
    return window;
}

COLORREF Pixel(int x, int y) {
    // Pixel(2, 1) is (90, 80, 140). Channels are bytes, so colours wrap from x = 7 or y = 4 on.
    return RGB(40 * x + 10, 60 * y + 20, 200 - 30 * x);
}

std::string MakeDib(int width, int height) {
    BITMAPINFOHEADER header = {};
    header.biSize = sizeof(header);
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    // Rows are padded to four bytes: width 3 needs 9 and takes 12, width 4 needs exactly 12.
    const int stride = (width * 3 + 3) & ~3;
    header.biSizeImage = static_cast<DWORD>(stride * height);
    std::string dib(reinterpret_cast<const char*>(&header), sizeof(header));
    std::string pixels(header.biSizeImage, '\0');
    for (int y = 0; y < height; ++y) {
        // Bottom-up: the first row in memory is the picture's last.
        char* row = &pixels[static_cast<size_t>((height - 1 - y) * stride)];
        for (int x = 0; x < width; ++x) {
            const COLORREF c = Pixel(x, y);
            row[x * 3] = static_cast<char>(GetBValue(c));
            row[x * 3 + 1] = static_cast<char>(GetGValue(c));
            row[x * 3 + 2] = static_cast<char>(GetRValue(c));
        }
    }
    return dib + pixels;
}

void ClipboardTest::SetUp() {
    g_pSelDlg = nullptr;
    Empty();
}

void ClipboardTest::TearDown() {
    g_pSelDlg = nullptr;
    Empty();
}

} // namespace cliptest
