#include "store/text_import.h"

#include "framework/msgbox.h"
#include "kits/textfile.h"
#include "store/cppsqlite3.h"
#include "store/schema.h"

#include <cstdlib>

namespace {

constexpr int kMaxLevel = 10;
const wchar_t kItemKeyword[] = L"VNTreeItem";
const wchar_t kFolderKeyword[] = L"VNFolder";
const wchar_t kDataFileError[] = L"Error in the data file!";

bool IsHeader(const CString& line) {
    return line.Find(kItemKeyword) >= 0;
}

// Reads a header line: its level, and whether it starts a folder.
int ParseHeader(CString line, bool& folder) {
    // The line must contain the item keyword. "VNTreeItem VNFolder 2" loses 11 characters here,
    // then 9 more below, which leaves "2".
    line.Delete(line.Find(kItemKeyword), static_cast<int>(wcslen(kItemKeyword)) + 1);
    const int at = line.Find(kFolderKeyword);
    folder = at >= 0;
    if (folder)
        line.Delete(at, static_cast<int>(wcslen(kFolderKeyword)) + 1);
    // Without a number this gives 0, which the level check in ImportTxt refuses.
    return _wtoi(line);
}

void InsertRow(CppSQLite3DB& db, int pid, int pos, int type, const CString& name,
               const CString& data) {
    CString sql;
    // NULL lets SQLite choose the id; the texts are escaped because they stand inside quoted
    // literals.
    sql.Format(L"INSERT INTO common VALUES(NULL,%i,%i,%i,'%s','%s',0,0,0,0,'','')", pid, pos, type,
               EscapeSqlString(name).GetString(), EscapeSqlString(data).GetString());
    db.ExecuteCommand(sql);
}

// A copy of an existing file, in the user's temp folder, to put back after a failed import.
class KeptFile {
public:
    // Notes whether the file exists now.
    explicit KeptFile(const CString& path)
        : m_path(path), m_existed(GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES) {}
    ~KeptFile() {
        if (!m_copy.IsEmpty())
            DeleteFileW(m_copy);
    }
    KeptFile(const KeptFile&) = delete;
    KeptFile& operator=(const KeptFile&) = delete;

    // Copies a file that existed; false when that failed.
    bool Keep() {
        if (!m_existed)
            return true;
        wchar_t folder[MAX_PATH + 1] = {};
        wchar_t copy[MAX_PATH + 1] = {};
        if (!GetTempPathW(MAX_PATH + 1, folder) || !GetTempFileNameW(folder, L"vbk", 0, copy))
            return false;
        m_copy = copy;
        return CopyFileW(m_path, m_copy, FALSE) != FALSE;
    }
    // Puts the kept copy back, or deletes the file that did not exist.
    void PutBack() {
        if (m_existed && !m_copy.IsEmpty())
            CopyFileW(m_copy, m_path, FALSE);
        else if (!m_existed)
            DeleteFileW(m_path);
    }

private:
    CString m_path;
    bool m_existed;
    CString m_copy;
};

} // namespace

void ImportTxt(const CString& dbPath, CppSQLite3DB& db) {
    // "C:\data\my.db" loses ".db" and becomes "C:\data\my.txt".
    const CString textPath = dbPath.Left(dbPath.GetLength() - 3) + L".txt";
    CTextFileRead file(textPath);
    if (!file.IsOpen())
        return;

    // parent[1] stays 0, so items of level 1 go to the top of the tree.
    int parent[kMaxLevel + 2] = {};
    // A level's counter runs on from one folder to the next: after two items in one folder, the
    // first item of the next folder on that level gets 3. The order within a folder still holds.
    int position[kMaxLevel + 2];
    for (int& p : position)
        p = 1;

    CString line;
    if (!file.ReadLine(line))
        return;
    // Each return from here on must commit or roll back first.
    db.ExecuteCommand(L"begin transaction;");
    for (;;) {
        // Lines before the first header, or between a folder's name and the next header, are
        // skipped.
        while (!IsHeader(line)) {
            if (!file.ReadLine(line)) {
                db.ExecuteCommand(L"commit transaction;");
                return;
            }
        }
        bool folder = false;
        const int level = ParseHeader(line, folder);
        // A bad level discards the whole import, unlike a missing folder name, which keeps the
        // rows read so far.
        if (level < 1 || level > kMaxLevel) {
            VbMessageBox(nullptr, kDataFileError, nullptr, MB_OK);
            db.ExecuteCommand(L"rollback transaction;");
            return;
        }
        CString name;
        if (!file.ReadLine(name)) {
            db.ExecuteCommand(L"commit transaction;");
            return;
        }
        if (folder) {
            if (IsHeader(name)) {
                // A header where the folder's name belongs: keep what was read, and say that
                // the rest of the file was not.
                db.ExecuteCommand(L"commit transaction;");
                VbMessageBox(nullptr, kDataFileError, nullptr, MB_OK);
                return;
            }
            InsertRow(db, parent[level], position[level]++, 0, name, CString());
            // Later items one level deeper go under this folder; on the deepest level there is
            // nothing below to prepare.
            if (level < kMaxLevel)
                parent[level + 1] = static_cast<int>(db.LastInsertId());
            if (!file.ReadLine(line)) {
                db.ExecuteCommand(L"commit transaction;");
                return;
            }
            continue;
        }
        CString text;
        bool first = true;
        bool atEnd = false;
        for (;;) {
            if (!file.ReadLine(line)) {
                atEnd = true;
                break;
            }
            if (IsHeader(line))
                break;
            // Line breaks go between lines only: "a" and "b" give "a\r\nb", and no lines at all
            // give an empty text.
            if (!first)
                text += L"\r\n";
            text += line;
            first = false;
        }
        // Inserted before the end is tested, so that a string closed by the end of the file is
        // kept.
        InsertRow(db, parent[level], position[level]++, 2, name, text);
        if (atEnd) {
            db.ExecuteCommand(L"commit transaction;");
            return;
        }
    }
}

void ConvertTxtIfNew(const CString& dbPath) {
    try {
        CppSQLite3DB db;
        db.Open(dbPath);
        if (!db.HasTable(L"common")) {
            // Thrown only to reach the message below; the handler does not use what the exception
            // holds.
            if (!CreateTables(db))
                throw CppSQLite3Exception(0, nullptr);
            ImportTxt(dbPath, db);
        }
        db.Close();
    } catch (const CppSQLite3Exception&) {
        VbMessageBox(nullptr,
                     L"Can't convert database from txt to db format.\nCan't write to: " + dbPath,
                     nullptr, MB_OK);
    }
}

TxtConversion ConvertTxtForSwitch(const CString& dbPath) {
    KeptFile kept(dbPath);
    CppSQLite3DB db;
    try {
        db.Open(dbPath);
        const bool hasCommon = db.HasTable(L"common");
        db.Close();
        if (hasCommon)
            return TxtConversion::Ready;
    } catch (const CppSQLite3Exception&) {
        db.CloseQuietly();
        kept.PutBack();
        return TxtConversion::Failed;
    }
    if (!kept.Keep()) {
        kept.PutBack();
        return TxtConversion::Failed;
    }
    TxtConversion result = TxtConversion::Failed;
    try {
        db.Open(dbPath);
        if (CreateTables(db)) {
            ImportTxt(dbPath, db);
            result = db.ExecuteScalarInt(L"SELECT count(*) FROM common;") > 0
                         ? TxtConversion::Ready
                         : TxtConversion::NoStrings;
        }
        db.Close();
    } catch (const CppSQLite3Exception&) {
        db.CloseQuietly();
        result = TxtConversion::Failed;
    }
    if (result != TxtConversion::Ready)
        kept.PutBack();
    return result;
}
