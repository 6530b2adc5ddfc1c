// Pictures of every page for a person to look at: with VB_OPTIONS_SHOTS naming a folder, the
// dialog is shown and each page is saved there as page<N>.bmp. Skipped otherwise.
#include "options_fixture.h"

#include <cstdlib>
#include <fstream>
#include <vector>

namespace {
void SaveWindowBitmap(HWND wnd, const std::string& file) {
    RECT rect;
    GetWindowRect(wnd, &rect);
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
    SelectObject(memory, old);
    const DWORD size = static_cast<DWORD>(width * height * 4);
    BITMAPFILEHEADER header = {};
    header.bfType = 0x4D42;
    header.bfOffBits = sizeof(header) + sizeof(info.bmiHeader);
    header.bfSize = header.bfOffBits + size;
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(&header), sizeof(header));
    out.write(reinterpret_cast<const char*>(&info.bmiHeader), sizeof(info.bmiHeader));
    out.write(static_cast<const char*>(bits), size);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
}

void PumpFor(DWORD ms) {
    const DWORD end = GetTickCount() + ms;
    while (static_cast<int>(end - GetTickCount()) > 0) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(10);
    }
}
} // namespace

class OptionsScreenshots : public OptionsFixture {};

TEST_F(OptionsScreenshots, EveryPage) {
    const char* folder = std::getenv("VB_OPTIONS_SHOTS");
    if (!folder || !*folder)
        GTEST_SKIP() << "VB_OPTIONS_SHOTS not set";
    Open();
    m_options->SetWindowPos(HWND_TOP, 40, 40, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    for (int i = 0; i < kOptionsPageCount; ++i) {
        m_options->m_listPages.SetCurSel(i);
        m_options->OnSelChangePageList();
        // Drawing is asynchronous under Wine: a short settle, for pictures only.
        PumpFor(400);
        SaveWindowBitmap(m_options->m_hWnd,
                         std::string(folder) + "/page" + std::to_string(i) + ".bmp");
    }
    PressCancel();
}
