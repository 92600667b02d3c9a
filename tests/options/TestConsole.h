#pragma once
// A stand-in for the console window: it keeps what the options dialog and the settings
// file hand it and answers with a backlight state the test chooses.
#include "options/ConsoleLink.h"

#include <QComboBox>
#include <QSize>
#include <vector>

class TestConsole : public ConsoleLink {
public:
    int backlight = 0;
    std::vector<int> option4Clicks;
    CtrlDataInfo ctrl;
    int setCtrlCalls = 0;
    QComboBox companies;
    QSize previewSize;

    int BacklightIndex() const override { return backlight; }
    void Option4_Click(int index) override { option4Clicks.push_back(index); }
    void GetCtrlDataInfo(CtrlDataInfo& info) const override { info = ctrl; }
    void SetCtrlDataInfo(const CtrlDataInfo& info) override
    {
        ctrl = info;
        ++setCtrlCalls;
    }
    QComboBox* CompanyList() override { return &companies; }
    void SetPreviewSize(int width, int height) override { previewSize = QSize(width, height); }
};
