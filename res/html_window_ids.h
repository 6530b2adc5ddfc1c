// Resource identifiers of the HTML window and the about box.
#pragma once

// The about box (a caption-less dialog filled by the HTML window) and its page.
#define IDD_ABOUT 171
#define IDR_ABOUT_PAGE 199

// The pictures of the about page and of the wizard pages, for the view without a browser.
#define IDB_HTML_LOGO 300
#define IDB_HTML_SELDLG 301
