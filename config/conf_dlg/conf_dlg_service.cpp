// The File and Help commands that do not edit items: export to a text file, backup, the
// statistics report, help, the product's web pages and ending the program.
#include "config/conf_dlg/conf_dlg.h"

#include "config/shell_run.h"
#include "framework/commondlg.h"
#include "framework/msgbox.h"
#include "kits/textfile.h"
#include "res/config_window_ids.h"
#include "settings/globals.h"
#include "settings/lang_text.h"
#include "settings/settings_table.h"
#include "shell/config_hooks.h"
#include "shell/seldlg.h"
#include "store/backup.h"
#include "store/text_export.h"

#include <cstdio>

namespace {

// The product's pages; a deployment with its own site changes them here.
struct WebPage {
    UINT id;
    const wchar_t* address;
};

const WebPage kWebPages[] = {
    {ID_VIEW_TUTORIAL, L"https://verbantine.example/tutorial/"},
    {ID_HOME_PAGE, L"https://verbantine.example/"},
    {ID_FORUM, L"https://verbantine.example/forum/"},
    {ID_FEEDBACK, L"https://verbantine.example/feedback/"},
    {ID_NEWSLETTER, L"https://verbantine.example/newsletter/"},
    {ID_SOCIAL_PAGE, L"https://verbantine.example/social/"},
};

void Open(HWND owner, const wchar_t* verb, const CString& file, const CString& parameters,
          int show) {
    ShellRunRequest request;
    request.owner = owner;
    request.verb = verb;
    request.file = file;
    request.parameters = parameters;
    request.show = show;
    ShellRun(request);
}

} // namespace

const wchar_t* WebPageAddress(UINT id) {
    for (const WebPage& page : kWebPages) {
        if (page.id == id)
            return page.address;
    }
    return nullptr;
}

bool WriteStatisticsReport(const CString& path, int folders, int strings) {
    FILE* file = _wfopen(path, L"wt");
    if (!file)
        return false;
    bool written = fprintf(file, "***********  Verbantine report  ***********\n\n") > 0;
    written = fprintf(file, "Number of Runs = %i\n", ReadSettingNumber(SettingId::StatRun)) > 0 &&
              written;
    written = fprintf(file, "Number of Insertions = %i\n",
                      ReadSettingNumber(SettingId::StatInsert) + g_nInsertCount) > 0 &&
              written;
    written = fprintf(file, "Number of Insertions from Clipboard History = %i\n",
                      ReadSettingNumber(SettingId::StatClipInsert) + g_nClipInsertCount) > 0 &&
              written;
    written = fprintf(file, "\nNumber of Folders = %i\nNumber of Strings = %i\n ", folders,
                      strings) > 0 &&
              written;
    return fclose(file) == 0 && written;
}

CString StatisticsReportPath() {
    return g_strAppDataFolder + L"stat.txt";
}

void CVerbantineDlg::OnExportToTxt() {
    CFileDialog dialog(FALSE, L"txt", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       L"txt files|*.txt|All Files|*.*|", this);
    if (dialog.DoModal() != IDOK)
        return;
    const CString path = dialog.GetPathName();
    CTextFileWrite writer(path);
    if (!writer.IsOpen()) {
        MessageBox(L"Verbantine: Can't create the file " + path + L".", nullptr, MB_ICONERROR);
        return;
    }
    DumpTree(m_db, writer, 0);
    if (!writer.Close())
        MessageBox(L"Verbantine: Can't write the file " + path + L".", nullptr, MB_ICONERROR);
}

void CVerbantineDlg::OnBackupNow() {
    WriteBackupArchive(m_hWnd, true);
}

void CVerbantineDlg::OnOpenBackupFolder() {
    CString folder = ReadSettingText(SettingId::BackupPath);
    if (folder.IsEmpty())
        folder = SettingDefaultText(SettingId::BackupPath);
    if (::GetFileAttributesW(folder) == INVALID_FILE_ATTRIBUTES)
        ::CreateDirectoryW(folder, nullptr);
    Open(m_hWnd, nullptr, folder, CString(), SW_SHOWNORMAL);
}

void CVerbantineDlg::OnStatistics() {
    int strings = 0;
    int folders = 0;
    m_tree.CountItems(strings, folders);
    const CString path = StatisticsReportPath();
    if (!WriteStatisticsReport(path, folders, strings)) {
        MessageBox(L"Verbantine: Can't write the file " + path + L".", nullptr, MB_ICONERROR);
        return;
    }
    Open(m_hWnd, L"open", path, CString(), SW_SHOW);
}

void CVerbantineDlg::OnHelp() {
    OpenHelp();
}

void CVerbantineDlg::OnRunWizard() {
    if (g_pSelDlg)
        g_pSelDlg->StartWizard();
}

void CVerbantineDlg::OnAppAbout() {
    if (const auto& about = GetConfigHooks().about)
        about(nullptr);
}

void CVerbantineDlg::OnWebPage(UINT id) {
    if (const wchar_t* address = WebPageAddress(id))
        Open(m_hWnd, nullptr, address, CString(), SW_SHOWNORMAL);
}

void CVerbantineDlg::OnTerminate() {
    if (!SaveIfModified(false))
        return;
    if (g_pSelDlg && g_pSelDlg->m_hWnd)
        g_pSelDlg->SendMessage(WM_COMMAND, ID_CONF_EXIT, 0);
}
