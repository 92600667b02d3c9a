#pragma once
// The tape with the console's announcement group as its view, built for the tape tests, and engines pointed at the
// real synthesiser or at nothing.
#include "base/Clock.h"
#include "settings/OptionSettings.h"
#include "sound/SpeechEngine.h"
#include "sound/Tape.h"
#include "sound/TapeGroup.h"

#include <QGroupBox>
#include <QPushButton>
#include <QStringList>
#include <QWidget>
#include <memory>

struct TapeConsole {
    QWidget owner;
    QGroupBox* group = new QGroupBox(&owner);
    QPushButton* back = new QPushButton(QStringLiteral("戻し"), group);
    QPushButton* next = new QPushButton(QStringLiteral("送り"), group);
    QPushButton* stop = new QPushButton(QStringLiteral("■"), group);
    QPushButton* set = new QPushButton(QStringLiteral("調整"), group);
    OptionSettings settings;
    Clock clock;
    mdlQ_Tape::Tape tape{settings, clock};
    TapeGroup view{tape, {group, back, next, stop, set}};

    TapeConsole();
    bool buttonsEnabled() const;  // all four enabled in their own right
};

namespace TapeFixtures {

// An engine on the real synthesiser (available) or on a missing one, keeping its
// voice in voiceFile.
std::unique_ptr<SpeechEngine> makeEngine(bool available, const QString& voiceFile);

// Writes lines joined and ended by CR LF in code page 932.
void writeTape(const QString& path, const QStringList& lines);

} // namespace TapeFixtures
