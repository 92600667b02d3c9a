// The strip scroll benchmark (StripScrollRun.h) at the screen's own scale: the board at
// zoom 1.
#include "StripScrollRun.h"

int main(int argc, char** argv)
{
    return StripScrollRun::run(argc, argv);
}
