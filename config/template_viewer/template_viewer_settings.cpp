/*
 * Moves the viewer's placement between its struct and five separate settings, with width and
 * height stored rather than right and bottom edges.
 */
#include "config/template_viewer/template_viewer_settings.h"

#include "settings/settings_table.h"

TemplateViewerPlacement ReadTemplateViewerPlacement() {
    // The values fill the struct by position, so their order must follow its fields: x, y, width,
    // height, maximized.
    return {ReadSettingNumber(SettingId::TemplateViewerX),
            ReadSettingNumber(SettingId::TemplateViewerY),
            ReadSettingNumber(SettingId::TemplateViewerWidth),
            ReadSettingNumber(SettingId::TemplateViewerHeight),
            ReadSettingFlag(SettingId::TemplateViewerMaximized)};
}

void WriteTemplateViewerPlacement(const TemplateViewerPlacement& placement) {
    WriteSetting(SettingId::TemplateViewerX, placement.x);
    WriteSetting(SettingId::TemplateViewerY, placement.y);
    WriteSetting(SettingId::TemplateViewerWidth, placement.width);
    WriteSetting(SettingId::TemplateViewerHeight, placement.height);
    WriteSetting(SettingId::TemplateViewerMaximized, placement.maximized);
}
