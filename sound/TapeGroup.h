#pragma once
// The console's announcement group as a view of the tape: its caption says whether
// speech can be used (and when no sound can be heard), and the group and its buttons
// are enabled as the tape's list allows.
#include <QObject>

class QGroupBox;
class QPushButton;

namespace mdlQ_Tape {
class Tape;
}

class TapeGroup : public QObject {
    Q_OBJECT
public:
    struct Controls {
        QGroupBox* grpQ_Tape = nullptr;
        QPushButton* cmdTapeBack = nullptr;
        QPushButton* cmdTapeNext = nullptr;
        QPushButton* cmdTapeStop = nullptr;
        QPushButton* cmdTapeSet = nullptr;
    };

    // Follows the tape from now on; the controls must outlive it.
    TapeGroup(mdlQ_Tape::Tape& tape, const Controls& controls, QObject* parent = nullptr);

    // No audio device: the caption says that nothing is heard.
    void setSoundOutputMissing(bool missing);

    static QString caption(bool speechAvailable, bool soundOutputMissing);

private:
    void showSpeech(bool available);
    void enableForList();

    Controls m_controls;
    bool m_speechAvailable = false;
    bool m_soundOutputMissing = false;
};
