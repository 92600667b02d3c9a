// Copying the settings into the settings file's records and back.
#include "options/frmOption.h"

#include "options/ConsoleLink.h"
#include "settings/SettingsChecks.h"
#include "settings/SettingsFile.h"

namespace {

// Option buttons are stored as -1 for chosen and 0 for not. Reading them back takes any non-zero
// value as chosen.
std::int16_t stored(bool chosen)
{
    return chosen ? -1 : 0;
}

// The order in which the file keeps the four Option3 pairs.
constexpr int Option3FileOrder[] = {0, 1, 7, 6, 3, 2, 4, 5};

} // namespace

// Reads the settings record and not the widgets, so it also works before the pages have been
// built.
void frmOption::GetOptionInfo(SettingsFile& f) const
{
    const OptionSettings& s = m_settings;
    f.Text2 = s.Text2;

    f.Check1 = s.Check1;
    f.Command5 = s.Command5;
    f.Combo2 = s.Combo2;
    f.Check2 = s.Check2;
    for (int i = 0; i < 8; ++i)
        f.Option3[i] = stored(s.Option3(i));
    f.txtSelectPanel = s.txtSelectPanel;

    f.Command8 = s.Command8;
    f.Check3 = s.Check3;
    f.Combo4 = s.Combo4;

    f.Command9 = s.Command9;
    f.Combo3 = s.Combo3;
    f.Check4 = s.Check4;

    f.txtSelectSound = s.txtSelectSound;
    for (int i = 0; i < 4; ++i)
        f.Option2[i] = stored(s.Option2(i));
    for (int i = 0; i < 2; ++i) {
        f.Option6[i] = stored(s.Option6(i));
        f.Option7[i] = stored(s.Option7(i));
    }
    f.Combo1 = s.Combo1;

    f.chkUseSeiriPrev = s.chkUseSeiriPrev;
    f.txtSeiriPlgDir = s.txtSeiriPlgDir;
    for (int i = 0; i < 3; ++i)
        f.Option4[i] = stored(s.Option4(i));
    f.Label10 = s.Label10;

    f.customColors = s.customColors;
}

void frmOption::SetOptionInfo(const SettingsFile& f)
{
    // Whatever is applied, also when a refused value stops the restore, the widgets
    // and the enabling rules follow the record afterwards.
    struct Reload {
        // The destructor runs on every way out of SetOptionInfo(). Before the pages exist,
        // loadSettings() returns at once and this has no effect.
        frmOption* dialog;
        ~Reload() { dialog->loadSettings(); }
    } reload{this};

    OptionSettings& s = m_settings;
    s.customColors = f.customColors;
    s.Text2 = f.Text2;
    restorePanelItems(f);
    // Done straight after the panel items, so the backlight is applied again even if a value
    // further down is refused.
    if (m_console)
        m_console->Option4_Click(backlightForClick());
    restoreDigitItems(f);
    restoreStripItems(f);
    restoreSoundItems(f);
    restorePreviewItems(f);
    // Comes last, with the path already in the record. If the plug-in cannot be read, the path
    // stays but m_plugin and its property lines keep their former values.
    SetPlgin(s.txtSeiriPlgDir);
}

void frmOption::restorePanelItems(const SettingsFile& f)
{
    using namespace SettingsChecks;
    OptionSettings& s = m_settings;
    s.Check1 = flag("Check1", f.Check1);
    s.Command5 = f.Command5;
    // The last argument matches the length of the list: AddComboItem() fills Combo2 with 12
    // styles.
    s.Combo2 = index("Combo2", f.Combo2, 12);
    s.Check2 = flag("Check2", f.Check2);
    // Only the order of the calls differs from 0 to 7; the index is the same on both sides. The
    // third call, for example, passes f.Option3[7] to button 7, before button 6.
    for (int i : Option3FileOrder)
        s.setOption3(i, f.Option3[i] != 0);
    s.txtSelectPanel = f.txtSelectPanel;
}

void frmOption::restoreDigitItems(const SettingsFile& f)
{
    using namespace SettingsChecks;
    OptionSettings& s = m_settings;
    s.Command8 = f.Command8;
    // Each value is checked as it is assigned, so the order decides what a refusal leaves behind.
    // If Check3(4) is refused, Check3[0] and Combo4[0] are already new while Combo4[1] is still
    // old.
    s.Check3[0] = flag("Check3(0)", f.Check3[0]);
    s.Combo4[0] = index("Combo4(0)", f.Combo4[0], 40);
    s.Check3[4] = flag("Check3(4)", f.Check3[4]);
    s.Check3[1] = flag("Check3(1)", f.Check3[1]);
    s.Combo4[1] = index("Combo4(1)", f.Combo4[1], 40);
    s.Check3[2] = flag("Check3(2)", f.Check3[2]);
    s.Combo4[2] = index("Combo4(2)", f.Combo4[2], 40);
    s.Check3[3] = flag("Check3(3)", f.Check3[3]);
    // The fifth list has 150 entries and the other four have 40, as fillLists() builds them.
    s.Combo4[4] = index("Combo4(4)", f.Combo4[4], 150);
    s.Combo4[3] = index("Combo4(3)", f.Combo4[3], 40);
}

void frmOption::restoreStripItems(const SettingsFile& f)
{
    using namespace SettingsChecks;
    OptionSettings& s = m_settings;
    s.Command9 = f.Command9;
    s.Combo3 = index("Combo3", f.Combo3, 5);
    s.Check4 = flag("Check4", f.Check4);
}

void frmOption::restoreSoundItems(const SettingsFile& f)
{
    OptionSettings& s = m_settings;
    s.txtSelectSound[0] = f.txtSelectSound[0];
    s.txtSelectSound[1] = f.txtSelectSound[1];
    s.setOption2(0, f.Option2[0] != 0);
    s.setOption2(1, f.Option2[1] != 0);
    s.setOption6(0, f.Option6[0] != 0);
    s.setOption6(1, f.Option6[1] != 0);
    s.txtSelectSound[7] = f.txtSelectSound[7];
    // The one checked value in this group. A refusal here keeps sounds 0, 1 and 7 from the file,
    // but leaves 8 to 10 and 3 to 6 as they were.
    s.Combo1 = SettingsChecks::index("Combo1", f.Combo1, 150);
    for (int i : {8, 9, 10})
        s.txtSelectSound[i] = f.txtSelectSound[i];
    s.setOption2(2, f.Option2[2] != 0);
    s.setOption2(3, f.Option2[3] != 0);
    s.setOption7(0, f.Option7[0] != 0);
    s.setOption7(1, f.Option7[1] != 0);
    for (int i : {3, 4, 5, 6})
        s.txtSelectSound[i] = f.txtSelectSound[i];
}

void frmOption::restorePreviewItems(const SettingsFile& f)
{
    OptionSettings& s = m_settings;
    s.chkUseSeiriPrev = SettingsChecks::flag("chkUseSeiriPrev", f.chkUseSeiriPrev);
    s.txtSeiriPlgDir = f.txtSeiriPlgDir;
    for (int i = 0; i < 3; ++i)
        s.setOption4(i, f.Option4[i] != 0);
    // Replaces today's date, which the frmOption constructor put into the record.
    s.Label10 = f.Label10;
}
