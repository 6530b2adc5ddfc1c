// Action macros (%Control()%, %Print()%, %Open()%, %Clip()%): finding them, splitting a paste
// into the segments between them, and flattening them for a copy. Everything here only looks
// at and changes text; running a macro is CSelDlg::RunActionMacro, and ExecuteOpenMacro the
// one function that calls the shell.
#pragma once

#include "engine/macro_text.h"

#include <vector>

enum class ActionMacroKind { None, Control, Print, Open, Clip };

// The kind by the upper-cased beginning of a macro name: "CONTROL(", "PRINT(", "OPEN(",
// "CLIP(".
ActionMacroKind ClassifyActionMacro(const CString& name);
// The name without the kind's beginning; empty for no action macro.
CString ActionMacroArgument(const CString& name);
// What a copy puts in place of the macro: the argument of a print macro, a tab, a line break
// or a blank for a control macro that is exactly TAB, ENTER or SPACE (any letter case), else
// nothing.
CString FlattenActionMacro(const CString& name);

// An action macro in a text: start is its "%", end lies behind its ")%", name is the text
// between (without the closing bracket) with every "\)" replaced by ")".
struct ActionMacroMatch {
    long start = -1;
    long end = -1;
    CString name;
};

// The first action macro at or behind from. A "%" that starts none is passed by one
// character, so a stray percent sign does not hide a macro behind it.
bool FindActionMacro(MacroText& text, long from, ActionMacroMatch& match);
// Replaces every action macro by its flattened text; a flattened print text is searched too.
void FlattenActionMacros(MacroText& text);

// Splits a plain string. Paste mode: segment gets the text before the first action macro,
// text keeps what follows the macro, and the macro's name is returned; with no action macro
// left segment gets the whole text, text becomes empty and the name is empty. Copy mode:
// segment gets the whole text with every action macro flattened, text becomes empty, the name
// is empty. Literals are decoded in the segment and the name.
CString SplitActionMacroString(CString& text, CString& segment, bool copyMode);

// One step of a paste: paste the segment (unless it is empty), then run the macro (unless its
// name is empty).
struct PasteStep {
    CString segment;
    CString macro;
};

// The steps of pasting an expanded plain string: the same as splitting it in paste mode
// until the text is empty. An empty text has no step.
std::vector<PasteStep> SplitPasteSteps(const CString& text);

class CRulerRichEditCtrl;

// Splits the content of a rich-edit control. Paste mode: deletes the first action macro from
// the control, decodes the literals before it, sets position to where the macro began and
// returns its name; with none left every literal is decoded, position is -1 and the name
// empty. Copy mode: flattens every action macro in place (without undo) and decodes every
// literal; position -1, the name empty.
CString SplitActionMacroRichEdit(CRulerRichEditCtrl& control, long& position, bool copyMode);

// The five fields of a %Open()% argument, as they go to the shell.
struct OpenMacroCall {
    CString file;
    CString operation;
    CString parameters;
    int show = SW_SHOWNORMAL;
    CString directory;
};

// Removes U+0020 characters at both ends of the text.
void TrimBlanks(CString& text);

// Fields separated by "|": target, operation, parameters, window mode, working folder;
// missing ones empty, each trimmed of blanks, a sixth and further ones ignored. The window
// mode is read as by _wtoi; empty, or 0 from anything but "0", means SW_SHOWNORMAL.
OpenMacroCall ParseOpenMacro(const CString& argument);

// Opens the target of a %Open()% argument through ShellExecuteW without owner window, waits
// 10 ms and returns the shell's result.
HINSTANCE ExecuteOpenMacro(const CString& argument);
