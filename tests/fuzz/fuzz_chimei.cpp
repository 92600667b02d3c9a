// Stop names of arbitrary bytes on the strip: odd lengths, lone lead bytes, bytes that
// are no code-page-932 character, under every font rule and layout, drawn, scrolled
// and painted.
#include "FuzzSupport.h"

#include "base/Cp932.h"
#include "stopname/ChimeiCtl_A.h"

#include <QImage>

namespace {
Clock* driven = nullptr;
ChimeiCtl_A* strip = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzSupport::initialise(argc, argv);
    driven = new Clock(Clock::Mode::Driven);
    strip = new ChimeiCtl_A;
    strip->setClock(*driven);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 4)
        return 0;
    // Four leading bytes choose the font rule, bold, layout, frame style and speed.
    strip->setFontMode(std::int16_t(static_cast<signed char>(data[0])));
    strip->setFontBold(data[1] & 1);
    strip->setMode((data[1] & 2) ? 2 : 0);
    strip->setAppearance((data[1] & 4) ? 0 : 1);
    strip->setSpeed(std::int16_t(data[2] * 8));
    strip->setScrollStartWait(data[3] * 4);
    const QByteArray name(reinterpret_cast<const char*>(data + 4), qsizetype(size - 4));

    strip->SetChimei(Cp932::toUnicode(name));
    // A few frames of scrolling, then the whole strip painted.
    for (int frame = 0; frame < 8; ++frame)
        driven->advance(1 + data[3] * 16);
    (void)strip->grab();
    strip->SetChimei(QString());
    return 0;
}
