// A thin C++ layer over SQLite's UTF-16 interface: one connection, one cursor, one error type.
#pragma once

#include "framework/cstring.h"

struct sqlite3;
struct sqlite3_stmt;

// The layer's own error code, for failures it finds itself.
const int CPPSQLITE_ERROR = 1000;

class CppSQLite3Exception {
public:
    // Builds the message "<code name>[<code>]: <text>".
    CppSQLite3Exception(int code, const wchar_t* text);
    CppSQLite3Exception(const CppSQLite3Exception& other);
    CppSQLite3Exception& operator=(const CppSQLite3Exception& other);
    virtual ~CppSQLite3Exception();

    int GetErrorCode() const { return m_code; }
    const wchar_t* GetErrorMessage() const { return m_message; }

    static const wchar_t* GetCodeName(int code);

private:
    int m_code;
    wchar_t* m_message;
};

class CppSQLite3DB;

// A cursor over one prepared statement, made by CppSQLite3DB::ExecuteQuery. Moving or
// assigning takes the statement over; a query is never copied.
class CppSQLite3Query {
public:
    CppSQLite3Query() = default;
    CppSQLite3Query(CppSQLite3Query&& other) noexcept;
    CppSQLite3Query& operator=(CppSQLite3Query&& other) noexcept;
    CppSQLite3Query(const CppSQLite3Query&) = delete;
    CppSQLite3Query& operator=(const CppSQLite3Query&) = delete;
    virtual ~CppSQLite3Query();

    bool IsEof() const { return m_eof; }
    void MoveNext();

    int GetColumnCount() const { return m_columnCount; }
    // SQLite's column type (SQLITE_INTEGER 1 ... SQLITE_NULL 5).
    int GetColumnType(int index) const;
    int GetColumnIndex(const wchar_t* name) const;
    // The name of a column of the result, as SQLite gives it.
    const wchar_t* GetColumnName(int index) const;

    // The column as text, "" for NULL. The text belongs to SQLite and lives until the next
    // step: copy it at once.
    const wchar_t* GetText(int index) const;
    const wchar_t* GetText(const wchar_t* name) const;
    // The column as a 32-bit integer, nullValue for NULL.
    int GetInt(int index, int nullValue = 0) const;
    int GetInt(const wchar_t* name, int nullValue = 0) const;
    const wchar_t* GetFirstValue() const;

    void FinalizeStatement();
    void RequireStatement() const;

private:
    friend class CppSQLite3DB;
    CppSQLite3Query(sqlite3* db, sqlite3_stmt* stmt, bool eof);
    // Finalizes without reading any error text (the connection may be gone by then).
    void FinalizeQuietly() noexcept;

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
    bool m_eof = true;
    int m_columnCount = 0;
    bool m_ownsStatement = true;
};

// One connection to a database file.
class CppSQLite3DB {
public:
    CppSQLite3DB();
    CppSQLite3DB(const CppSQLite3DB&) = delete;
    CppSQLite3DB& operator=(const CppSQLite3DB&) = delete;
    // Closes the connection; a failure is swallowed, and statements still alive release it
    // when they are finalized.
    virtual ~CppSQLite3DB();

    void Open(const wchar_t* path);
    void Close();
    // Close on a path that has already failed: a failure of its own is swallowed, and the
    // destructor releases the connection.
    void CloseQuietly() noexcept;
    bool IsOpen() const { return m_db != nullptr; }

    // For SELECT statements: a query on the first row, or at its end.
    CppSQLite3Query ExecuteQuery(const wchar_t* sql);
    // For statements without rows. Returns 0; every failure throws, a busy database too.
    int ExecuteCommand(const wchar_t* sql);
    // The first column of the first row; an empty result throws "Invalid scalar query".
    int ExecuteScalarInt(const wchar_t* sql);
    CString ExecuteScalarText(const wchar_t* sql);
    bool HasTable(const wchar_t* name);
    // Runs insert, a statement with one parameter for each column of rows (a query of any
    // connection), once for each row from the current one to the end, with the row's values
    // bound as they are; rows is then at its end. A failure throws with SQLite's code and text.
    void InsertRows(const wchar_t* insert, CppSQLite3Query& rows);
    long long LastInsertId();

    // Stores the busy timeout and passes it to an open connection.
    void SetBusyTimeout(int milliseconds);
    void RequireOpen() const;

private:
    sqlite3_stmt* Prepare(const wchar_t* sql);
    [[noreturn]] void ThrowError(int code) const;

    sqlite3* m_db = nullptr;
    int m_busyTimeout = 60000;
};

// The text with every single quote doubled, for a value between single quotes in SQL.
CString EscapeSqlString(const wchar_t* text);
