// Text files line by line: a UTF-8 writer and a reader that follows the byte-order mark.
#pragma once

#include "framework/cstring.h"

#include <string>

// Creates (or replaces) a file and writes UTF-8 text after a byte-order mark. Writes are
// buffered; Close or destruction puts the rest on disk.
class CTextFileWrite : NonCopyable {
public:
    explicit CTextFileWrite(const wchar_t* path);
    ~CTextFileWrite();

    bool IsOpen() const { return m_file != INVALID_HANDLE_VALUE; }

    // Appends the text encoded as UTF-8.
    void Write(const CString& text);
    // Appends CR LF.
    void WriteEndl();
    // Ends the file; false when the file was never open or some part could not be written.
    bool Close();

private:
    void Append(const char* data, size_t size);
    void Flush();

    HANDLE m_file = INVALID_HANDLE_VALUE;
    std::string m_buffer;
    bool m_failed = false;
};

// Reads a text file line by line. UTF-16 LE, UTF-16 BE and UTF-8 files are recognised by their
// byte-order mark; a file without one is read in the system's ANSI code page.
class CTextFileRead : NonCopyable {
public:
    enum Encoding { Ansi, Utf8, Utf16Le, Utf16Be };

    // bufferSize: bytes read from the file at a time.
    explicit CTextFileRead(const wchar_t* path, size_t bufferSize = 1 << 20);
    ~CTextFileRead();

    bool IsOpen() const { return m_file != INVALID_HANDLE_VALUE; }
    Encoding GetEncoding() const { return m_encoding; }

    // The next line without its line end (CR, LF or CR LF); false at the end of the file.
    bool ReadLine(CString& line);
    void Close();

private:
    // Reads more of the file and decodes what can be decoded; false when nothing is left.
    bool Fill();
    // Appends up to one buffer of bytes to m_raw; returns how many were read.
    size_t ReadMore();
    void DecodeBytes(size_t count);

    HANDLE m_file = INVALID_HANDLE_VALUE;
    Encoding m_encoding = Ansi;
    size_t m_bufferSize;
    std::string m_raw;   // bytes read but not yet decoded
    std::wstring m_text; // decoded text; m_pos is the start of the next line
    size_t m_pos = 0;
    size_t m_scan = 0; // m_text before this index holds no line end after m_pos
    bool m_eof = false;
};
