// CRulerRichEditCtrl: a rich-text editor made of a small formatting toolbar, a ruler strip and an
// inner Rich Edit 2.0 window that fills the rest.
//
// RTF travels in both directions as the 7-bit text it is: a CString is streamed in with every
// character above 127 written as a \uN? escape, and what the control streams out (ASCII, or ANSI
// bytes of the system code page) becomes a CString again. The window text of the outer control
// is the inner window's text, so the plain text is the same from either window.
#pragma once

#include "framework/controls.h"

#include <string>

class CRulerRichEditCtrl : public CWnd {
public:
    // Command ids of the toolbar buttons.
    enum : UINT { IDB_BOLD = 1, IDB_ITALIC = 2, IDB_UNDERLINE = 3 };

    // Creates the control as a child of parent. WS_VISIBLE, WS_DISABLED and WS_TABSTOP of style
    // apply to the whole control; the inner window gets the same id. Toolbar and ruler start
    // visible.
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // The inner rich-edit window, for the standard rich-edit messages.
    CRichEditCtrl& GetRichEditCtrl() { return m_edit; }
    const CRichEditCtrl& GetRichEditCtrl() const { return m_edit; }
    // The formatting toolbar's window (it may be disabled on its own).
    CWnd& GetToolbar() { return m_toolbar; }

    void SetToolbarVisible(bool visible);
    void SetRulerVisible(bool visible);
    bool IsToolbarVisible() const { return m_bToolbarVisible; }
    bool IsRulerVisible() const { return m_bRulerVisible; }

    void SetReadOnly(bool readOnly);
    bool IsReadOnly() const;

    // Replaces the whole content by an RTF text, raising the text limit where the text needs
    // it. A text that does not start with "{\rtf" is taken as plain text.
    void SetRtfText(const CString& rtf);
    // The whole content as RTF.
    CString GetRtfText() const;
    // Replaces the selection by an RTF text (or plain text, as for SetRtfText).
    void ReplaceSelectionRtf(const CString& rtf);
    // The RTF bytes of the whole content but its final paragraph mark; the selection stays.
    std::string GetRtfWithoutFinalMark() const;

    void SetModifiedFlag(bool modified);
    bool IsModified() const;

    // Sets the font size of the selection, in points.
    void SetSelectionFontSize(int points);

    // The plain text: the inner window's window text (a line break is CR LF).
    CString GetPlainText() const;
    // Cuts the selection to the clipboard (RTF and text).
    void Cut();

    // The 7-bit RTF bytes of a text: characters above 127 become \uN? escapes.
    static std::string ToRtfBytes(const CString& rtf);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    class CRuler : public CWnd {
    protected:
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    };

    void LayoutChildren();
    void StreamInText(const CString& rtf, bool selectionOnly);
    // Raises the text limit, when it is lower, to `length` characters: Windows cuts a
    // streamed text at the limit.
    void MakeRoomFor(size_t length);
    std::string StreamOutRtf(bool selectionOnly) const;
    void ToggleSelectionEffect(DWORD mask, DWORD effect);

    CRichEditCtrl m_edit;
    CWnd m_toolbar;
    CRuler m_ruler;
    bool m_bToolbarVisible = true;
    bool m_bRulerVisible = true;
};
