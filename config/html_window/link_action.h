// What the HTML window does with a link the page follows.
#pragma once

#include "framework/cstring.h"

enum class LinkAction {
    AppCommand, // "app:" + name: a command for the parent window; the navigation is cancelled
    InControl,  // "res:": followed inside the browser control
    Shell,      // http, https and mailto: opened by the user's default program, then cancelled
    Refuse,     // anything else: cancelled, nothing opened
};

// The action for a link. The "app:" and "res:" prefixes are compared exactly (case-sensitive),
// the web schemes ignoring case, as URL schemes are.
LinkAction ClassifyLink(const CString& url);

// The command name of an "app:" link (the text after "app:").
CString AppCommandName(const CString& url);
