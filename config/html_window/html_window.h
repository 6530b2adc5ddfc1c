// CMyHtmlWnd: a child window that shows an HTML text in the web browser control, hosted by our
// own ActiveX site, and turns the page's links into actions. Where the control yields no
// document (it cannot be made, or never loads its blank page, as under Wine without Gecko), the
// same page is shown by CHtmlFallbackView, whose links take the same way.
//
// html_window.cpp          creation, size, messages, links and commands
// html_window_browser.cpp  the browser control: creation, events, loading the page
// page_load_retry.h/.cpp   the page that waits for the browser's document
// browser_site.h/.cpp      the ActiveX site and the event sink
// html_blocks.h/.cpp       the page as blocks, for the view without a browser
// html_fallback_view.h/.cpp, link_label.h/.cpp  that view and its link labels
// link_action.h/.cpp       what a link does
#pragma once

#include "config/html_window/browser_site.h"
#include "config/html_window/html_fallback_view.h"
#include "config/html_window/page_load_retry.h"
#include "framework/wnd.h"

#include <exdisp.h>

#include <functional>
#include <memory>

class CMyHtmlWnd : public CWnd, private BrowserSiteOwner {
public:
    struct AppCommand {
        const wchar_t* name; // null ends the table
        UINT commandId;
    };

    CMyHtmlWnd();
    ~CMyHtmlWnd() override;

    // Creates the window (id 0xE900) and, when it can, the browser control on the blank page.
    // False only when the window itself could not be made; without a browser the window shows
    // its page through the fallback view.
    bool Create(const RECT& rect, CWnd* parent);
    // One attempt to make the text the browser's document: S_OK, or E_FAIL (no browser or no
    // document yet).
    HRESULT LoadHtml(const CString& text);
    // Shows the text: at once when the document is there, else when the browser reports its
    // document complete or a retry finds it; when the browser gives none, in the fallback view.
    void ShowHtml(const CString& text);

    bool HasBrowser() const { return m_pBrowser != nullptr; }
    // Whether the last page given to ShowHtml is the browser's document.
    bool IsPageLoaded() const { return m_bPageLoaded; }
    // The view without a browser, once the window has fallen back to it; else null.
    CHtmlFallbackView* FallbackView() const { return m_fallback.get(); }

    // What a page's link does after the first navigation: "app:" commands, "res:" links stay in
    // the control, http, https and mailto go to the shell (the hyperlink kit's ShellOpenLink,
    // replaceable by SetShellOpenHandler), everything else is refused. True when the
    // navigation goes ahead.
    bool FollowLink(const CString& url);
    // The action of an "app:" link: posts WM_COMMAND with the command id of every table entry
    // whose name equals name, ignoring case, to the parent.
    virtual void OnAppCommand(const CString& name);

    // Replaceable: how the browser control is made (CoCreateInstance of CLSID_WebBrowser by
    // default); tests give one that fails.
    static void SetBrowserFactory(std::function<HRESULT(IOleObject** object)> factory);

    static constexpr UINT kWindowId = 0xE900; // AFX_IDW_PANE_FIRST
    // How often and how far apart the load is tried again while the document is not there.
    static constexpr int kLoadTries = 20;
    static constexpr UINT kLoadRetryMs = 100;

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void OnSize(UINT nType, int cx, int cy) override;
    void OnTimer(UINT_PTR nIDEvent) override;
    void OnDestroy() override;
    void OnSetFocus(CWnd* pOldWnd) override;

    DECLARE_MESSAGE_MAP()

private:
    // BrowserSiteOwner
    HWND SiteWindow() const override { return m_wndBrowser.m_hWnd; }
    BOOL OnAmbientProperty(DISPID dispid, VARIANT* pvar) override;
    void OnBeforeNavigate2(const CString& url, bool& cancel) override;
    void OnDocumentComplete() override;

    bool CreateBrowser();
    void ReleaseBrowser();
    void TryPendingLoad();
    void ShowFallback(const CString& text);

    CWnd m_wndBrowser;
    IWebBrowser2* m_pBrowser = nullptr;
    const AppCommand* m_pCommands;
    bool m_bFirstNavigation = true;
    AppCommand m_commands[3];

    IOleObject* m_pOleObject = nullptr;
    BrowserSite* m_pSite = nullptr;
    DWORD m_adviseCookie = 0;
    PageLoadRetry m_pending;
    bool m_bPageLoaded = false;
    std::unique_ptr<CHtmlFallbackView> m_fallback;
};
