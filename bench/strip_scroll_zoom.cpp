// The strip scroll benchmark (StripScrollRun.h) on a screen that draws four device pixels
// per logical pixel (QT_SCALE_FACTOR=4 unless set), so that the strip paints its dots as
// LEDs, as on the board at zoom 4.
#include "StripScrollRun.h"

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR"))
        qputenv("QT_SCALE_FACTOR", "4");
    return StripScrollRun::run(argc, argv);
}
