#include "store/cppsqlite3.h"

#include <sqlite3.h>

#include <cstdlib>
#include <cwchar>
#include <memory>
#include <string>

namespace {

// How often a statement whose schema changed under it is prepared and run again.
const int kSchemaRetries = 3;

// SQLite owns this text and may overwrite it at the next call on the connection, so the exception
// keeps a copy.
const wchar_t* ErrorText(sqlite3* db) {
    return db ? static_cast<const wchar_t*>(sqlite3_errmsg16(db)) : L"";
}

// Allocated with new[], so the owner releases it with delete[]. Null gives an empty string, never
// a null pointer.
wchar_t* CopyText(const wchar_t* text) {
    size_t length = text ? wcslen(text) : 0;
    wchar_t* copy = new wchar_t[length + 1];
    if (length)
        wmemcpy(copy, text, length);
    copy[length] = L'\0';
    return copy;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// CppSQLite3Exception

CppSQLite3Exception::CppSQLite3Exception(int code, const wchar_t* text) : m_code(code) {
    // Code 5 with the text "database is locked" gives "SQLITE_BUSY[5]: database is locked"; a null
    // text leaves nothing after the colon and space.
    std::wstring message = GetCodeName(code);
    message += L'[';
    message += std::to_wstring(code);
    message += L"]: ";
    if (text)
        message += text;
    m_message = CopyText(message.c_str());
}

CppSQLite3Exception::CppSQLite3Exception(const CppSQLite3Exception& other)
    : m_code(other.m_code), m_message(CopyText(other.m_message)) {}

CppSQLite3Exception& CppSQLite3Exception::operator=(const CppSQLite3Exception& other) {
    if (this != &other) {
        // Copied before the old message is freed: if the allocation throws, this object still has
        // its old text and code.
        wchar_t* copy = CopyText(other.m_message);
        delete[] m_message;
        m_message = copy;
        m_code = other.m_code;
    }
    return *this;
}

CppSQLite3Exception::~CppSQLite3Exception() {
    delete[] m_message;
}

const wchar_t* CppSQLite3Exception::GetCodeName(int code) {
    // The position in the table is the code, 0 to 25, so the order must not change: SQLITE_BUSY
    // stands at 5.
    static const wchar_t* const names[] = {
        L"SQLITE_OK",       L"SQLITE_ERROR",     L"SQLITE_INTERNAL", L"SQLITE_PERM",
        L"SQLITE_ABORT",    L"SQLITE_BUSY",      L"SQLITE_LOCKED",   L"SQLITE_NOMEM",
        L"SQLITE_READONLY", L"SQLITE_INTERRUPT", L"SQLITE_IOERR",    L"SQLITE_CORRUPT",
        L"SQLITE_NOTFOUND", L"SQLITE_FULL",      L"SQLITE_CANTOPEN", L"SQLITE_PROTOCOL",
        L"SQLITE_EMPTY",    L"SQLITE_SCHEMA",    L"SQLITE_TOOBIG",   L"SQLITE_CONSTRAINT",
        L"SQLITE_MISMATCH", L"SQLITE_MISUSE",    L"SQLITE_NOLFS",    L"SQLITE_AUTH",
        L"SQLITE_FORMAT",   L"SQLITE_RANGE",
    };
    if (code >= 0 && code < static_cast<int>(sizeof(names) / sizeof(names[0])))
        return names[code];
    // Codes beyond the table: the two step results and the layer's own code. An extended result
    // code ends as UNKNOWN_ERROR.
    switch (code) {
    case 100:
        return L"SQLITE_ROW";
    case 101:
        return L"SQLITE_DONE";
    case CPPSQLITE_ERROR:
        return L"CPPSQLITE_ERROR";
    default:
        return L"UNKNOWN_ERROR";
    }
}

// ---------------------------------------------------------------------------------------------
// CppSQLite3Query

CppSQLite3Query::CppSQLite3Query(sqlite3* db, sqlite3_stmt* stmt, bool eof)
    : m_db(db), m_stmt(stmt), m_eof(eof), m_columnCount(sqlite3_column_count(stmt)),
      m_ownsStatement(true) {}

CppSQLite3Query::CppSQLite3Query(CppSQLite3Query&& other) noexcept
    : m_db(other.m_db), m_stmt(other.m_stmt), m_eof(other.m_eof),
      m_columnCount(other.m_columnCount), m_ownsStatement(other.m_ownsStatement) {
    // The source gives the statement up, so that only one of the two objects finalizes it.
    other.m_stmt = nullptr;
}

CppSQLite3Query& CppSQLite3Query::operator=(CppSQLite3Query&& other) noexcept {
    if (this != &other) {
        // The statement held so far must go before its pointer is overwritten; left alive, it
        // would keep Close from succeeding.
        FinalizeQuietly();
        m_db = other.m_db;
        m_stmt = other.m_stmt;
        other.m_stmt = nullptr;
        m_eof = other.m_eof;
        m_columnCount = other.m_columnCount;
        m_ownsStatement = other.m_ownsStatement;
    }
    return *this;
}

CppSQLite3Query::~CppSQLite3Query() {
    FinalizeQuietly();
}

void CppSQLite3Query::FinalizeQuietly() noexcept {
    // A statement that is not owned is only forgotten. Clearing the pointer makes a second call do
    // nothing.
    if (m_stmt && m_ownsStatement)
        sqlite3_finalize(m_stmt);
    m_stmt = nullptr;
}

void CppSQLite3Query::RequireStatement() const {
    if (!m_stmt)
        throw CppSQLite3Exception(CPPSQLITE_ERROR, L"Null Virtual Machine pointer");
}

void CppSQLite3Query::FinalizeStatement() {
    if (!m_stmt || !m_ownsStatement)
        return;
    // sqlite3_finalize reports the error of the last step once more, so an earlier failure can
    // surface here. The pointer is cleared before the throw, which keeps the destructor from
    // finalizing again.
    int result = sqlite3_finalize(m_stmt);
    m_stmt = nullptr;
    if (result != SQLITE_OK)
        throw CppSQLite3Exception(result, ErrorText(m_db));
}

void CppSQLite3Query::MoveNext() {
    RequireStatement();
    // Reaching the end only sets the flag; the statement stays alive. Test IsEof before stepping
    // on, as SQLite may start a finished statement over.
    int result = sqlite3_step(m_stmt);
    if (result == SQLITE_DONE) {
        m_eof = true;
        return;
    }
    if (result == SQLITE_ROW)
        return;
    // The finalize usually knows the real code where the step says only SQLITE_ERROR, so its
    // result is preferred. Afterwards the query has no statement, and further reads throw.
    int finalized = sqlite3_finalize(m_stmt);
    m_stmt = nullptr;
    throw CppSQLite3Exception(finalized != SQLITE_OK ? finalized : result, ErrorText(m_db));
}

int CppSQLite3Query::GetColumnType(int index) const {
    RequireStatement();
    // With 3 columns the valid indexes are 0 to 2. SQLite leaves the result for others undefined,
    // hence the check before the call.
    if (index < 0 || index > m_columnCount - 1)
        throw CppSQLite3Exception(CPPSQLITE_ERROR, L"Invalid field index requested");
    return sqlite3_column_type(m_stmt, index);
}

int CppSQLite3Query::GetColumnIndex(const wchar_t* name) const {
    RequireStatement();
    if (name && m_columnCount > 0) {
        // The comparison is exact, case included, and the first of several equal names wins. A
        // miss throws, so the result can be used as an index unchecked.
        for (int i = 0; i < m_columnCount; ++i) {
            auto column = static_cast<const wchar_t*>(sqlite3_column_name16(m_stmt, i));
            if (column && wcscmp(column, name) == 0)
                return i;
        }
    }
    throw CppSQLite3Exception(CPPSQLITE_ERROR, L"Invalid field name requested");
}

const wchar_t* CppSQLite3Query::GetColumnName(int index) const {
    RequireStatement();
    if (index < 0 || index > m_columnCount - 1)
        throw CppSQLite3Exception(CPPSQLITE_ERROR, L"Invalid field index requested");
    auto name = static_cast<const wchar_t*>(sqlite3_column_name16(m_stmt, index));
    return name ? name : L"";
}

const wchar_t* CppSQLite3Query::GetText(int index) const {
    // The type is asked before the text is fetched, because SQLite no longer defines it after a
    // conversion.
    if (GetColumnType(index) == SQLITE_NULL)
        return L"";
    auto text = static_cast<const wchar_t*>(sqlite3_column_text16(m_stmt, index));
    // The conversion can give null when memory runs out; callers get "" instead.
    return text ? text : L"";
}

const wchar_t* CppSQLite3Query::GetText(const wchar_t* name) const {
    return GetText(GetColumnIndex(name));
}

int CppSQLite3Query::GetInt(int index, int nullValue) const {
    if (GetColumnType(index) == SQLITE_NULL)
        return nullValue;
    return sqlite3_column_int(m_stmt, index);
}

int CppSQLite3Query::GetInt(const wchar_t* name, int nullValue) const {
    return GetInt(GetColumnIndex(name), nullValue);
}

const wchar_t* CppSQLite3Query::GetFirstValue() const {
    RequireStatement();
    if (m_columnCount < 1)
        throw CppSQLite3Exception(CPPSQLITE_ERROR, L"Invalid field index requested");
    return GetText(0);
}

// ---------------------------------------------------------------------------------------------
// CppSQLite3DB

CppSQLite3DB::CppSQLite3DB() = default;

CppSQLite3DB::~CppSQLite3DB() {
    // close_v2 never fails for live statements: the connection goes when the last one does.
    if (m_db)
        sqlite3_close_v2(m_db);
    m_db = nullptr;
}

void CppSQLite3DB::ThrowError(int code) const {
    throw CppSQLite3Exception(code, ErrorText(m_db));
}

void CppSQLite3DB::Open(const wchar_t* path) {
    int result = sqlite3_open16(path, &m_db);
    if (result != SQLITE_OK)
        ThrowError(result);
    // The timeout belongs to a connection, so a value stored before the opening is applied now.
    SetBusyTimeout(m_busyTimeout);
}

void CppSQLite3DB::Close() {
    if (!m_db)
        return;
    // Unlike the destructor's call, this one refuses with SQLITE_BUSY while a statement is alive.
    // The handle is then kept, and Close can be called again once the queries are gone.
    int result = sqlite3_close(m_db);
    if (result != SQLITE_OK)
        ThrowError(result);
    m_db = nullptr;
}

void CppSQLite3DB::CloseQuietly() noexcept {
    try {
        Close();
    } catch (const CppSQLite3Exception&) {
    }
}

void CppSQLite3DB::SetBusyTimeout(int milliseconds) {
    m_busyTimeout = milliseconds;
    if (m_db)
        sqlite3_busy_timeout(m_db, milliseconds);
}

void CppSQLite3DB::RequireOpen() const {
    if (!m_db)
        throw CppSQLite3Exception(CPPSQLITE_ERROR, L"Database not open");
}

sqlite3_stmt* CppSQLite3DB::Prepare(const wchar_t* sql) {
    RequireOpen();
    sqlite3_stmt* stmt = nullptr;
    // Length -1 reads up to the terminating zero. With no tail pointer, only the first statement
    // of the text is prepared.
    int result = sqlite3_prepare16(m_db, sql, -1, &stmt, nullptr);
    if (result != SQLITE_OK)
        ThrowError(result);
    return stmt;
}

// A statement prepared by the legacy call reports only SQLITE_ERROR from its step; the real
// code and text are the connection's after the finalize.
CppSQLite3Query CppSQLite3DB::ExecuteQuery(const wchar_t* sql) {
    RequireOpen();
    for (int round = 0;; ++round) {
        sqlite3_stmt* stmt = Prepare(sql);
        int result = sqlite3_step(stmt);
        // The first row is already fetched, so the query starts on it, or at its end for an empty
        // result. From here the query owns the statement.
        if (result == SQLITE_DONE || result == SQLITE_ROW)
            return CppSQLite3Query(m_db, stmt, result == SQLITE_DONE);
        int finalized = sqlite3_finalize(stmt);
        // Rounds 0, 1 and 2 may try again and round 3 throws, which makes four attempts at most.
        if (finalized == SQLITE_SCHEMA && round < kSchemaRetries)
            continue;
        ThrowError(finalized != SQLITE_OK ? finalized : result);
    }
}

int CppSQLite3DB::ExecuteCommand(const wchar_t* sql) {
    RequireOpen();
    for (int round = 0;; ++round) {
        sqlite3_stmt* stmt = Prepare(sql);
        int result = sqlite3_step(stmt);
        // Finalized before the results are judged, so the statement is released on success, retry
        // and failure alike. A row also counts as success and is dropped.
        int finalized = sqlite3_finalize(stmt);
        if (finalized == SQLITE_OK && (result == SQLITE_DONE || result == SQLITE_ROW))
            return 0;
        if (finalized == SQLITE_SCHEMA && round < kSchemaRetries)
            continue;
        ThrowError(finalized != SQLITE_OK ? finalized : result);
    }
}

int CppSQLite3DB::ExecuteScalarInt(const wchar_t* sql) {
    CppSQLite3Query query = ExecuteQuery(sql);
    if (query.IsEof() || query.GetColumnCount() < 1)
        throw CppSQLite3Exception(CPPSQLITE_ERROR, L"Invalid scalar query");
    // The value goes through its text, so NULL and text without a leading number give 0.
    return _wtoi(query.GetFirstValue());
}

CString CppSQLite3DB::ExecuteScalarText(const wchar_t* sql) {
    CppSQLite3Query query = ExecuteQuery(sql);
    if (query.IsEof() || query.GetColumnCount() < 1)
        throw CppSQLite3Exception(CPPSQLITE_ERROR, L"Invalid scalar query");
    // Copied into the CString before the query's destructor finalizes the statement and its text
    // with it.
    return CString(query.GetFirstValue());
}

bool CppSQLite3DB::HasTable(const wchar_t* name) {
    // count(*) gives a row even without a match, so a missing table reads as 0 and does not throw.
    CString sql;
    sql.Format(L"select count(*) from sqlite_master where type='table' and name='%s'",
               EscapeSqlString(name).GetString());
    return ExecuteScalarInt(sql) > 0;
}

void CppSQLite3DB::InsertRows(const wchar_t* insert, CppSQLite3Query& rows) {
    RequireOpen();
    sqlite3_stmt* raw = nullptr;
    int result = sqlite3_prepare16_v2(m_db, insert, -1, &raw, nullptr);
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> stmt(raw, sqlite3_finalize);
    if (result != SQLITE_OK)
        ThrowError(result);
    while (!rows.IsEof()) {
        rows.RequireStatement();
        for (int column = 0; column < rows.m_columnCount && result == SQLITE_OK; ++column)
            result = sqlite3_bind_value(raw, column + 1, sqlite3_column_value(rows.m_stmt, column));
        if (result == SQLITE_OK) {
            result = sqlite3_step(raw);
            if (result == SQLITE_DONE)
                result = sqlite3_reset(raw);
        }
        if (result != SQLITE_OK)
            ThrowError(result);
        rows.MoveNext();
    }
}

long long CppSQLite3DB::LastInsertId() {
    RequireOpen();
    return sqlite3_last_insert_rowid(m_db);
}

CString EscapeSqlString(const wchar_t* text) {
    CString escaped(text);
    // The text it's becomes it''s, which SQLite reads back as it's.
    escaped.Replace(L"'", L"''");
    return escaped;
}
