// The name of the operating system the program runs on.
#include "companion/LVP4Res.h"

#include "base/Cp932.h"

#include <QSysInfo>

namespace LVP4Res {

QByteArray GetOsInfo()
{
    QString name = QSysInfo::prettyProductName();
    if (name.isEmpty())
        name = QSysInfo::kernelType();
    return Cp932::fromUnicode(name);
}

} // namespace LVP4Res
