// The named values of the %Dictionary()% macro, read from both databases' table dictionary.
#pragma once

#include "framework/cstring.h"

#include <map>

class CppSQLite3DB;

struct DictionaryEntry {
    CString data; // the value: plain text, or RTF when type is not TextString
    int type = 0; // the row's ItemType as stored
    bool fromLocal = false;
};

// Keys compare as plain sequences of UTF-16 code units (case-sensitively).
using DictionaryMap = std::map<CString, DictionaryEntry>;

// Rebuilds the map from g_dbCommon and then, when given, the local database, whose rows replace
// common rows of the same key. A failure is shown; the map keeps what was read before it. A
// closed connection (its open failed and was reported) is passed over without a word.
void LoadDictionaryMap(DictionaryMap& map, CppSQLite3DB* local);
