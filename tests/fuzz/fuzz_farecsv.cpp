// Fare tables in the spreadsheet form, of any content and any header: parsing never
// crashes, gives the line of every row (and its stop when the header has the stops'
// columns), and a table that reads without problems writes back and reads again to the
// same rows, both as a CSV and as a .hy3 file; its stops, written as text, read again
// to what writes the same text.
#include "FuzzSupport.h"

#include "base/TextEncoding.h"
#include "routedata/FareCsv.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzSupport::initialise(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView bytes(data, qsizetype(size));
    const FareCsv::Parsed parsed = FareCsv::parse(bytes);
    if (parsed.lines.size() != parsed.rows.size())
        std::abort();
    if (parsed.hasStops ? parsed.stops.size() != parsed.rows.size() : !parsed.stops.empty())
        std::abort();
    if (!parsed.ok())
        return 0;
    for (const bool cp932 : {false, true}) {
        const QByteArray written = FareCsv::write(parsed.rows, parsed.stops, cp932);
        // Code page 932 that happens to be valid UTF-8 is read as UTF-8, by design.
        if (cp932 && TextEncoding::detect(written) != TextEncoding::Kind::Cp932)
            continue;
        const FareCsv::Parsed again = FareCsv::parse(written);
        if (!again.ok() || again.rows != parsed.rows || !again.hasStops
            || FareCsv::write(again.rows, again.stops, cp932) != written)
            std::abort();
    }
    const FareFile::Encoded encoded = FareFile::encode(parsed.rows);
    if (encoded.ok() != (parsed.rows.size() <= std::size_t(FareFile::MaxRows)))
        std::abort();
    if (encoded.ok() && FareFile::read(encoded.bytes).rows != parsed.rows)
        std::abort();
    return 0;
}
