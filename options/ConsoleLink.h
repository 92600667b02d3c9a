#pragma once
// What the options dialog and the settings file need of the console window (frmCtl),
// which implements this. Keeps options/ free of a dependency on route/.
#include "base/Records.h"

class QComboBox;

class ConsoleLink {
public:
    virtual ~ConsoleLink() = default;

    // 0 when the console's OFF button is on, 1 for ON1, 2 for ON2, -1 when none is.
    virtual int BacklightIndex() const = 0;
    // The backlight for a state: picture and label colour.
    virtual void Option4_Click(int index) = 0;

    virtual void GetCtrlDataInfo(CtrlDataInfo& info) const = 0;
    virtual void SetCtrlDataInfo(const CtrlDataInfo& info) = 0;

    // The company list frmCtl.Combo1 and the size of the ticket preview picture.
    virtual QComboBox* CompanyList() = 0;
    virtual void SetPreviewSize(int width, int height) = 0;
};
