// The help viewer's command lines: the help file of the program folder, its start page or a
// page of its Html folder.
#include "settings/globals.h"
#include "settings/lang_text.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A null page and an empty one must both give the bare help file path. A page name is appended
// after "::/Html/" just as it is spelled, so "Settings.html" keeps its capital S.
TEST(HelpViewerTest, TheViewerGetsTheHelpFileOfTheProgramFolderAndThePage) {
    struct Case {
        const wchar_t* page;
        const wchar_t* parameters;
    };
    const Case cases[] = {
        {nullptr, L"C:\\Program Files\\Verbantine\\Verbantine.chm"},
        {L"", L"C:\\Program Files\\Verbantine\\Verbantine.chm"},
        {L"control-macros.html",
         L"C:\\Program Files\\Verbantine\\Verbantine.chm::/Html/control-macros.html"},
        {L"Settings.html", L"C:\\Program Files\\Verbantine\\Verbantine.chm::/Html/Settings.html"},
    };
    const CString savedFolder = g_strProgramFolder;
    g_strProgramFolder = L"C:\\Program Files\\Verbantine\\";
    std::vector<CString> started;
    // The runner collects the command lines instead of starting a viewer. It refers to the local
    // vector, so the previous runner has to be back in place before the test returns.
    HelpViewerRunner previous =
        SetHelpViewerRunner([&](const CString& parameters) { started.push_back(parameters); });
    for (const Case& c : cases) {
        started.clear();
        OpenHelp(c.page);
        ASSERT_EQ(started.size(), 1u);
        EXPECT_STREQ(started[0], c.parameters);
    }
    // RunHelpViewer takes a finished command line and passes it on unchanged: the D:\V path stays
    // although the program folder is set to another one.
    started.clear();
    RunHelpViewer(L"D:\\V\\Verbantine.chm::/Html/list-macros.html");
    ASSERT_EQ(started.size(), 1u);
    EXPECT_STREQ(started[0], L"D:\\V\\Verbantine.chm::/Html/list-macros.html");
    SetHelpViewerRunner(std::move(previous));
    g_strProgramFolder = savedFolder;
}

} // namespace
