// The about page: the program's HTML resource 199 and its placeholders.
#pragma once

#include "framework/cstring.h"

struct AboutValues {
    CString year;    // "%Year%": the current year, four digits
    CString date;    // "%Date%": the program's build date, as "March 06'15"
    CString logo;    // "%Logo%": the picture, g_strProgramFolder + "logo.png"
    CString version; // "%Ver%": major.minor of the program's version resource
};

// The text of HTML resource 199 (UTF-16 after a byte-order mark) up to and including the first
// "</html>"; empty when the resource is missing.
CString LoadAboutPage();
// Every placeholder of the page replaced by its value.
CString FillAboutPlaceholders(const CString& page, const AboutValues& values);
// The values for this run of the program.
AboutValues CurrentAboutValues();

// A date as the about page writes it: the English month, two-digit day, "'", two-digit year.
CString FormatAboutDate(const SYSTEMTIME& date);
// "major.minor" of a module's version resource; empty without one.
CString ModuleVersion(HMODULE module);
// The local date at which a module was linked (its PE header's time stamp).
bool ModuleLinkDate(HMODULE module, SYSTEMTIME& date);
