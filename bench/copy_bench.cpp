// Speed of the database copy: a database of about 10 MB and one of about 100 MB (strings of
// realistic sizes, every tenth an RTF text of several KB, and a dictionary) copied to its
// working copy and back with CopyDatabase, against a floor measured in the same run between the
// same two files: SQLite's own copy of the same tables, straight through its C interface
// (ATTACH, then in one transaction the old tables renamed, new ones made and filled by
// INSERT ... SELECT *, the old ones dropped). The rounds interleave the copies and the floors.
// Prints the figures and, last, one line per figure and size with the median of the rounds' ratios;
// it judges nothing.
#include "bench/bench_clock.h"
#include "framework/msgbox.h"
#include "store/cppsqlite3.h"
#include "store/database_copy.h"
#include "store/schema.h"

#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kRounds = 5;

// A small generator of the same texts in every run.
class Random {
public:
    unsigned Next(unsigned bound) {
        m_state = m_state * 1103515245u + 12345u;
        return (m_state >> 8) % bound;
    }

private:
    uint32_t m_state = 20270104u;
};

const wchar_t* const kWords[] = {L"Angebot", L"Rechnung", L"thanks",   L"regards", L"Köln",
                                 L"Grüße",   L"order",    L"delivery", L"Straße",  L"it's",
                                 L"please",  L"Termin",   L"invoice",  L"Ключ",    L"support"};

CString Words(Random& random, int characters) {
    CString text;
    while (text.GetLength() < characters) {
        text += kWords[random.Next(sizeof(kWords) / sizeof(kWords[0]))];
        text += random.Next(12) == 0 ? L".\r\n" : L" ";
    }
    return text;
}

CString RtfText(Random& random, int characters) {
    CString rtf = L"{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}"
                  L"{\\colortbl ;\\red255\\green0\\blue0;}\\viewkind4\\uc1\\pard\\f0\\fs20 ";
    while (rtf.GetLength() < characters) {
        rtf += Words(random, 60 + static_cast<int>(random.Next(200)));
        rtf += random.Next(3) == 0 ? L"{\\b\\cf1 " + Words(random, 20) + L"}" : CString();
        rtf += L"\\par\r\n";
    }
    return rtf + L"}";
}

// Strings in folders of 100 (every tenth an RTF text of 4 to 12 KB, the others plain texts of
// 100 to 1,500 characters) until the texts reach about megabytes MB in the file, which holds
// them as UTF-16, and a dictionary of 300 entries.
void MakeDatabase(const CString& path, int megabytes) {
    DeleteFileW(path);
    CppSQLite3DB db;
    db.Open(path);
    CreateTables(db);
    db.Close();
    sqlite3* raw = nullptr;
    sqlite3_open16(path.GetString(), &raw);
    sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare16_v2(raw, L"INSERT INTO common VALUES(?,?,?,?,?,?,?,0,0,0,'','')", -1, &insert,
                         nullptr);
    Random random;
    const long long wanted = static_cast<long long>(megabytes) * 1024 * 1024;
    long long bytes = 0;
    int id = 0;
    int folder = 0;
    int position = 100;
    while (bytes < wanted) {
        if (position == 100) {
            ++id;
            folder = id;
            position = 0;
            CString name;
            name.Format(L"Folder %d", id);
            sqlite3_bind_int(insert, 1, id);
            sqlite3_bind_int(insert, 2, 0);
            sqlite3_bind_int(insert, 3, id);
            sqlite3_bind_int(insert, 4, 0);
            sqlite3_bind_text16(insert, 5, name.GetString(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text16(insert, 6, L"", -1, SQLITE_STATIC);
            sqlite3_bind_int(insert, 7, 0);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        ++id;
        ++position;
        const bool rtf = position % 10 == 0;
        const CString data = rtf ? RtfText(random, 4000 + static_cast<int>(random.Next(8000)))
                                 : Words(random, 100 + static_cast<int>(random.Next(1400)));
        CString name;
        name.Format(L"String %d-%02d %s", folder, position, Words(random, 12).GetString());
        sqlite3_bind_int(insert, 1, id);
        sqlite3_bind_int(insert, 2, folder);
        sqlite3_bind_int(insert, 3, position);
        sqlite3_bind_int(insert, 4, rtf ? 1 : 2);
        sqlite3_bind_text16(insert, 5, name.GetString(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text16(insert, 6, data.GetString(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 7, position % 7 == 0 ? 1 : 0);
        sqlite3_step(insert);
        sqlite3_reset(insert);
        bytes += 2 * (name.GetLength() + data.GetLength());
    }
    sqlite3_finalize(insert);
    sqlite3_prepare16_v2(raw, L"INSERT INTO dictionary VALUES(?,0,?,2,?,?,0,0,'','')", -1, &insert,
                         nullptr);
    for (int entry = 1; entry <= 300; ++entry) {
        CString key;
        key.Format(L"key%d", entry);
        const CString value = Words(random, 20 + static_cast<int>(random.Next(200)));
        sqlite3_bind_int(insert, 1, entry);
        sqlite3_bind_int(insert, 2, entry);
        sqlite3_bind_text16(insert, 3, key.GetString(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text16(insert, 4, value.GetString(), -1, SQLITE_TRANSIENT);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(raw);
}

double FileMegabytes(const CString& path) {
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    GetFileAttributesExW(path, GetFileExInfoStandard, &data);
    return (static_cast<double>(data.nFileSizeHigh) * 4294967296.0 + data.nFileSizeLow) /
           (1024.0 * 1024.0);
}

int Exec(sqlite3* db, const std::string& sql) {
    char* error = nullptr;
    const int result = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    if (result != SQLITE_OK) {
        std::printf("floor: %s: %s\n", sql.c_str(), error ? error : "?");
        sqlite3_free(error);
    }
    return result;
}

// SQLite's own copy of both tables from source into target, the least that replaces the
// target's tables in one transaction while the old ones stay until the new ones are filled:
// the old tables renamed, new ones made and filled by INSERT ... SELECT *, the old ones
// dropped. The time it took.
double FloorCopy(const CString& source, const CString& target) {
    const double start = Now();
    sqlite3* db = nullptr;
    sqlite3_open16(target.GetString(), &db);
    sqlite3_stmt* attach = nullptr;
    sqlite3_prepare_v2(db, "ATTACH DATABASE ? AS src", -1, &attach, nullptr);
    sqlite3_bind_text16(attach, 1, source.GetString(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(attach) != SQLITE_DONE)
        std::printf("floor: ATTACH: %s\n", sqlite3_errmsg(db));
    sqlite3_finalize(attach);
    Exec(db, "BEGIN");
    Exec(db, "ALTER TABLE main.common RENAME TO floor_common");
    Exec(db, "ALTER TABLE main.dictionary RENAME TO floor_dictionary");
    Exec(db, CString(kCommonTableDefinition).ToUtf8());
    Exec(db, CString(kDictionaryTableDefinition).ToUtf8());
    Exec(db, "INSERT INTO main.common SELECT * FROM src.common");
    Exec(db, "INSERT INTO main.dictionary SELECT * FROM src.dictionary");
    Exec(db, "DROP TABLE main.floor_common");
    Exec(db, "DROP TABLE main.floor_dictionary");
    Exec(db, "COMMIT");
    Exec(db, "DETACH DATABASE src");
    sqlite3_close(db);
    return Now() - start;
}

double TimedCopy(const CString& source, const CString& target) {
    const double start = Now();
    if (!CopyDatabase(source, target, false))
        std::printf("CopyDatabase failed\n");
    return Now() - start;
}

struct Figures {
    int megabytes = 0;
    double fileMegabytes = 0;
    int rows = 0;
    std::vector<double> to, back, floorTo, floorBack, ratioTo, ratioBack;
};

} // namespace

int wmain() {
    SetMessageBoxHandler([](HWND, const CString& text, const CString&, UINT) {
        std::printf("message box: %s\n", text.ToUtf8().c_str());
        return IDOK;
    });
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    std::vector<Figures> all;
    for (int megabytes : {10, 100}) {
        CString database, work;
        database.Format(L"%scopy_bench_%lu_%d.db", temp, GetCurrentProcessId(), megabytes);
        work.Format(L"%scopy_bench_%lu_%d_work.db", temp, GetCurrentProcessId(), megabytes);
        MakeDatabase(database, megabytes);
        DeleteFileW(work);
        Figures f;
        f.megabytes = megabytes;
        f.fileMegabytes = FileMegabytes(database);
        {
            CppSQLite3DB db;
            db.Open(database);
            f.rows = db.ExecuteScalarInt(L"SELECT count(*) FROM common");
        }
        // The first copy makes the working copy; it and a floor each way warm the file cache.
        TimedCopy(database, work);
        FloorCopy(database, work);
        FloorCopy(work, database);
        for (int round = 0; round < kRounds; ++round) {
            const double floorTo = FloorCopy(database, work);
            const double to = TimedCopy(database, work);
            const double floorBack = FloorCopy(work, database);
            const double back = TimedCopy(work, database);
            f.to.push_back(to);
            f.back.push_back(back);
            f.floorTo.push_back(floorTo);
            f.floorBack.push_back(floorBack);
            f.ratioTo.push_back(to / floorTo);
            f.ratioBack.push_back(back / floorBack);
        }
        {
            CppSQLite3DB db;
            db.Open(work);
            if (db.ExecuteScalarInt(L"SELECT count(*) FROM common") != f.rows)
                std::printf("the working copy lost rows\n");
        }
        DeleteFileW(database);
        DeleteFileW(work);
        all.push_back(f);
    }

    std::printf("Times in ms, medians of %d rounds; ratio: the median of the rounds' copy time / "
                "floor of the same round.\n"
                "floor: SQLite's own copy of the same tables between the same files (ATTACH; in "
                "one transaction the old tables renamed, new ones made and filled by INSERT ... "
                "SELECT *, the old ones dropped).\n\n",
                kRounds);
    std::printf("size  file MB    rows |  to working copy   floor  ratio |  copy back   floor  "
                "ratio\n");
    for (const Figures& f : all) {
        std::printf("%4d %8.1f %7d | %16.1f %7.1f %6.2f | %10.1f %7.1f %6.2f\n", f.megabytes,
                    f.fileMegabytes, f.rows, Median(f.to), Median(f.floorTo), Median(f.ratioTo),
                    Median(f.back), Median(f.floorBack), Median(f.ratioBack));
    }
    std::printf("\n");
    for (const Figures& f : all) {
        std::printf("copy to working copy at %d MB: ratio %.2f\n", f.megabytes, Median(f.ratioTo));
        std::printf("copy back at %d MB: ratio %.2f\n", f.megabytes, Median(f.ratioBack));
    }
    return 0;
}
