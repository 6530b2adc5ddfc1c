/*
 * Lets the user type a time format, previews it under one locale and turns the accepted format
 * into macro text. The preview and the examples in the help both go through Formatted, so they
 * show what FormatExTime makes of a format at that moment. OnOK copies the parameter to
 * m_strResult, the one value BuildExTimeMacro reads, so text typed before a Cancel never gets out.
 * m_bExchanging stops the dialog's own writes to the edit from being handled as typing.
 */
#include "config/macro_builders/extime_param.h"

#include "config/macro_builders/macro_text_escape.h"
#include "engine/macro_evaluators.h"
#include "framework/ddx.h"
#include "res/resource.h"

namespace {

// FormatExTime replaces the text it is given, so the format is copied first and stays usable for
// the next preview.
CString Formatted(const wchar_t* format, const CString& locale) {
    CString text = format;
    FormatExTime(text, locale);
    return text;
}

CString Blanks(int count) {
    return CString(std::wstring(static_cast<size_t>(count), L' ').c_str());
}

// A row of the printed code list. The table is display text only: adding a row documents a code
// but does not make FormatExTime understand it.
struct ExTimeCode {
    const wchar_t* code;
    const wchar_t* description;
};

// The en dashes are U+2013, the apostrophe of "locale\u2019s" U+2019.
const ExTimeCode kCodes[] = {
    {L"#a", L"Abbreviated weekday name"},
    {L"#A", L"Full weekday name"},
    {L"#b", L"Abbreviated month name"},
    {L"#B", L"Full month name"},
    {L"#c", L"Date and time representation appropriate for locale"},
    {L"#d", L"Day of month as decimal number (01 \u2013 31)"},
    {L"#H", L"Hour in 24-hour format (00 \u2013 23)"},
    {L"#I", L"Hour in 12-hour format (01 \u2013 12)"},
    {L"#j", L"Day of year as decimal number (001 \u2013 366)"},
    {L"#m", L"Month as decimal number (01 \u2013 12)"},
    {L"#M", L"Minute as decimal number (00 \u2013 59)"},
    {L"#p", L"Current locale\u2019s A.M./P.M. indicator for 12-hour clock"},
    {L"#S", L"Second as decimal number (00 \u2013 59)"},
    {L"#U", L"Week of year as decimal number, with Sunday as first day of week (00 \u2013 53)"},
    {L"#w", L"Weekday as decimal number (0 \u2013 6; Sunday is 0)"},
    {L"#W", L"Week of year as decimal number, with Monday as first day of week (00 \u2013 53)"},
    {L"#x", L"Date representation for current locale"},
    {L"#X", L"Time representation for current locale"},
    {L"#y", L"Year without century, as decimal number (00 \u2013 99)"},
    {L"#Y", L"Year with century, as decimal number"},
    {L"#z, #Z", L"Time-zone name or abbreviation; no characters if time zone is unknown"},
    {L"##", L"Percent sign (%)"},
    {L"\\# or !*!", L"# sign"},
};

} // namespace

BEGIN_MESSAGE_MAP(CExTimeParam, CDialog)
ON_EN_CHANGE(IDC_EXTIME_PARAMETER, OnChangeParameter)
END_MESSAGE_MAP()

CExTimeParam::CExTimeParam(const CString& locale, CWnd* parent)
    : CDialog(IDD_EXTIME_PARAM, parent), m_strLocale(locale) {}

CString CExTimeParam::BuildHelpText(const CString& locale) {
    const CString crlf = L"\r\n";
    CString help = Blanks(48) + L"----- Help ------" + Blanks(16) + crlf;
    help += Blanks(8) + L"----- Examples ------" + Blanks(16) + crlf + crlf;
    // The first label's letter after "#" is the Cyrillic small letter es (U+0441).
    const struct {
        // The label is printed as it stands and only the format is evaluated, so a change to one
        // has to be repeated in the other by hand.
        const wchar_t* label;
        const wchar_t* format;
    } examples[] = {
        {L"  #\u0441   =   ", L"#c"},
        {L"  #x   =   ", L"#x"},
        {L"  #A, #B #d, #Y   =   ", L"#A, #B #d, #Y"},
        {L"  Today is #A, day #d of #B #Y.  =   ", L"Today is #A, day #d of #B #Y."},
    };
    for (const auto& example : examples)
        help += CString(example.label) + Formatted(example.format, locale) + crlf;
    help += crlf + Blanks(7) + L"----- Argument ------" + Blanks(16) + crlf + crlf;
    int line = 0;
    for (const ExTimeCode& code : kCodes) {
        help += CString(L" ") + code.code + L" - " + code.description;
        // The first eight rows, #a to #I, end in an extra blank before the line break.
        if (line++ < 8)
            help += L" ";
        help += crlf;
    }
    return help;
}

void CExTimeParam::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_EXTIME_HELP, m_strHelp);
    DDX_Text(pDX, IDC_EXTIME_PARAMETER, m_strParameter);
    DDX_Text(pDX, IDC_EXTIME_PREVIEW, m_strPreview);
}

BOOL CExTimeParam::OnInitDialog() {
    CDialog::OnInitDialog();
    m_strParameter = L"#c";
    m_strPreview = Formatted(m_strParameter, m_strLocale);
    m_strHelp = BuildHelpText(m_strLocale);
    // Filling the parameter edit can raise its change notification, which would start a second
    // exchange in the middle of this one.
    m_bExchanging = true;
    UpdateData(FALSE);
    m_bExchanging = false;
    return TRUE;
}

void CExTimeParam::OnChangeParameter() {
    // Putting the parameter back into its edit changes it again: that change is not followed.
    if (m_bExchanging)
        return;
    m_bExchanging = true;
    // Fetches the typed format into m_strParameter; the preview below is computed from the member,
    // not from the edit.
    UpdateData(TRUE);
    m_strPreview = Formatted(m_strParameter, m_strLocale);
    // Only the preview is written back, so the caret of the parameter stays where it is.
    SetDlgItemTextW(m_hWnd, IDC_EXTIME_PREVIEW, m_strPreview);
    m_bExchanging = false;
}

void CExTimeParam::OnOK() {
    // When the exchange fails, the dialog stays open and m_strResult remains empty.
    if (!UpdateData(TRUE))
        return;
    m_strResult = m_strParameter;
    CDialog::OnOK();
}

CString BuildExTimeMacro(const CString& locale, CWnd* parent) {
    CExTimeParam dialog(locale, parent);
    if (dialog.DoModal() != IDOK)
        return CString();
    // The parameter #H:#M comes back as %ExTime(#H:#M)%.
    return BuildMacroText(L"ExTime", dialog.GetParameter());
}
