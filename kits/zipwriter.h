// Writes PKZIP archives with deflate-compressed entries.
#pragma once

#include "framework/base.h"

struct ZipArchive;
using HZIP = ZipArchive*;
using ZRESULT = DWORD;

enum : ZRESULT {
    ZR_OK = 0,
    ZR_ARGS = 1,     // null handle, empty entry name or path
    ZR_NOFILE = 2,   // the file to add could not be opened
    ZR_READ = 3,     // the file to add could not be read
    ZR_WRITE = 4,    // the archive could not be written
    ZR_TOOLARGE = 5, // a file of 4 GiB or more, an archive of 4 GiB or more, 65535 entries
    ZR_FLATE = 6,    // the compressor failed
    ZR_NAME = 7,     // the entry name cannot be stored
    ZR_BROKEN = 8,   // an earlier write failure left the archive unusable
    ZR_MEMORY = 9,
};

// Creates (or replaces) the archive file; null when it cannot be created.
HZIP CreateZip(const wchar_t* path);

// Adds the file at sourcePath under entryName (backslashes become forward slashes). The file is
// read with sharing, so a file that another handle holds open for writing can be added. On an
// error the archive stays as it was before the call.
ZRESULT ZipAddFile(HZIP zip, const wchar_t* entryName, const wchar_t* sourcePath);

// The text of a result code, cut to fit the buffer of size characters (zero-terminated).
void FormatZipMessage(ZRESULT code, wchar_t* buffer, int size);

// Writes the central directory and closes the file; frees the handle in every case. ZR_OK when
// the archive was written whole (entries whose adding failed are not in it).
ZRESULT CloseZip(HZIP zip);
