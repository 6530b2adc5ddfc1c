// The settings of the template viewer: its placement, section "TemplateViewer".
#pragma once

struct TemplateViewerSetting {
    const wchar_t* key;
    int defaultValue;
};

struct TemplateViewerSettings {
    const wchar_t* section;
    TemplateViewerSetting x, y, width, height, maximized;
};

extern const TemplateViewerSettings kTemplateViewerSettings;

struct TemplateViewerPlacement {
    int x, y, width, height;
    bool maximized;
};

TemplateViewerPlacement ReadTemplateViewerPlacement();
void WriteTemplateViewerPlacement(const TemplateViewerPlacement& placement);
