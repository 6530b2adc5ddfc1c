// Working copies of the databases in the Cache folder, used while caching is on: made or
// refreshed from the database files, and copied back when the user saves.
#pragma once

#include "framework/cstring.h"

#include <initializer_list>

// g_strLocalAppDataFolder + "Cache\" + the database's file name (the text after the last
// backslash that lies at least three characters before the end; the whole path without one).
CString CachePath(const CString& path);

// The working-copy path of the local database: CachePath of it, unless that names the common
// database's working copy (equal file names in any letter case); then the name gets "Local "
// in front, so that the two never share one copy.
CString LocalCachePath();

// Sets g_strCommonDbWorkPath and, with caching on, refreshes the common working copy. When
// the database cannot be copied, asks whether to go on with the old working copy (or goes on
// silently when the selection host says so), which the host keeps (store/selection_host.h).
// A database file that is missing is named, and the old working copy kept, in the same way.
// A working copy that holds unsaved changes (store/unsaved_mark.h) is never refreshed.
void CacheCommon();

// Sets g_strLocalDbWorkPath and, with caching on, refreshes the local working copy; a failed
// copy or a missing database file is reported and the working copy still gets its tables. A
// working copy that holds unsaved changes is never refreshed.
void CacheLocal();

// At start-up, before the working copies are refreshed: when a working copy (the common one, and
// the local one with withLocal) still holds changes of an earlier run that never reached its
// database, says so once and asks. Yes copies each back into its database (one that cannot be
// saved is reported and stays unrefreshed, changes and all); No gives the changes up, so that
// the refresh replaces them.
void OfferUnsavedChanges(bool withLocal);

// Whether the working copy of the common (local false) or local database was not refreshed
// from its database by the last CacheCommon or CacheLocal: it may be older than the database,
// or a new empty file. Cleared by a successful refresh or copy back.
bool IsWorkCopyUnrefreshed(bool local);

// Before a copy back: IDYES when the working copy was refreshed; otherwise asks whether the
// unrefreshed copy shall replace the database and returns the answer: IDYES save it, IDNO give
// its changes up, IDCANCEL (only offered with canCancel) return to editing.
int ConfirmCopyBackOfUnrefreshedCopy(bool local, bool canCancel);

// Copies the working copy back over its database (not quiet); true on success, which also
// clears the unrefreshed mark and the mark of unsaved changes.
bool CopyBackWorkingCopy(bool local);

// Replaces the "%s" of the text, from the left, by the values in their order; inserted values
// are not searched again, and everything else of the text stays as it is. For language texts,
// which are never used as format strings.
CString FillPlaceholders(const CString& text, std::initializer_list<const wchar_t*> values);

// Service/26 with its line breaks, naming the database that could not be saved.
CString SaveFailedPrompt(const CString& dbPath);
// Service/28 with its line breaks, naming the chosen and the configured database.
CString NewDatabaseFailedPrompt(const CString& chosenPath, const CString& configuredPath);
// The prompt without its last line when that line offers Cancel: for the questions asked while
// the program ends, when there is no editing to return to.
CString WithoutCancelLine(const CString& prompt);
