#include "config/template_viewer/template_viewer_settings.h"

#include "shell/settings_file.h"

const TemplateViewerSettings kTemplateViewerSettings = {
    L"TemplateViewer",  {L"DlgX", 250},      {L"DlgY", 250},
    {L"DlgWidth", 600}, {L"DlgHeight", 400}, {L"MAXIMIZED", 0},
};

namespace {
int Read(const TemplateViewerSetting& setting) {
    return ReadSettingInt(kTemplateViewerSettings.section, setting.key, setting.defaultValue);
}
void Write(const TemplateViewerSetting& setting, int value) {
    WriteSettingInt(kTemplateViewerSettings.section, setting.key, value);
}
} // namespace

TemplateViewerPlacement ReadTemplateViewerPlacement() {
    const TemplateViewerSettings& s = kTemplateViewerSettings;
    return {Read(s.x), Read(s.y), Read(s.width), Read(s.height), Read(s.maximized) == 1};
}

void WriteTemplateViewerPlacement(const TemplateViewerPlacement& placement) {
    const TemplateViewerSettings& s = kTemplateViewerSettings;
    Write(s.x, placement.x);
    Write(s.y, placement.y);
    Write(s.width, placement.width);
    Write(s.height, placement.height);
    Write(s.maximized, placement.maximized ? 1 : 0);
}
