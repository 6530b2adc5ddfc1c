// The settings of the configuration window: one table of keys with their defaults and limits.
#pragma once

enum class ConfDlgSetting {
    X, // left of the normal window rectangle, screen pixels
    Y, // its top
    Width,
    Height,
    Maximized, // 1: the window was maximised when it closed
    SplitterPos,
    View,       // the ViewMode the window opens in
    CustomFont, // read only: non-zero gives the window the selection tree's font
};

// The stored value; a value outside the key's limits reads as its default.
int ReadConfDlgSetting(ConfDlgSetting setting);
// Writes the value as decimal text.
void WriteConfDlgSetting(ConfDlgSetting setting, int value);
