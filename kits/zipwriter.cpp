/*
 * Writes a ZIP archive, compressing each source file with zlib as it is read. CreateZip opens the
 * output, ZipAddFile appends a local header, name and deflate stream for one file, and CloseZip
 * appends the central directory and end record built from the entries kept in memory. All of them
 * rely on pos: it is where the next byte goes, and the file pointer must stand there whenever
 * Write runs. An entry joins the list only after its data and patched header are written, so an
 * entry whose adding failed never reaches the directory.
 */
#include "kits/zipwriter.h"

#include <zlib.h>

#include <cstdint>
#include <cwchar>
#include <new>
#include <string>
#include <vector>

namespace {

const uint32_t kLocalHeaderSignature = 0x04034b50;
const uint32_t kCentralHeaderSignature = 0x02014b50;
const uint32_t kEndOfCentralDirSignature = 0x06054b50;
const uint16_t kVersion = 20; // 2.0: deflate
// Made by version 2.0 on VFAT (14): Windows attributes, and a host for which readers take the
// name as it is stored (for MS-DOS hosts some convert it from an OEM code page even when the
// UTF-8 flag is set).
const uint16_t kVersionMadeBy = (14 << 8) | 20;
const uint16_t kMethodDeflate = 8;
const uint16_t kFlagUtf8Name = 1 << 11; // language encoding: the name is UTF-8
const uint32_t kLimit32 = 0xFFFFFFFF;   // sizes and offsets stay below this mark
const size_t kMaxEntries = 0xFFFF;
const size_t kChunk = 256 * 1024;
// The 4-byte signature and five 2-byte fields (version, flags, method, time, date) come first: 4 +
// 10 = 14.
const size_t kCrcOffset = 14; // of the CRC-32 field in the local header

struct ZipEntry {
    std::string name;
    uint16_t flags;
    uint16_t time;
    uint16_t date;
    uint32_t crc;
    uint32_t compressedSize;
    uint32_t size;
    uint32_t offset;
};

void Put16(std::string& out, uint16_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}

// The low half goes first, and Put16 puts the low byte first, whatever the machine's own byte
// order: 0x04034b50 is stored as 50 4B 03 04.
void Put32(std::string& out, uint32_t v) {
    Put16(out, static_cast<uint16_t>(v & 0xFFFF));
    Put16(out, static_cast<uint16_t>(v >> 16));
}

bool WriteAll(HANDLE file, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    // WriteFile takes a 32-bit count, so a larger block goes out in pieces of at most 1 GiB. A
    // call that reports success but writes nothing counts as a failure, or the loop would never
    // end.
    while (size > 0) {
        DWORD chunk = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
        DWORD written = 0;
        if (!WriteFile(file, p, chunk, &written, nullptr) || written == 0)
            return false;
        p += written;
        size -= written;
    }
    return true;
}

bool Seek(HANDLE file, uint64_t pos) {
    LARGE_INTEGER li;
    li.QuadPart = static_cast<LONGLONG>(pos);
    return SetFilePointerEx(file, li, nullptr, FILE_BEGIN) != 0;
}

// The MS-DOS date and time of a file's last write, in local time, clamped to 1980..2107.
void DosTimeOfLastWrite(HANDLE file, uint16_t& dosDate, uint16_t& dosTime) {
    SYSTEMTIME local = {};
    FILETIME written;
    bool ok = false;
    if (GetFileTime(file, nullptr, nullptr, &written)) {
        SYSTEMTIME utc;
        FILETIME localFile;
        ok = FileTimeToSystemTime(&written, &utc) &&
             SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local);
        if (!ok)
            ok = FileTimeToLocalFileTime(&written, &localFile) &&
                 FileTimeToSystemTime(&localFile, &local);
    }
    // The year has 7 bits counted from 1980, so 1980 + 127 = 2107 is the last one. The third
    // SYSTEMTIME member is the day of the week, hence the 0 before the day.
    if (!ok || local.wYear < 1980) {
        local = SYSTEMTIME{1980, 1, 0, 1, 0, 0, 0, 0};
    } else if (local.wYear > 2107) {
        local = SYSTEMTIME{2107, 12, 0, 31, 23, 59, 58, 0};
    }
    dosDate = static_cast<uint16_t>(((local.wYear - 1980) << 9) | (local.wMonth << 5) | local.wDay);
    // Seconds are halved to fit 5 bits, so odd ones are rounded down. 13:45:30 gives 13 << 11 | 45
    // << 5 | 15 = 0x6DAF.
    dosTime =
        static_cast<uint16_t>((local.wHour << 11) | (local.wMinute << 5) | (local.wSecond / 2));
}

// Closes a file handle and ends a deflate stream when the add returns.
struct AddResources {
    HANDLE source = INVALID_HANDLE_VALUE;
    z_stream stream = {};
    bool streamOpen = false;
    ~AddResources() {
        if (streamOpen)
            deflateEnd(&stream);
        if (source != INVALID_HANDLE_VALUE)
            CloseHandle(source);
    }
};

} // namespace

struct ZipArchive {
    HANDLE file = INVALID_HANDLE_VALUE;
    uint64_t pos = 0; // end of the archive so far, where the file pointer stands
    std::vector<ZipEntry> entries;
    bool broken = false;

    ZRESULT Write(const void* data, size_t size) {
        if (!WriteAll(file, data, size))
            return ZR_WRITE;
        pos += size;
        return ZR_OK;
    }

    // Cuts a failed entry off again; without that the archive cannot go on.
    void Rollback(uint64_t start) {
        // SetEndOfFile cuts at the file pointer, so the seek must come first. Once broken is set,
        // ZipAddFile refuses further files and CloseZip writes no directory.
        if (Seek(file, start) && SetEndOfFile(file))
            pos = start;
        else
            broken = true;
    }

    ZRESULT AddEntry(ZipEntry& entry, const wchar_t* sourcePath);
};

// An error return leaves the partly written entry in the file: the caller notes pos beforehand and
// rolls back to it. res releases the source and the stream on each way out.
ZRESULT ZipArchive::AddEntry(ZipEntry& entry, const wchar_t* sourcePath) {
    AddResources res;
    res.source = CreateFileW(sourcePath, GENERIC_READ,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (res.source == INVALID_HANDLE_VALUE)
        return ZR_NOFILE;
    LARGE_INTEGER fileSize;
    if (!GetFileSizeEx(res.source, &fileSize))
        return ZR_READ;
    if (static_cast<uint64_t>(fileSize.QuadPart) >= kLimit32)
        return ZR_TOOLARGE;
    DosTimeOfLastWrite(res.source, entry.date, entry.time);

    std::vector<unsigned char> in(kChunk);
    std::vector<unsigned char> out(kChunk);
    // Negative window bits ask zlib for a raw deflate stream without its own header and checksum,
    // as ZIP entries need; the CRC-32 is computed separately below.
    if (deflateInit2(&res.stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8,
                     Z_DEFAULT_STRATEGY) != Z_OK)
        return ZR_FLATE;
    res.streamOpen = true;

    // The value fits 32 bits because the check in the compression loop keeps pos below kLimit32
    // for each entry that is stored.
    entry.offset = static_cast<uint32_t>(pos);
    std::string header;
    Put32(header, kLocalHeaderSignature);
    Put16(header, kVersion);
    Put16(header, entry.flags);
    Put16(header, kMethodDeflate);
    Put16(header, entry.time);
    Put16(header, entry.date);
    Put32(header, 0); // CRC-32 and sizes are filled in below
    Put32(header, 0);
    Put32(header, 0);
    Put16(header, static_cast<uint16_t>(entry.name.size()));
    Put16(header, 0);
    header += entry.name;
    if (Write(header.data(), header.size()) != ZR_OK)
        return ZR_WRITE;

    uLong crc = crc32(0L, Z_NULL, 0);
    uint64_t total = 0;
    uint64_t compressed = 0;
    int flush = Z_NO_FLUSH;
    int rc = Z_OK;
    do {
        DWORD got = 0;
        if (!ReadFile(res.source, in.data(), static_cast<DWORD>(in.size()), &got, nullptr))
            return ZR_READ;
        total += got;
        if (total >= kLimit32)
            return ZR_TOOLARGE; // the file grew while it was read
        crc = crc32(crc, in.data(), got);
        // An empty read marks the end of the file, so one last round without input finishes the
        // stream. An empty source goes straight to Z_FINISH and still yields a short, complete
        // stream.
        flush = got == 0 ? Z_FINISH : Z_NO_FLUSH;
        res.stream.next_in = in.data();
        res.stream.avail_in = got;
        // A completely filled output buffer may mean that more is waiting, so deflate runs again
        // until it leaves room. A repeat that finds nothing to do returns Z_BUF_ERROR, which is no
        // failure; only Z_STREAM_ERROR stops the loop here.
        do {
            res.stream.next_out = out.data();
            res.stream.avail_out = static_cast<uInt>(out.size());
            rc = deflate(&res.stream, flush);
            if (rc == Z_STREAM_ERROR)
                return ZR_FLATE;
            size_t have = out.size() - res.stream.avail_out;
            compressed += have;
            // Tested before writing, so compressed data never takes the archive up to the 32-bit
            // mark. This bounds the compressed total as well.
            if (pos + have >= kLimit32)
                return ZR_TOOLARGE;
            if (have > 0 && Write(out.data(), have) != ZR_OK)
                return ZR_WRITE;
        } while (res.stream.avail_out == 0);
    } while (flush != Z_FINISH);
    if (rc != Z_STREAM_END)
        return ZR_FLATE;

    entry.crc = static_cast<uint32_t>(crc);
    entry.compressedSize = static_cast<uint32_t>(compressed);
    entry.size = static_cast<uint32_t>(total);
    std::string sizes;
    Put32(sizes, entry.crc);
    Put32(sizes, entry.compressedSize);
    Put32(sizes, entry.size);
    // These 12 bytes go through WriteAll, not Write, because they overwrite header fields and must
    // not advance pos. For an entry at offset 1000 they cover 1014 to 1025; the seek back to pos
    // lets the next Write append again.
    if (!Seek(file, uint64_t(entry.offset) + kCrcOffset) ||
        !WriteAll(file, sizes.data(), sizes.size()) || !Seek(file, pos))
        return ZR_WRITE;
    return ZR_OK;
}

HZIP CreateZip(const wchar_t* path) {
    if (!path || !*path)
        return nullptr;
    HANDLE file = CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return nullptr;
    auto* zip = new (std::nothrow) ZipArchive;
    if (!zip) {
        CloseHandle(file);
        return nullptr;
    }
    zip->file = file;
    return zip;
}

ZRESULT ZipAddFile(HZIP zip, const wchar_t* entryName, const wchar_t* sourcePath) {
    if (!zip || !entryName || !*entryName || !sourcePath || !*sourcePath)
        return ZR_ARGS;
    if (zip->broken)
        return ZR_BROKEN;
    // The end record counts entries in 16 bits: the 65535th is accepted, the next one refused.
    if (zip->entries.size() >= kMaxEntries)
        return ZR_TOOLARGE;

    try {
        ZipEntry entry = {};
        int length = static_cast<int>(wcslen(entryName));
        // The first call measures and the second fills. WC_ERR_INVALID_CHARS makes an unpaired
        // surrogate fail with 0, which becomes ZR_NAME; the upper bound comes from the 16-bit name
        // length field. The length is passed explicitly, so no terminator is counted.
        int size = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, entryName, length, nullptr, 0,
                                       nullptr, nullptr);
        if (size <= 0 || size > 0xFFFF)
            return ZR_NAME;
        entry.name.resize(static_cast<size_t>(size));
        WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, entryName, length, &entry.name[0], size,
                            nullptr, nullptr);
        // Each byte of a multi-byte UTF-8 character is 0x80 or above, so a backslash byte is
        // always a real backslash. A pure ASCII name leaves the flag clear.
        for (char& c : entry.name) {
            if (c == '\\')
                c = '/';
            if (static_cast<unsigned char>(c) >= 0x80)
                entry.flags = kFlagUtf8Name;
        }

        uint64_t start = zip->pos;
        ZRESULT result = zip->AddEntry(entry, sourcePath);
        if (result == ZR_OK)
            zip->entries.push_back(std::move(entry));
        else
            zip->Rollback(start);
        return result;
    } catch (const std::bad_alloc&) {
        return ZR_MEMORY;
    }
}

ZRESULT CloseZip(HZIP zip) {
    if (!zip)
        return ZR_ARGS;
    ZRESULT result = ZR_OK;
    if (zip->broken) {
        result = ZR_BROKEN;
    } else {
        try {
            std::string dir;
            for (const ZipEntry& e : zip->entries) {
                Put32(dir, kCentralHeaderSignature);
                Put16(dir, kVersionMadeBy);
                Put16(dir, kVersion);
                Put16(dir, e.flags);
                Put16(dir, kMethodDeflate);
                Put16(dir, e.time);
                Put16(dir, e.date);
                Put32(dir, e.crc);
                Put32(dir, e.compressedSize);
                Put32(dir, e.size);
                Put16(dir, static_cast<uint16_t>(e.name.size()));
                Put16(dir, 0); // extra field
                Put16(dir, 0); // comment
                Put16(dir, 0); // disk number
                Put16(dir, 0); // internal attributes
                Put32(dir, FILE_ATTRIBUTE_ARCHIVE);
                Put32(dir, e.offset);
                dir += e.name;
            }
            uint16_t count = static_cast<uint16_t>(zip->entries.size());
            // Taken before the end record joins the same string, so it covers the directory
            // records only.
            uint32_t dirSize = static_cast<uint32_t>(dir.size());
            Put32(dir, kEndOfCentralDirSignature);
            Put16(dir, 0);
            Put16(dir, 0);
            Put16(dir, count);
            Put16(dir, count);
            Put32(dir, dirSize);
            // The directory has not been written yet, so pos is still the offset at which it will
            // start.
            Put32(dir, static_cast<uint32_t>(zip->pos));
            Put16(dir, 0);
            result = zip->Write(dir.data(), dir.size());
        } catch (const std::bad_alloc&) {
            result = ZR_MEMORY;
        }
    }
    // Closing can fail too, but an earlier error takes precedence in the result. The handle is
    // freed either way, so the caller must not use zip again.
    if (!CloseHandle(zip->file) && result == ZR_OK)
        result = ZR_WRITE;
    delete zip;
    return result;
}

void FormatZipMessage(ZRESULT code, wchar_t* buffer, int size) {
    if (!buffer || size <= 0)
        return;
    const wchar_t* text = nullptr;
    switch (code) {
    case ZR_OK:
        text = L"No error.";
        break;
    case ZR_ARGS:
        text = L"Invalid argument: no archive, or an empty entry name or file path.";
        break;
    case ZR_NOFILE:
        text = L"The file to add to the archive could not be opened.";
        break;
    case ZR_READ:
        text = L"The file to add to the archive could not be read.";
        break;
    case ZR_WRITE:
        text = L"The archive could not be written (is the disk full or write-protected?).";
        break;
    case ZR_TOOLARGE:
        text = L"The archive cannot hold this file: files and archives must stay below 4 GB, "
               L"with at most 65535 entries.";
        break;
    case ZR_FLATE:
        text = L"The file could not be compressed.";
        break;
    case ZR_NAME:
        text = L"The entry name cannot be stored in the archive.";
        break;
    case ZR_BROKEN:
        text = L"An earlier write error has left the archive unusable.";
        break;
    case ZR_MEMORY:
        text = L"Not enough memory to write the archive.";
        break;
    }
    wchar_t unknown[64];
    if (!text) {
        swprintf(unknown, 64, L"Unknown archive error %lu.", static_cast<unsigned long>(code));
        text = unknown;
    }
    // One place is kept for the terminator: a size of 10 copies at most 9 characters, and a size
    // of 1 gives an empty string.
    size_t max = static_cast<size_t>(size) - 1;
    size_t n = wcslen(text);
    if (n > max)
        n = max;
    wmemcpy(buffer, text, n);
    buffer[n] = L'\0';
}
