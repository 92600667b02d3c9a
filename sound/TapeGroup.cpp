/*
 * Maps the tape's signals onto the group box. Both caption inputs are remembered, because they
 * arrive separately and a change of either rebuilds the whole title. Speech availability switches
 * the group on or off, a ready list enables it with its buttons, and a refused list disables the
 * group alone.
 */
#include "sound/TapeGroup.h"

#include "sound/Tape.h"

#include <QGroupBox>
#include <QPushButton>

TapeGroup::TapeGroup(mdlQ_Tape::Tape& tape, const Controls& controls, QObject* parent)
    : QObject(parent)
    , m_controls(controls)
{
    connect(&tape, &mdlQ_Tape::Tape::speechAvailabilityChanged, this, &TapeGroup::showSpeech);
    connect(&tape, &mdlQ_Tape::Tape::listReady, this, &TapeGroup::enableForList);
    connect(&tape, &mdlQ_Tape::Tape::listRefused, this, [this] { m_controls.grpQ_Tape->setEnabled(false); });
}

QString TapeGroup::caption(bool speechAvailable, bool soundOutputMissing)
{
    const QString speech = speechAvailable ? QStringLiteral("音合使用可") : QStringLiteral("音合使用不可");
    // The suffix is added to either speech text, so missing sound output shows whether or not
    // speech is usable.
    return soundOutputMissing ? speech + QStringLiteral("･ﾑｵﾝ") : speech;
}

void TapeGroup::setSoundOutputMissing(bool missing)
{
    m_soundOutputMissing = missing;
    m_controls.grpQ_Tape->setTitle(caption(m_speechAvailable, m_soundOutputMissing));
}

void TapeGroup::showSpeech(bool available)
{
    m_speechAvailable = available;
    m_controls.grpQ_Tape->setTitle(caption(m_speechAvailable, m_soundOutputMissing));
    m_controls.grpQ_Tape->setEnabled(available);
}

void TapeGroup::enableForList()
{
    m_controls.grpQ_Tape->setEnabled(true);
    // Enabled one by one, since enabling a parent in Qt leaves an explicitly disabled child
    // disabled.
    for (QPushButton* button : {m_controls.cmdTapeNext, m_controls.cmdTapeBack, m_controls.cmdTapeStop,
                                m_controls.cmdTapeSet})
        button->setEnabled(true);
}
