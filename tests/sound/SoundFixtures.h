#pragma once
// Sound files written by the tests, and the switch that marks a child run of the test
// program under another SDL audio driver.
#include "FixtureFiles.h"

#include <QByteArray>
#include <QString>

namespace SoundFixtures {

// A mono 16-bit WAVE file of a square tone lasting ms milliseconds at the given
// amplitude (0 gives silence).
void writeTone(const QString& path, int ms, int amplitude = 8000);

// A one-track Standard MIDI File holding one note of ms milliseconds.
void writeMidiNote(const QString& path, int ms);

using FixtureFiles::writeBytes;

// Set in the environment of a child run; its value names the child's job.
constexpr const char* ChildVariable = "RUVANO_SOUND_CHILD";
bool isChildRun();

} // namespace SoundFixtures

// Test functions that must not run inside a child run skip themselves with this (in
// init(): a skip in initTestCase would carry over to the classes that follow).
#define SKIP_IN_CHILD_RUN()                                                                        \
    do {                                                                                           \
        if (SoundFixtures::isChildRun())                                                           \
            QSKIP("child run");                                                                    \
    } while (false)
