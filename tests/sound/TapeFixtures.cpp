/*
 * Builds the tape console, with the group and its buttons disabled separately so that enabling the
 * group alone leaves them unusable, and supplies engines and tape files for the tests.
 */
#include "TapeFixtures.h"

#include "SoundFixtures.h"
#include "base/Cp932.h"

TapeConsole::TapeConsole()
{
    group->setTitle(QStringLiteral("音合使用不可"));
    group->setEnabled(false);
    for (QPushButton* button : {back, next, stop, set})
        button->setEnabled(false);
}

// The buttons' own state: whether they are usable once the group is enabled.
bool TapeConsole::buttonsEnabled() const
{
    const auto own = [this](const QPushButton* button) { return button->isEnabledTo(group); };
    return own(back) && own(next) && own(stop) && own(set);
}

namespace TapeFixtures {

std::unique_ptr<SpeechEngine> makeEngine(bool available, const QString& voiceFile)
{
    SpeechPaths paths;
    // Only the unavailable case overrides the program; otherwise the default path from SpeechPaths
    // stands.
    if (!available)
        paths.program = QStringLiteral("/nonexistent/open_jtalk");
    paths.voiceSettingsFile = voiceFile;
    return std::make_unique<SpeechEngine>(paths);
}

void writeTape(const QString& path, const QStringList& lines)
{
    QByteArray bytes;
    // The CR LF follows the last line too, and an empty list gives an empty file.
    for (const QString& line : lines)
        bytes += Cp932::fromUnicode(line) + "\r\n";
    SoundFixtures::writeBytes(path, bytes);
}

} // namespace TapeFixtures
