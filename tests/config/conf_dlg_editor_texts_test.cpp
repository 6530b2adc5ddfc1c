// Long texts and texts that could not be read, in the editors of the configuration window over
// a real database: nothing is cut, and nothing unread is written.
#include "conf_dlg_fixture.h"

#include <string>

namespace {

// length characters in lines of 80 (CR LF included), each starting with its number.
CString LongText(int length) {
    std::wstring text;
    text.reserve(static_cast<size_t>(length) + 80);
    for (int line = 0; static_cast<int>(text.size()) < length; ++line) {
        wchar_t head[16];
        swprintf(head, 16, L"%06d ", line);
        std::wstring row = head;
        row.append(78 - row.size(), static_cast<wchar_t>(L'a' + line % 26));
        text += row + L"\r\n";
    }
    text.resize(static_cast<size_t>(length));
    // No line break at the end.
    for (size_t i = text.size() - 2; i < text.size(); ++i) {
        if (text[i] == L'\r' || text[i] == L'\n')
            text[i] = L'z';
    }
    return CString(text.c_str());
}

// RTF of such a text: a paragraph for each line.
CString RtfOfLines(const CString& text) {
    CString body = text;
    body.Replace(L"\r\n", L"\\par ");
    return L"{\\rtf1\\ansi " + body + L"}";
}

// length characters of one paragraph of words.
CString Words(int length) {
    std::wstring text;
    for (int i = 0; static_cast<int>(text.size()) < length; ++i)
        text += i % 2 ? L"word " : L"text ";
    text.resize(static_cast<size_t>(length));
    return CString(text.c_str());
}

constexpr int kLongPlainId = 6;
constexpr int kLongRichId = 7;
constexpr int kLongLength = 40000;

class ConfDlgEditorTextsTest : public ConfDlgFixture {
protected:
    void SetUp() override {
        ConfDlgFixture::SetUp();
        PutStandardRows();
        m_longPlain = LongText(kLongLength);
        m_longRich = LongText(kLongLength);
        CppSQLite3DB db;
        db.Open(CommonDb());
        db.ExecuteCommand(L"UPDATE common SET data='{\\rtf1\\ansi rich words}' WHERE id=5");
        db.ExecuteCommand(Sql(L"INSERT INTO common VALUES(%i,0,4,2,'Long','", kLongPlainId) +
                          m_longPlain + L"',0,0,0,0,'','')");
        db.ExecuteCommand(Sql(L"INSERT INTO common VALUES(%i,0,5,1,'LongRich','", kLongRichId) +
                          RtfOfLines(m_longRich) + L"',0,0,0,0,'','')");
    }

    void TearDown() override {
        SetKeys(false, false);
        ConfDlgFixture::TearDown();
    }

    // The thread's key state that GetKeyState reads.
    static void SetKeys(bool ctrl, bool shift) {
        BYTE keys[256] = {};
        ::GetKeyboardState(keys);
        keys[VK_CONTROL] = ctrl ? 0x80 : 0;
        keys[VK_SHIFT] = shift ? 0x80 : 0;
        ::SetKeyboardState(keys);
    }

    // A paste key (Ctrl+V, or Shift+Insert) in an editor as the message loop delivers it:
    // through the window's keyboard map, then translated and dispatched.
    void PressPasteKey(HWND target, bool shiftInsert = false) {
        SetKeys(!shiftInsert, shiftInsert);
        const UINT key = shiftInsert ? VK_INSERT : 'V';
        const LPARAM scan = static_cast<LPARAM>(::MapVirtualKeyW(key, MAPVK_VK_TO_VSC)) << 16;
        MSG msg = {target, WM_KEYDOWN, key, 1 | scan, 0, {0, 0}};
        if (!conf()->PreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        PumpPending();
        SetKeys(false, false);
    }

    // Keys typed at the start and at the end of the editor's text.
    static void TypeAtBothEnds(HWND editor, wchar_t first, wchar_t last) {
        ::SendMessageW(editor, EM_SETSEL, 0, 0);
        ::SendMessageW(editor, WM_CHAR, first, 0);
        ::SendMessageW(editor, EM_SETSEL, 0x7FFFFFFF, 0x7FFFFFFF);
        ::SendMessageW(editor, WM_CHAR, last, 0);
    }

    HWND PlainEditor() const { return conf()->m_edit.m_hWnd; }
    HWND RichEditor() const { return conf()->m_richEdit.GetRichEditCtrl().m_hWnd; }
    CString Data(int id) const {
        return Cell(CommonDb(), Sql(L"select data from common where id=%i", id));
    }
    static bool IsReadOnly(HWND editor) {
        return (::GetWindowLongW(editor, GWL_STYLE) & ES_READONLY) != 0;
    }

    CString m_longPlain;
    CString m_longRich;
};

TEST_F(ConfDlgEditorTextsTest, MegabyteOfClipboardTextIsStoredWholeInAPlainString) {
    Open();
    const CString big = LongText(1024 * 1024);
    CopyTextToClipboardForTest(big);

    // F3 pastes the clipboard into the new string.
    Select(L"Single");
    m_addAnswer = {L"Big", 2, false};
    MSG f3 = {ctree().m_hWnd, WM_KEYDOWN, VK_F3, 0, 0, {0, 0}};
    EXPECT_TRUE(conf()->PreTranslateMessage(&f3));
    ASSERT_NE(Item(L"Big"), nullptr);
    EXPECT_TRUE(conf()->SaveCurrentItemText(nullptr));
    const CString added = Data(ctree().GetItemId(Item(L"Big")));
    EXPECT_EQ(added.GetLength(), big.GetLength());
    EXPECT_TRUE(added == big);

    // Ctrl+V over the whole text of a string; leaving it saves.
    Select(L"Single");
    conf()->m_edit.SetSel(0, -1);
    PressPasteKey(PlainEditor());
    Select(L"Alpha");
    const CString pasted = Data(4);
    EXPECT_EQ(pasted.GetLength(), big.GetLength());
    EXPECT_TRUE(pasted == big);
    EXPECT_TRUE(m_shown.empty());
}

TEST_F(ConfDlgEditorTextsTest, LongStoredStringsTakeTypedKeys) {
    const struct {
        const wchar_t* name;
        int id;
        bool rtf;
    } cases[] = {{L"Long", kLongPlainId, false}, {L"LongRich", kLongRichId, true}};
    Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(CString(c.name).ToUtf8());
        Select(c.name);
        TypeAtBothEnds(c.rtf ? RichEditor() : PlainEditor(), L'<', L'>');
        // Saved on leaving, read again on coming back.
        Select(L"Single");
        Select(c.name);
        const CString text =
            c.rtf ? conf()->m_richEdit.GetPlainText() : conf()->m_edit.GetWindowText();
        const CString expected = L"<" + (c.rtf ? m_longRich : m_longPlain) + L">";
        EXPECT_EQ(text.GetLength(), expected.GetLength());
        EXPECT_TRUE(text == expected);
        if (!c.rtf) {
            EXPECT_TRUE(Data(c.id) == expected);
        }
    }
    EXPECT_TRUE(m_shown.empty());
}

TEST_F(ConfDlgEditorTextsTest, LongPlainStringConvertedToRtfIsWholeAndTakesTypedKeys) {
    Open();
    Select(L"Long");
    conf()->OnConvertToRtf();
    ASSERT_EQ(Number(CommonDb(), Sql(L"select type from common where id=%i", kLongPlainId)), 1);
    TypeAtBothEnds(RichEditor(), L'<', L'>');
    Select(L"Single");
    Select(L"Long");
    const CString text = conf()->m_richEdit.GetPlainText();
    const CString expected = L"<" + m_longPlain + L">";
    EXPECT_EQ(text.GetLength(), expected.GetLength());
    EXPECT_TRUE(text == expected);
}

TEST_F(ConfDlgEditorTextsTest, PasteBeyondTheRtfLimitIsRefusedAndSaidSo) {
    Open();
    Select(L"Rich");
    const long limit = conf()->m_richEdit.GetRichEditCtrl().GetLimitText();
    CopyTextToClipboardForTest(Words(limit + 100));
    for (bool shiftInsert : {false, true}) {
        SCOPED_TRACE(shiftInsert ? "Shift+Insert" : "Ctrl+V");
        m_shown.clear();
        ::SendMessageW(RichEditor(), EM_SETSEL, 0, -1);
        PressPasteKey(RichEditor(), shiftInsert);
        EXPECT_TRUE(ShownStartingWith(L"Verbantine: The text does not fit into the string",
                                      MB_ICONEXCLAMATION));
        const CString text = conf()->m_richEdit.GetPlainText();
        EXPECT_EQ(text.GetLength(), 10);
        EXPECT_TRUE(text == L"rich words");
        EXPECT_FALSE(conf()->HasUnsavedText());
    }

    // F3 with it: the new RTF string stays empty.
    m_shown.clear();
    m_addAnswer = {L"New rich", 1, false};
    conf()->OnAddItem();
    ASSERT_NE(Item(L"New rich"), nullptr);
    EXPECT_TRUE(ShownStartingWith(L"Verbantine: The text does not fit into the string",
                                  MB_ICONEXCLAMATION));
    EXPECT_EQ(conf()->m_richEdit.GetPlainText().GetLength(), 0);
    EXPECT_FALSE(conf()->HasUnsavedText());

    // A long string loaded has room to grow: half a limit more goes in.
    m_shown.clear();
    Select(L"LongRich");
    const CString half = Words(limit / 2);
    CopyTextToClipboardForTest(half);
    ::SendMessageW(RichEditor(), EM_SETSEL, 0, 0);
    PressPasteKey(RichEditor());
    EXPECT_TRUE(m_shown.empty());
    Select(L"Single");
    Select(L"LongRich");
    EXPECT_EQ(conf()->m_richEdit.GetPlainText().GetLength(),
              half.GetLength() + m_longRich.GetLength());
}

TEST_F(ConfDlgEditorTextsTest, StringWhoseTextWasNotReadIsReadOnlyAndNotSaved) {
    const struct {
        const wchar_t* name;
        int id;
        bool rtf;
    } cases[] = {{L"Single", 4, false}, {L"Rich", 5, true}};
    Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(CString(c.name).ToUtf8());
        Select(L"Alpha");
        const CString stored = Data(c.id);
        m_shown.clear();
        {
            DatabaseReadLock lock(CommonDb());
            Select(c.name);
        }
        ASSERT_TRUE(ShownStartingWith(L"Verbantine: Can't get item's string.\n Error # 22  - "));
        const HWND editor = c.rtf ? RichEditor() : PlainEditor();
        EXPECT_TRUE(IsReadOnly(editor));
        if (c.rtf) {
            EXPECT_FALSE(::IsWindowEnabled(conf()->m_richEdit.GetToolbar().m_hWnd));
        }

        // Keys, a paste, a macro and the conversions change nothing; leaving writes nothing.
        TypeAtBothEnds(editor, L'x', L'y');
        conf()->InsertMacroText(L"%Clip()%");
        CopyTextToClipboardForTest(L"pasted");
        PressPasteKey(editor);
        conf()->OnConvertToRtf();
        conf()->OnConvertToText();
        EXPECT_TRUE(conf()->SaveCurrentItemText(nullptr));
        Select(L"Alpha");
        EXPECT_TRUE(Data(c.id) == stored);
        EXPECT_EQ(Number(CommonDb(), Sql(L"select type from common where id=%i", c.id)),
                  c.rtf ? 1 : 2);

        // Read on the next selection, the text is edited and saved again.
        Select(c.name);
        EXPECT_FALSE(IsReadOnly(editor));
        TypeAtBothEnds(editor, L'<', L'>');
        Select(L"Alpha");
        if (c.rtf) {
            EXPECT_NE(Data(c.id).Find(L"<rich words>"), -1);
        } else {
            EXPECT_EQ(Data(c.id), L"<single>");
        }
    }
}

} // namespace
