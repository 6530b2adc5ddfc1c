/*
 * Converts by a round trip through a control borrowed from the selection host, giving an empty
 * string when its window does not exist.
 */
#include "store/rtf_plain_text.h"

#include "kits/rulerrichedit.h"
#include "store/selection_host.h"

CString RtfToPlainText(const CString& rtf) {
    SelectionHost* host = GetSelectionHost();
    CRulerRichEditCtrl* edit = host ? host->PlainTextEdit() : nullptr;
    if (!edit || !edit->GetSafeHwnd())
        return CString();
    edit->SetRtfText(rtf);
    return edit->GetPlainText();
}
