/*
 * Gives tests a temporary folder that deletes its files when destroyed, and a recorder that stores
 * message boxes and answers IDOK until its destructor puts the previous handler back.
 */
#include "store_fixture.h"

TempDbFolder::TempDbFolder() {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    // Keeps names apart when two folders are made within one tick.
    static unsigned counter = 0;
    m_path.Format(L"%svbstore-%lu-%lu-%u\\", temp, GetCurrentProcessId(), GetTickCount(),
                  ++counter);
    CreateDirectoryW(m_path, nullptr);
}

TempDbFolder::~TempDbFolder() {
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW(m_path + L"*", &found);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                DeleteFileW(m_path + found.cFileName);
        } while (FindNextFileW(find, &found));
        FindClose(find);
    }
    RemoveDirectoryW(m_path);
}

MessageBoxRecorder::MessageBoxRecorder() {
    m_previous = SetMessageBoxHandler([this](HWND, const CString& text, const CString&, UINT type) {
        m_boxes.push_back({text, type});
        return IDOK;
    });
}

MessageBoxRecorder::~MessageBoxRecorder() {
    // The handler captures this, so recorders must end in the reverse order of their creation.
    SetMessageBoxHandler(std::move(m_previous));
}
