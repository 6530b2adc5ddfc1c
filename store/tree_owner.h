// What a tree control asks of the window that owns it. The configuration window, the parent of
// its tree, implements this; the tree finds it through its parent window.
#pragma once

#include "store/cppsqlite3.h"

class CWnd;

// A database failure that the code throwing it has already shown to the user: the callers
// roll back as for any failure and show no message of their own.
class ReportedDbFailure : public CppSQLite3Exception {
public:
    explicit ReportedDbFailure(const CppSQLite3Exception& shown) : CppSQLite3Exception(shown) {}
};

class TreeOwner {
public:
    virtual ~TreeOwner() = default;

    // The connection open on the database that the tree shows.
    virtual CppSQLite3DB& GetOwnerDb() = 0;
    // Duplicates row oldId of table common under newPid at position and returns the new row's
    // id, or a value of 0 or less when there is no row to copy. A failure throws
    // CppSQLite3Exception (ReportedDbFailure when the owner showed it), so that the whole move
    // or copy is rolled back.
    virtual int CopyRecord(int oldId, int newPid, int position) = 0;
    // Saves the text being edited (before a drag starts); false when it could not be saved,
    // and the drag does not start.
    virtual bool SaveCurrentItemText() = 0;
    // The tree changed the database (a drop): the owner must save it.
    virtual void SetModified() = 0;
};

// The owner of a tree: its parent window's object when that implements TreeOwner, else null.
TreeOwner* GetTreeOwner(const CWnd& tree);

// The statements of a row copy: reads row oldId of table common and inserts a copy of it under
// newPid at position; returns the new row's id. A missing row or a failed statement throws
// CppSQLite3Exception.
int CopyCommonRow(CppSQLite3DB& db, int oldId, int newPid, int position);
