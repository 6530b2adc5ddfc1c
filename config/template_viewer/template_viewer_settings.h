// The settings of the template viewer: its placement (keys in settings/settings_table.h).
#pragma once

struct TemplateViewerPlacement {
    int x, y, width, height;
    bool maximized;
};

TemplateViewerPlacement ReadTemplateViewerPlacement();
void WriteTemplateViewerPlacement(const TemplateViewerPlacement& placement);
