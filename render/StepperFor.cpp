#include "render/StepperFor.h"

#include "render/AutoRideStepper.h"
#include "render/EveryStepper.h"

#include <QFileInfo>

std::unique_ptr<RideStepper> stepperFor(const RenderOptions& options, const QString& settingsFile, Clock& clock,
                                        RenderConsole& console)
{
    if (options.timing == RenderOptions::Timing::Every)
        return std::make_unique<EveryStepper>(clock, console, options.everySeconds);
    // The program's own choices for an automatic ride (the radius around a stop), at
    // the pace of the ride itself.
    RideSettings settings = RideSettings::load(RideSettings::filePathBeside(settingsFile));
    settings.speed = 1;
    if (options.timing == RenderOptions::Timing::Track) {
        settings.source = RideSettings::Source::TrackFile;
        settings.trackFile = QFileInfo(options.trackFile).absoluteFilePath();
    } else {
        settings.source = RideSettings::Source::Timetable;
    }
    return std::make_unique<AutoRideStepper>(clock, console, settings);
}
