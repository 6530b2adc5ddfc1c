// Sends typed text and a key sequence into a real notepad and reads its text back.
#include "engine/key_sequence_player.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr DWORD kDeadlineMs = 15000;
constexpr DWORD kPollMs = 50;

struct FindWindowOfProcess {
    DWORD pid;
    HWND found;
};

struct ListWindowsOfProcess {
    DWORD pid;
    std::wstring list;
};

BOOL CALLBACK ListTopWindows(HWND hwnd, LPARAM lParam) {
    auto* search = reinterpret_cast<ListWindowsOfProcess*>(lParam);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    if (pid == search->pid) {
        wchar_t name[64] = {};
        GetClassNameW(hwnd, name, 64);
        search->list += std::wstring(name) + (IsWindowVisible(hwnd) ? L" visible" : L" hidden") +
                        (GetWindow(hwnd, GW_OWNER) ? L" owned; " : L"; ");
    }
    return TRUE;
}

BOOL CALLBACK FindVisibleTopWindow(HWND hwnd, LPARAM lParam) {
    auto* search = reinterpret_cast<FindWindowOfProcess*>(lParam);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    if (pid == search->pid && IsWindowVisible(hwnd) && !GetWindow(hwnd, GW_OWNER)) {
        search->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

// A notepad started for the test and ended with it.
class Notepad {
public:
    ~Notepad() {
        if (m_process.hProcess) {
            TerminateProcess(m_process.hProcess, 0);
            WaitForSingleObject(m_process.hProcess, kDeadlineMs);
            CloseHandle(m_process.hProcess);
            CloseHandle(m_process.hThread);
        }
    }

    bool Start() {
        STARTUPINFOW startup = {};
        startup.cb = sizeof(startup);
        wchar_t command[] = L"notepad.exe";
        if (!CreateProcessW(nullptr, command, nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                            &startup, &m_process))
            return false;
        WaitForInputIdle(m_process.hProcess, kDeadlineMs);
        DWORD start = GetTickCount();
        while (GetTickCount() - start < kDeadlineMs) {
            FindWindowOfProcess search = {m_process.dwProcessId, nullptr};
            EnumWindows(FindVisibleTopWindow, reinterpret_cast<LPARAM>(&search));
            if (search.found) {
                m_main = search.found;
                m_edit = FindWindowExW(m_main, nullptr, L"Edit", nullptr);
                if (m_edit)
                    return true;
            }
            Sleep(kPollMs);
        }
        ListWindowsOfProcess list = {m_process.dwProcessId, L""};
        EnumWindows(ListTopWindows, reinterpret_cast<LPARAM>(&list));
        DWORD exitCode = 0;
        GetExitCodeProcess(m_process.hProcess, &exitCode);
        m_problem = L"windows: " + list.list + L" exit code " + std::to_wstring(exitCode);
        return false;
    }

    const std::wstring& Problem() const { return m_problem; }

    // Brings notepad to the front until its edit has the keyboard focus.
    bool Focus() {
        DWORD start = GetTickCount();
        while (GetTickCount() - start < kDeadlineMs) {
            SetForegroundWindow(m_main);
            GUITHREADINFO info = {};
            info.cbSize = sizeof(info);
            if (GetForegroundWindow() == m_main && GetGUIThreadInfo(m_process.dwThreadId, &info) &&
                info.hwndFocus == m_edit)
                return true;
            Sleep(kPollMs);
        }
        return false;
    }

    CString Text() const {
        wchar_t buffer[1024] = {};
        DWORD_PTR result = 0;
        SendMessageTimeoutW(m_edit, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(buffer),
                            SMTO_ABORTIFHUNG, 2000, &result);
        return buffer;
    }

    // Polls the text until it equals expected or the deadline passes; returns the last text.
    CString WaitForText(const CString& expected) const {
        DWORD start = GetTickCount();
        CString text = Text();
        while (text != expected && GetTickCount() - start < kDeadlineMs) {
            Sleep(kPollMs);
            text = Text();
        }
        return text;
    }

private:
    PROCESS_INFORMATION m_process = {};
    HWND m_main = nullptr;
    HWND m_edit = nullptr;
    std::wstring m_problem;
};

TEST(NotepadTypingTest, TypedTextAndKeySequenceReachNotepad) {
    Notepad notepad;
    ASSERT_TRUE(notepad.Start()) << notepad.Problem();
    ASSERT_TRUE(notepad.Focus());

    TypeText(L"Vb \x00C4\x20AC\r");
    EXPECT_EQ(notepad.WaitForText(L"Vb \x00C4\x20AC\r\n"), L"Vb \x00C4\x20AC\r\n");

    // Backspace joins the lines again; X without Shift types a small x; Shift applies to Y
    // only; Home and Delete remove the first letter.
    KeySequencePlayer player;
    player.Play(L"BACKSPACE_#8364_X_SHIFT_Y_^Z_#128512_HOME_DELETE");
    const CString expected = L"b \x00C4\x20AC\x20ACxYZ\xD83D\xDE00";
    EXPECT_EQ(notepad.WaitForText(expected), expected);
}

} // namespace
