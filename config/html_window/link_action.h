// What the HTML window does with a link the page follows.
#pragma once

#include "framework/cstring.h"

enum class LinkAction {
    AppCommand, // "app:" + name: a command for the parent window; the navigation is cancelled
    InControl,  // "res:": followed inside the browser control
    Shell,      // http, https and mailto (IsOpenableLink): opened by the user's default program,
                // then cancelled
    Refuse,     // anything else: cancelled, nothing opened
};

// The action for a link. The "app:" and "res:" prefixes are compared exactly (case-sensitive);
// what goes to the shell is what the hyperlink kit opens (its schemes in any letter case, no
// blank or quote in the address).
LinkAction ClassifyLink(const CString& url);

// The command name of an "app:" link (the text after "app:").
CString AppCommandName(const CString& url);
