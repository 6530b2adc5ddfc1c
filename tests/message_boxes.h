// Message boxes of the tests: recorded while an object lives and answered as scripted.
#pragma once

#include "framework/msgbox.h"

#include <gtest/gtest.h>

#include <deque>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

struct ShownBox {
    CString text;
    UINT type;
};

// Records every message box while it lives and answers with the given buttons in turn; when
// they run out, with `otherwise`. More than 50 boxes fail the test.
class ScriptedBoxes {
public:
    explicit ScriptedBoxes(std::initializer_list<int> answers = {}, int otherwise = IDCANCEL)
        : m_answers(answers), m_otherwise(otherwise) {
        m_previous =
            SetMessageBoxHandler([this](HWND, const CString& text, const CString&, UINT type) {
                m_boxes.push_back({text, type});
                if (m_boxes.size() > 50) {
                    ADD_FAILURE() << "too many message boxes";
                    return IDCANCEL;
                }
                if (m_answers.empty())
                    return m_otherwise;
                const int answer = m_answers.front();
                m_answers.pop_front();
                return answer;
            });
    }
    ~ScriptedBoxes() { SetMessageBoxHandler(std::move(m_previous)); }
    ScriptedBoxes(const ScriptedBoxes&) = delete;
    ScriptedBoxes& operator=(const ScriptedBoxes&) = delete;

    const std::vector<ShownBox>& Boxes() const { return m_boxes; }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const ShownBox& box : m_boxes)
            texts.push_back(box.text.ToUtf8());
        return texts;
    }
    // Forgets the boxes shown so far.
    void Clear() { m_boxes.clear(); }

private:
    std::deque<int> m_answers;
    int m_otherwise;
    std::vector<ShownBox> m_boxes;
    MessageBoxHandler m_previous;
};

// Records every message box while it lives and answers it with IDOK.
class MessageBoxRecorder : public ScriptedBoxes {
public:
    MessageBoxRecorder() : ScriptedBoxes({}, IDOK) {}
};
