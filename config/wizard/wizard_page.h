// CWizardPage: what the pages of the first-run wizard share: the white look, their texts from
// the language file in the sheet's fonts, and the picture from the help file in an HTML window.
#pragma once

#include "config/html_window/html_window.h"
#include "framework/propsheet.h"

class CWizard;

class CWizardPage : public CPropertyPage {
public:
    enum class Font { Template, Title, Subtitle };

    // blackText: the page also sets its controls' text colour to black.
    CWizardPage(UINT templateId, bool blackText);

    CWizard* Wizard() const;

    // The HTML window of a page with a picture (empty window on the other pages).
    CMyHtmlWnd m_html;
    // The HTML text the picture was shown from (empty until then).
    const CString& PictureHtml() const { return m_pictureHtml; }

    static constexpr UINT_PTR kPictureTimer = 19;

protected:
    // Puts a language text (read with up to maxChars characters; "||" made line breaks when
    // breakLines) into a control, in one of the sheet's fonts.
    void SetLangText(int id, const wchar_t* section, const wchar_t* key,
                     const wchar_t* englishDefault, Font font = Font::Template, int maxChars = 512,
                     bool breakLines = false);
    // Sets the sheet's buttons (posted, so that a page being made can set them).
    void PostWizardButtons(DWORD flags);
    // Creates the HTML window at rect (client pixels) and shows the logo or the selection
    // dialog's picture from the help file once the page is up.
    void CreatePicture(const RECT& rect, bool logo);

    HBRUSH OnCtlColor(HDC hdc, CWnd* pWnd, UINT nCtlColor) override;
    void OnTimer(UINT_PTR nIDEvent) override;

    DECLARE_MESSAGE_MAP()

private:
    bool m_bBlackText;
    bool m_bLogo = true;
    CString m_pictureHtml;
};
