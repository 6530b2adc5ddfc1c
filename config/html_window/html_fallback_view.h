// The HTML window's view without a browser: the page's texts as static text, its links as link
// labels and its pictures from the program's bitmap resources, laid out as the page lays them
// out (a table's first column beside the others, the rest below, centred where the page
// centres). Links go to the handler the HTML window gives.
#pragma once

#include "config/html_window/html_blocks.h"
#include "config/html_window/link_label.h"
#include "framework/raii.h"

#include <functional>
#include <memory>
#include <vector>

class CHtmlFallbackView : public CWnd {
public:
    using LinkHandler = std::function<void(const CString& target)>;

    BOOL Create(const RECT& rect, CWnd* parent, UINT id, const CString& html, LinkHandler onLink);

    const HtmlPage& Page() const { return m_page; }
    // The link labels in the order of the page.
    std::vector<CLinkLabel*> Links() const;
    // Focuses the first "app:" link (the page's own action), else the first link.
    void FocusFirstLink();

    // The bitmap resource that stands for a picture of our pages (by its file name), or 0.
    static UINT PictureResourceFor(const CString& src);

protected:
    void OnSize(UINT nType, int cx, int cy) override;
    BOOL OnEraseBkgnd(HDC hdc) override;
    HBRUSH OnCtlColor(HDC hdc, CWnd* pWnd, UINT nCtlColor) override;

    DECLARE_MESSAGE_MAP()

private:
    struct Item {
        size_t block = 0;
        HWND hWnd = nullptr;
        std::unique_ptr<CLinkLabel> link;
        CBitmap bitmap;
        SIZE pictureSize = {0, 0};
    };

    void CreateItems();
    HFONT FontFor(const HtmlBlock& block) const;
    void Layout();

    HtmlPage m_page;
    LinkHandler m_onLink;
    CFont m_fonts[4]; // normal, bold, small, small bold
    CBrush m_background;
    std::vector<Item> m_items;
};
