/*
 * Writes text files as UTF-8 with a byte-order mark and reads text files line by line in several
 * encodings. The writer gathers bytes in m_buffer, sends them out in large blocks and remembers
 * any failure until Close reports it. In the reader, ReadMore adds file bytes to m_raw, Fill has
 * the decodable part turned into m_text, and ReadLine cuts lines from there.
 */
#include "kits/textfile.h"

namespace {

const size_t kWriteBufferSize = 64 * 1024;

// Loops because one call may write less than asked and takes a 32-bit count. Success with zero
// bytes written counts as failure, which keeps the loop from running forever.
bool WriteAll(HANDLE file, const char* data, size_t size) {
    while (size > 0) {
        DWORD chunk = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
        DWORD written = 0;
        if (!WriteFile(file, data, chunk, &written, nullptr) || written == 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

} // namespace

// ---- CTextFileWrite

CTextFileWrite::CTextFileWrite(const wchar_t* path) {
    m_file = CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
    if (m_file == INVALID_HANDLE_VALUE)
        return;
    // The spare 1024 bytes let a short text cross the flush threshold without a reallocation.
    m_buffer.reserve(kWriteBufferSize + 1024);
    Append("\xEF\xBB\xBF", 3);
}

CTextFileWrite::~CTextFileWrite() {
    Close();
}

void CTextFileWrite::Write(const CString& text) {
    if (!IsOpen() || text.IsEmpty())
        return;
    int length = text.GetLength();
    int size =
        WideCharToMultiByte(CP_UTF8, 0, text.GetString(), length, nullptr, 0, nullptr, nullptr);
    if (size <= 0) {
        m_failed = true;
        return;
    }
    size_t old = m_buffer.size();
    m_buffer.resize(old + static_cast<size_t>(size));
    WideCharToMultiByte(CP_UTF8, 0, text.GetString(), length, &m_buffer[old], size, nullptr,
                        nullptr);
    if (m_buffer.size() >= kWriteBufferSize)
        Flush();
}

void CTextFileWrite::WriteEndl() {
    if (IsOpen())
        Append("\r\n", 2);
}

void CTextFileWrite::Append(const char* data, size_t size) {
    m_buffer.append(data, size);
    if (m_buffer.size() >= kWriteBufferSize)
        Flush();
}

void CTextFileWrite::Flush() {
    if (!m_buffer.empty() && !WriteAll(m_file, m_buffer.data(), m_buffer.size()))
        m_failed = true;
    // Cleared after a failed write too: those bytes are dropped, and m_failed keeps the failure
    // for Close.
    m_buffer.clear();
}

// Flushes before the handle goes away. The destructor discards this result, so a caller who needs
// to know about failures must call Close itself.
bool CTextFileWrite::Close() {
    if (!IsOpen())
        return false;
    Flush();
    if (!CloseHandle(m_file))
        m_failed = true;
    m_file = INVALID_HANDLE_VALUE;
    return !m_failed;
}

// ---- CTextFileRead

CTextFileRead::CTextFileRead(const wchar_t* path, size_t bufferSize)
    : m_bufferSize(bufferSize > 0 ? bufferSize : 1) {
    m_file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (m_file == INVALID_HANDLE_VALUE) {
        // With m_eof set and no bytes held, ReadLine returns false at once.
        m_eof = true;
        return;
    }
    // Enough bytes for the longest byte-order mark.
    while (m_raw.size() < 3 && !m_eof)
        ReadMore();
    const auto* b = reinterpret_cast<const unsigned char*>(m_raw.data());
    size_t bom = 0;
    if (m_raw.size() >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) {
        m_encoding = Utf8;
        bom = 3;
    } else if (m_raw.size() >= 2 && b[0] == 0xFF && b[1] == 0xFE) {
        m_encoding = Utf16Le;
        bom = 2;
    } else if (m_raw.size() >= 2 && b[0] == 0xFE && b[1] == 0xFF) {
        m_encoding = Utf16Be;
        bom = 2;
    }
    m_raw.erase(0, bom);
}

CTextFileRead::~CTextFileRead() {
    Close();
}

void CTextFileRead::Close() {
    if (m_file != INVALID_HANDLE_VALUE)
        CloseHandle(m_file);
    m_file = INVALID_HANDLE_VALUE;
    m_eof = true;
    m_raw.clear();
    m_text.clear();
    m_pos = m_scan = 0;
}

// Grows m_raw by a full block, then cuts it to what arrived. A failed read is treated as the end
// of the file.
size_t CTextFileRead::ReadMore() {
    if (m_eof)
        return 0;
    size_t old = m_raw.size();
    DWORD want = m_bufferSize > 0x40000000 ? 0x40000000 : static_cast<DWORD>(m_bufferSize);
    m_raw.resize(old + want);
    DWORD got = 0;
    if (!ReadFile(m_file, &m_raw[old], want, &got, nullptr))
        got = 0;
    m_raw.resize(old + got);
    if (got == 0)
        m_eof = true;
    return got;
}

// Returns false once no bytes are left to read or decode. True does not promise new text: a block
// without a line end may just be kept, and ReadLine calls again.
bool CTextFileRead::Fill() {
    if (m_eof && m_raw.empty())
        return false;
    m_text.erase(0, m_pos);
    // Both positions move with the erased text: m_pos 10 and m_scan 14 become 0 and 4.
    m_scan -= m_pos;
    m_pos = 0;

    size_t old = m_raw.size();
    size_t got = ReadMore();
    size_t count = 0;
    if (m_eof) {
        count = m_raw.size();
    } else if (m_encoding == Utf16Le || m_encoding == Utf16Be) {
        count = m_raw.size() & ~static_cast<size_t>(1);
    } else {
        // ANSI and UTF-8 text is decoded up to the last line-end byte: CR and LF are never part
        // of a multibyte character there. The bytes kept back hold no line end, so only the new
        // bytes need a look.
        for (size_t i = old + got; i > old; --i) {
            char c = m_raw[i - 1];
            if (c == '\r' || c == '\n') {
                // With old 4, got 6 and an LF at index 7, count is 8: the LF is decoded and two
                // bytes wait.
                count = i;
                break;
            }
        }
    }
    DecodeBytes(count);
    m_raw.erase(0, count);
    return true;
}

void CTextFileRead::DecodeBytes(size_t count) {
    if (count == 0)
        return;
    const char* data = m_raw.data();
    if (m_encoding == Utf16Le || m_encoding == Utf16Be) {
        size_t units = count / 2;
        size_t old = m_text.size();
        m_text.resize(old + units);
        const auto* b = reinterpret_cast<const unsigned char*>(data);
        bool big = m_encoding == Utf16Be;
        for (size_t i = 0; i < units; ++i) {
            unsigned lo = b[2 * i + (big ? 1 : 0)];
            unsigned hi = b[2 * i + (big ? 0 : 1)];
            m_text[old + i] = static_cast<wchar_t>(lo | (hi << 8));
        }
        if (count % 2)
            m_text += L'\xFFFD'; // a lone byte at the end of the file
        return;
    }
    UINT codePage = m_encoding == Utf8 ? CP_UTF8 : CP_ACP;
    int size = static_cast<int>(count);
    int n = MultiByteToWideChar(codePage, 0, data, size, nullptr, 0);
    if (n <= 0)
        return;
    size_t old = m_text.size();
    m_text.resize(old + static_cast<size_t>(n));
    MultiByteToWideChar(codePage, 0, data, size, &m_text[old], n);
}

bool CTextFileRead::ReadLine(CString& line) {
    for (;;) {
        size_t end = m_text.find_first_of(L"\r\n", m_scan);
        if (end != std::wstring::npos) {
            // A CR at the end of what is decoded: an LF may follow in the next part.
            if (m_text[end] == L'\r' && end + 1 == m_text.size() && !(m_eof && m_raw.empty())) {
                // Scanning resumes at this CR after more text is decoded. Otherwise a CR LF split
                // between two parts would yield an extra empty line.
                m_scan = end;
                Fill();
                continue;
            }
            line = CString(m_text.substr(m_pos, end - m_pos));
            size_t next = end + 1;
            if (m_text[end] == L'\r' && next < m_text.size() && m_text[next] == L'\n')
                ++next;
            m_pos = m_scan = next;
            return true;
        }
        m_scan = m_text.size();
        if (!Fill()) {
            // Text after the last line end is still returned as a line, but a file ending in a
            // line end gives no empty extra one.
            if (m_pos >= m_text.size())
                return false;
            line = CString(m_text.substr(m_pos));
            m_pos = m_scan = m_text.size();
            return true;
        }
    }
}
