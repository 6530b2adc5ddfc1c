// Plain Win32 access to the clipboard for the tests, independent of the code under test.
#pragma once

#include "framework/base.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace cliptest {

using FormatBytes = std::pair<UINT, std::string>;

// Opens the clipboard with no owner, polling for up to five seconds.
bool Open();

// Empties the clipboard and puts each format's bytes in order. Returns false when the
// clipboard could not be opened or a format was refused.
bool Put(const std::vector<FormatBytes>& formats);

// The formats on the clipboard, in its order.
std::vector<UINT> Formats();

// The bytes of a memory format; false when it is not there or gives no data.
bool Read(UINT format, std::string& bytes);

// Empties the clipboard.
void Empty();

// A bottom-up 24-bit CF_DIB of width x height pixels; pixel (x, y) gets the colour Pixel(x, y).
std::string MakeDib(int width, int height);
COLORREF Pixel(int x, int y);

// A hidden window of a class of its own with this procedure, message-only unless another parent
// is given; userData goes into its GWLP_USERDATA.
HWND CreateTestWindow(const wchar_t* className, WNDPROC proc, const void* userData,
                      HWND parent = HWND_MESSAGE);

// Runs the clipboard tests on an empty clipboard, without a selection dialog.
class ClipboardTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

} // namespace cliptest
